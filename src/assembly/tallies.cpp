#include "assembly/tallies.h"

#include <string>
#include <vector>

#include "bank/bank_files.h"
#include "bank/classification.h"
#include "kernel/console_entry.h"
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

}  // namespace

void SortIntoTypes(const std::vector<QuestionRecord>& records, Tallies& t) {
  t.count.fill(0);
  int record = 0;
  for (const QuestionRecord& r : records) {
    if (++record > kMaxQuestions) break;  // the type lists have no more places
    const int type = static_cast<int>(ClassifyRecord(r));
    t.typeList[type][++t.count[type]] = record;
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

void DivideIntoTypes(Context& c) {
  Screen& s = c.screen;
  Tallies& t = c.tallies;
  s.Clear();
  s.Locate(kProgressRow, 1);
  s.Write("Dividing file into four types of questions...please wait...");
  c.view.Show();

  // The set-up dialogue already holds the count to the bank and to the type lists' places.
  std::vector<QuestionRecord> records;
  for (int record = 1; record <= c.setup.requestedCount && record <= kMaxQuestions; ++record)
    records.push_back(ReadRecord(c.files, record));
  SortIntoTypes(records, t);

  s.Locate(kFoundRow, 1);
  s.Write("Questions of the following types have been found in your file...");
  s.NewLine();

  t.pointsEach.fill(0);
  for (int type = 0; type < kQuestionTypes; ++type) {
    if (t.count[type] == 0) continue;
    s.Locate(kFirstTallyRow + type, 1);
    s.MoveToColumn(kLabelColumn);
    s.Write(std::string(TallyLabel(static_cast<QuestionType>(type))) + NumberText(t.count[type]));
    s.NewLine();
  }
  // Every count is on the screen before the first points are asked.
  HelpTopicScope help(c.help, HelpTopic::AssemblyPoints);
  for (int type = 0; type < kQuestionTypes; ++type) {
    if (t.count[type] == 0) continue;
    s.Locate(kFirstTallyRow + type, kPointsColumn);
    t.pointsEach[type] = NumericItemEntry(c, "Pts each");
  }

  s.Locate(kRuleRow, 1);
  s.Write(std::string(65, '='));
  s.NewLine();

  t.totalPoints = TotalPoints(t);
  s.Locate(kTotalRow, kPointsColumn);
  s.Write("Total pts" + ShortNumberText(t.totalPoints));
  s.NewLine();
}

}  // namespace kwz
