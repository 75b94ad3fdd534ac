#include "shell/print_choice.h"

#include "assembly/tallies.h"
#include "assembly/test_setup.h"
#include "assembly/test_writer.h"
#include "grading/print_sheets.h"
#include "platform/files/files.h"

namespace kwz {

void RunPrintChoice(Context& c) {
  const BankLock lock = RunTestSetup(c);
  DivideIntoTypes(c);
  WriteTestFile(c);
  // The test text file and the bank are still open: the key and the sheets need them.
  PrintSheets(c);
  c.files.CloseAll();
}

}  // namespace kwz
