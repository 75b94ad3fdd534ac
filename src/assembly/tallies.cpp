#include "assembly/tallies.h"

#include <string>
#include <vector>

#include "bank/bank_files.h"
#include "bank/classification.h"
#include "kernel/console_entry.h"
#include "kernel/file_numbers.h"
#include "kernel/help_keyboard.h"
#include "kernel/number_text.h"
#include "platform/base/cp437.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

constexpr int kProgressRow = 2;      // "Dividing file into four types..."
constexpr int kFoundRow = 4;         // "Questions of the following types..."
constexpr int kFirstTallyRow = 6;  // true/false; the other types follow in order
constexpr int kLabelColumn = 20;
constexpr int kPointsColumn = 50;
constexpr int kRuleRow = 10;         // the line of "=" under the tallies
constexpr int kTotalRow = 11;

constexpr std::string_view kPointsPrompt = "Pts each";

// A tally row: the type's label and count and, once given, its points as
// they count.
void DrawTallyRow(Screen& s, const Tallies& t, int type, bool pointsGiven) {
  s.Locate(kFirstTallyRow + type, 1);
  s.MoveToColumn(kLabelColumn);
  s.Write(std::string(TallyLabel(static_cast<QuestionType>(type))) + NumberText(t.count[type]));
  if (pointsGiven) {
    s.Locate(kFirstTallyRow + type, kPointsColumn);
    s.Write(std::string(kPointsPrompt) + "? " + std::to_string(t.pointsEach[type]));
  }
}

// What was typed gives way to the whole number that counts: the rows the
// entry's echo reached (a long one runs on below) are drawn again.
void ShowCountedPoints(Screen& s, const Tallies& t, int enteredType, int lastEchoRow) {
  const int firstRow = kFirstTallyRow + enteredType;
  const int cursorRow = s.Row();
  const int cursorColumn = s.Column();
  for (int row = firstRow; row <= lastEchoRow; ++row) {
    for (int column = row == firstRow ? kPointsColumn : 1; column <= kScreenColumns; ++column)
      s.PutCell((row - 1) * kScreenColumns + column - 1, ' ', s.TextAttribute());
  }
  for (int type = 0; type < kQuestionTypes; ++type) {
    const int row = kFirstTallyRow + type;
    if (t.count[type] == 0 || row < firstRow || row > lastEchoRow) continue;
    DrawTallyRow(s, t, type, type <= enteredType);
  }
  s.Locate(cursorRow, cursorColumn);
}

}  // namespace

void SortIntoTypes(const std::vector<QuestionRecord>& records, Tallies& t) {
  std::vector<int> numbers;
  for (std::size_t i = 0; i < records.size(); ++i) numbers.push_back(static_cast<int>(i) + 1);
  SortChosenIntoTypes(numbers, records, t);
}

void SortChosenIntoTypes(const std::vector<int>& recordNumbers, const std::vector<QuestionRecord>& records,
                         Tallies& t) {
  t.count.fill(0);
  t.records.clear();
  for (std::size_t i = 0; i < records.size() && i < recordNumbers.size(); ++i) {
    if (static_cast<int>(i) >= kMaxQuestions) break;  // the type lists have no more places
    const int type = static_cast<int>(ClassifyRecord(records[i]));
    t.typeList[type][++t.count[type]] = recordNumbers[i];
    t.records[recordNumbers[i]] = records[i];
  }
}

long PartPoints(const Tallies& t, QuestionType type) {
  const auto i = static_cast<std::size_t>(type);
  return static_cast<long>(t.count[i]) * t.pointsEach[i];
}

long TotalPoints(const Tallies& t) {
  long total = 0;
  for (int type = 0; type < kQuestionTypes; ++type) total += PartPoints(t, static_cast<QuestionType>(type));
  return total;
}

const char* TallyLabel(QuestionType type) {
  switch (type) {
    case QuestionType::TrueFalse:
      return "True / False      = ";
    case QuestionType::MultipleChoice:
      return "Multiple Choice   = ";
    case QuestionType::FillInTheBlank:
      return "Fill-in-the-Blank = ";
    case QuestionType::ShortAnswer:
      break;
  }
  return "Short Answer      = ";
}

Tallies DivideIntoTypes(Context& c, const BookletSetup& setup) {
  Screen& s = c.screen;
  Tallies t;
  s.Clear();
  s.Locate(kProgressRow, 1);
  s.Write("Dividing file into four types of questions...please wait...");
  c.view.Show();

  // The set-up dialogue already holds the count to the bank and to the type lists' places.
  std::vector<QuestionRecord> records;
  OpenBank(c.files, setup.bankName);
  for (int record = 1; record <= setup.requestedCount && record <= kMaxQuestions; ++record)
    records.push_back(ReadRecord(c.files, record));
  c.files.Close(FILE_BANK);
  SortIntoTypes(records, t);

  s.Locate(kFoundRow, 1);
  s.Write("Questions of the following types have been found in your file...");
  s.NewLine();

  t.pointsEach.fill(0);
  for (int type = 0; type < kQuestionTypes; ++type) {
    if (t.count[type] == 0) continue;
    DrawTallyRow(s, t, type, false);
    s.NewLine();
  }
  // Every count is on the screen before the first points are asked.
  HelpTopicScope help(c.help, HelpTopic::AssemblyPoints);
  for (int type = 0; type < kQuestionTypes; ++type) {
    if (t.count[type] == 0) continue;
    s.Locate(kFirstTallyRow + type, kPointsColumn);
    t.pointsEach[type] = NumericItemEntry(c, kPointsPrompt);
    ShowCountedPoints(s, t, type, s.Row() - 1);
  }

  s.Locate(kRuleRow, 1);
  s.Write(std::string(65, '='));
  s.NewLine();

  t.totalPoints = TotalPoints(t);
  s.Locate(kTotalRow, kPointsColumn);
  s.Write("Total pts" + ShortNumberText(t.totalPoints));
  s.NewLine();
  return t;
}

}  // namespace kwz
