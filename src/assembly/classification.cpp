/*
 * Sorts the bank's leading records into question types, then asks the points for each type found
 * and totals them. DivideIntoTypes fills the tallies of the Context in a fixed order: record
 * numbers and counts, then points, then the total, which needs both.
 */
#include "assembly/classification.h"

#include <string>

#include "app/console_entry.h"
#include "app/number_text.h"
#include "bank/bank_files.h"
#include "kernel/help_keyboard.h"
#include "platform/cp437.h"
#include "platform/screen.h"

namespace kwz {
namespace {

constexpr int kFirstTallyRow = 6;  // true/false; the other types follow in order
constexpr int kLabelColumn = 20;
constexpr int kPointsColumn = 50;

}  // namespace

bool IsShortAnswerMark(const QuestionRecord& record) {
  std::string_view answer = record.FieldView(FIELD_ANSWER);
  if (answer.empty() || UpperAscii(answer[0]) != 'X') return false;
  // Blanks filling up the field are allowed: "X" followed by blanks is a mark, "X ray" is an
  // ordinary answer.
  return answer.substr(1).find_first_not_of(' ') == std::string_view::npos;
}

QuestionType ClassifyRecord(const QuestionRecord& record) {
  // The order of the tests matters: a plus in choice A wins over any answer, and the X mark is
  // looked for before the blank choice A, or a short answer without choices would count as
  // fill-in-the-blank.
  if (record.FieldView(FIELD_CHOICE_A).front() == '+') return QuestionType::TrueFalse;
  if (IsShortAnswerMark(record)) return QuestionType::ShortAnswer;
  if (record.FieldBlank(FIELD_CHOICE_A)) return QuestionType::FillInTheBlank;
  return QuestionType::MultipleChoice;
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
  s.Locate(2, 1);
  s.Write("Dividing file into four types of questions...please wait...");

  t.count.fill(0);
  // The set-up dialogue already holds the count to the bank and to the type lists' places.
  for (int record = 1; record <= c.setup.requestedCount && record <= kMaxQuestions; ++record) {
    const int type = static_cast<int>(ClassifyRecord(ReadRecord(c, record)));
    // Raising the count first puts a type's first record in place 1 and leaves place 0 unused.
    // Places beyond the count are not cleared and may hold numbers from an earlier test.
    t.typeList[type][++t.count[type]] = record;
  }

  s.Locate(4, 1);
  s.Write("Questions of the following types have been found in your file...");
  s.NewLine();

  // Types not found are not asked about below, so they keep 0 points.
  t.pointsEach.fill(0);
  for (int type = 0; type < kQuestionTypes; ++type) {
    if (t.count[type] == 0) continue;
    // The row follows from the type's number, so an absent type leaves a gap and the tallies stay
    // within rows 6 to 9, above the rule.
    s.Locate(kFirstTallyRow + type, 1);
    s.MoveToColumn(kLabelColumn);
    s.Write(std::string(TallyLabel(static_cast<QuestionType>(type))) + NumberText(t.count[type]));
    s.NewLine();
  }
  // Every count is on the screen before the first points are asked.
  HelpTopicScope help(c, HelpTopic::AssemblyPoints);
  for (int type = 0; type < kQuestionTypes; ++type) {
    if (t.count[type] == 0) continue;
    s.Locate(kFirstTallyRow + type, kPointsColumn);
    t.pointsEach[type] = NumericItemEntry(c, "Pts each");
  }

  s.Locate(10, 1);
  s.Write(std::string(65, '='));
  s.NewLine();

  // Counted in a wide integer: a large test never shows a wrapped-around total.
  t.totalPoints = 0;
  // For example, 20 questions at 2 points and 5 at 10 give 90.
  for (int type = 0; type < kQuestionTypes; ++type)
    t.totalPoints += static_cast<long>(t.count[type]) * t.pointsEach[type];
  s.Locate(11, kPointsColumn);
  s.Write("Total pts" + ShortNumberText(t.totalPoints));
  s.NewLine();
}

}  // namespace kwz
