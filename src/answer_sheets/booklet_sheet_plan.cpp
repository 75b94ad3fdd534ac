/*
 * Turns a booklet into the plan of its answer sheet, one entry per question in the booklet's
 * order. SheetPlanOf copies number and points and picks the kind of answer from the question's
 * type; LettersOf supplies the letters from the record. BookletOfTest stands apart and only
 * compares names.
 */
#include "answer_sheets/booklet_sheet_plan.h"

#include "bank/question_record.h"
#include "kernel/program_state.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

constexpr int kChoices = 5;

}  // namespace

std::vector<std::string> LettersOf(const BookletQuestion& question) {
  if (question.type == QuestionType::TrueFalse) return {"T", "F"};
  if (question.type != QuestionType::MultipleChoice) return {};
  int last = 1;  // choice A is filled: that is what makes it multiple choice
  // Keeps the last filled choice, so a gap does not shift letters: A, B and D filled with C blank
  // gives last = 4 and the letters A to D.
  for (int i = 0; i < kChoices; ++i)
    if (!question.record.FieldBlank(FIELD_CHOICE_A + i)) last = i + 1;
  std::vector<std::string> letters;
  for (int i = 0; i < last; ++i) letters.push_back(std::string(1, static_cast<char>('A' + i)));
  return letters;
}

SheetPlan SheetPlanOf(const Booklet& booklet, const std::string& testName, const std::optional<SheetStudent>& student,
                      int idDigits) {
  SheetPlan plan;
  plan.testName = Cp437ToUtf8(testName);
  plan.bookletNumber = booklet.bookletNumber;
  plan.paper = SheetPaperNamed(booklet.paperSize);
  plan.student = student;
  plan.idDigits = idDigits;
  for (const BookletQuestion& q : booklet.questions) {
    SheetQuestion sq;
    sq.number = q.number;
    sq.points = q.points;
    switch (q.type) {
      case QuestionType::TrueFalse:
      case QuestionType::MultipleChoice:
        sq.kind = SheetAnswerKind::Letters;
        sq.letters = LettersOf(q);
        break;
      case QuestionType::FillInTheBlank: sq.kind = SheetAnswerKind::Tick; break;
      case QuestionType::ShortAnswer: sq.kind = SheetAnswerKind::Points; break;
    }
    plan.questions.push_back(std::move(sq));
  }
  return plan;
}

bool BookletOfTest(const Booklet& booklet, const std::string& testName) {
  // Test MATH matches booklet 3 recorded as MATH or as MATH3.
  return booklet.testName == testName || booklet.testName == testName + booklet.bookletNumber;
}

}  // namespace kwz
