#include "shell/print_choice.h"

#include <optional>

#include "answer_sheets/answer_sheets_file.h"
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
  const Booklet booklet = WriteBookletFiles(c, setUp->setup, tallies);
  // Beside the test paper: the booklet's answer sheet to scan, unnamed.
  WriteAnswerSheets(AnswerSheetsPath(c.files, setUp->setup.wordProcessorPath, booklet.testName), booklet.testName,
                    {booklet}, nullptr);
  PrintSheets(c, booklet);
}

}  // namespace kwz
