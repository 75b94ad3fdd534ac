#pragma once
// Small booklets for the answer sheet's tests: every kind of question, made
// as P composes them.
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "booklet/booklet.h"

namespace kwz::test {

// A question of `type` with `choices` filled choices (the first of a
// true/false one begins with "+"), answer `key` and `points`.
inline BookletQuestion SheetQuestionOf(int number, QuestionType type, std::vector<std::string> choices,
                                       std::string key, int points) {
  BookletQuestion q;
  q.number = number;
  q.bankRecord = 100 + number;
  q.type = type;
  q.key = std::move(key);
  q.points = points;
  q.record.SetField(1, "Question " + std::to_string(number));
  for (std::size_t i = 0; i < choices.size(); ++i) q.record.SetField(FIELD_CHOICE_A + static_cast<int>(i), choices[i]);
  q.record.SetField(FIELD_ANSWER, q.key);
  return q;
}

// Booklet `number` of test `name`: two true/false, three multiple choice
// (two, five and four choices), a fill-in and a short answer of 4 points.
inline Booklet SmallBooklet(const std::string& name, const std::string& number, const std::string& paper = "A4") {
  Booklet b;
  b.testName = name;
  b.bankName = "SAMPLE";
  b.heading = "Unit test";
  b.bookletNumber = number;
  b.paperSize = paper;
  b.questions = {
      SheetQuestionOf(1, QuestionType::TrueFalse, {"+"}, "T", 1),
      SheetQuestionOf(2, QuestionType::TrueFalse, {"+"}, "F", 1),
      SheetQuestionOf(3, QuestionType::MultipleChoice, {"cat", "dog"}, "B", 2),
      SheetQuestionOf(4, QuestionType::MultipleChoice, {"1", "2", "3", "4", "5"}, "E", 2),
      SheetQuestionOf(5, QuestionType::MultipleChoice, {"a", "b", "", "d"}, "D", 2),
      SheetQuestionOf(6, QuestionType::FillInTheBlank, {}, "mitochondria", 3),
      SheetQuestionOf(7, QuestionType::ShortAnswer, {}, "X", 4),
  };
  return b;
}

}  // namespace kwz::test
