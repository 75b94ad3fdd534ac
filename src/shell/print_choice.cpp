#include "shell/print_choice.h"

#include <optional>

#include "assembly/tallies.h"
#include "assembly/booklet_setup.h"
#include "assembly/booklet_writer.h"
#include "grading/print_sheets.h"
#include "platform/files/file_table.h"

namespace kwz {

void RunPrintChoice(Context& c) {
  const std::optional<BankLock> lock = RunTestSetup(c);
  if (!lock) return;
  DivideIntoTypes(c);
  WriteTestFile(c);
  // The test text file and the bank are still open: the key and the sheets need them.
  PrintSheets(c);
  c.files.CloseAll();
}

}  // namespace kwz
