#include "shell/print_choice.h"

#include <optional>
#include <string>
#include <vector>

#include "answer_sheets/answer_sheets_file.h"
#include "assembly/booklet_setup.h"
#include "assembly/booklet_writer.h"
#include "assembly/tallies.h"
#include "booklet/booklet.h"
#include "grading/print_sheets.h"
#include "interchange/bank_check.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"

namespace kwz {
namespace {

// What check would say of the chosen questions, on one row before the test
// is written: the first finding, and how many more `kwizomatic check` lists.
std::string FindingsNotice(const BookletSetup& setup, const Tallies& tallies) {
  std::vector<long> numbers;
  std::vector<QuestionRecord> records;
  for (const auto& [number, record] : tallies.records) {
    numbers.push_back(number);
    records.push_back(record);
  }
  const std::vector<CheckFinding> findings = CheckRecords(numbers, records);
  if (findings.empty()) return {};
  std::string notice = "Check: record " + std::to_string(findings.front().record) + ": " + findings.front().what;
  if (findings.size() > 1)
    notice = "(" + std::to_string(findings.size()) + " findings, kwizomatic check " + Cp437ToUtf8(setup.bankName) +
             ") " + notice;
  return notice;
}

}  // namespace

void RunPrintChoice(Context& c) {
  // Each step takes what the one before it gave and opens and closes its own
  // files; the bank stays locked until the last one is done.
  const std::optional<SetUpBooklet> setUp = RunBookletSetup(c);
  if (!setUp) return;
  const Tallies tallies = DivideIntoTypes(c, setUp->setup);
  WrittenBooklet written = WriteBookletFiles(c, setUp->setup, tallies, FindingsNotice(setUp->setup, tallies));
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
