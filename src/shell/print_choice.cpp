#include "shell/print_choice.h"

#include <optional>

#include "assembly/booklet_setup.h"
#include "assembly/booklet_writer.h"
#include "assembly/tallies.h"
#include "booklet/booklet.h"
#include "grading/print_sheets.h"

namespace kwz {

void RunPrintChoice(Context& c) {
  // Each step takes what the one before it gave and opens and closes its own
  // files; the bank stays locked until the last one is done.
  const std::optional<SetUpBooklet> setUp = RunBookletSetup(c);
  if (!setUp) return;
  const Tallies tallies = DivideIntoTypes(c, setUp->setup);
  const WrittenBooklet written = WriteBookletFiles(c, setUp->setup, tallies);
  PrintSheets(c, written.booklet, written.papersNotWritten);
}

}  // namespace kwz
