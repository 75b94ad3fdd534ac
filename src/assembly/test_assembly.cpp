#include "assembly/test_assembly.h"

#include "assembly/classification.h"
#include "assembly/test_setup.h"
#include "assembly/test_writer.h"
#include "grading/print_sheets.h"
#include "platform/files.h"

namespace kwz {

void RunTestAssembly(Context& c) {
  const BankLock lock = RunTestSetup(c);
  DivideIntoTypes(c);
  WriteTestFile(c);
  // The test text file and the bank are still open: the key and the sheets need them.
  PrintSheets(c);
  c.files.CloseAll();
}

}  // namespace kwz
