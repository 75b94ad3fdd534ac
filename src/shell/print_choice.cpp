#include "shell/print_choice.h"

#include <optional>

#include "answer_sheets/answer_sheets_file.h"
#include "assembly/booklet_setup.h"
#include "assembly/booklet_writer.h"
#include "assembly/tallies.h"
#include "booklet/booklet.h"
#include "grading/print_sheets.h"
#include "platform/base/failure.h"

namespace kwz {

void RunPrintChoice(Context& c) {
  // Each step takes what the one before it gave and opens and closes its own
  // files; the bank stays locked until the last one is done.
  const std::optional<SetUpBooklet> setUp = RunBookletSetup(c);
  if (!setUp) return;
  const Tallies tallies = DivideIntoTypes(c, setUp->setup);
  WrittenBooklet written = WriteBookletFiles(c, setUp->setup, tallies);
  // Beside the test paper: the booklet's answer sheet to scan, unnamed. Like
  // the papers, it never stops the rest: its failure is shown with theirs.
  try {
    WriteAnswerSheets(AnswerSheetsPath(c.files, setUp->setup.wordProcessorPath, written.booklet.testName),
                      written.booklet.testName, {written.booklet}, nullptr);
  } catch (const Failure& failure) {
    if (written.papersNotWritten.empty())
      written.papersNotWritten = failure.reason.empty() ? failure.what() : failure.reason;
  }
  PrintSheets(c, written.booklet, written.papersNotWritten);
}

}  // namespace kwz
