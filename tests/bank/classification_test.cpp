/*
 * Checks which question type a record is given from its choice A and its answer. The table holds
 * one record for each rule and for the near misses around it, and a second test fills the other
 * fields to show that they have no say.
 */
#include "bank/classification.h"

#include <gtest/gtest.h>

#include <vector>

#include "assembly/assembly_fixture.h"

namespace kwz {
namespace {

using test::Record;
using test::WithChoiceAAndAnswer;

struct ClassCase {
  const char* what;
  QuestionRecord record;
  QuestionType expected;
};

// A "+" at the start of choice A comes first, then an answer of a lone X in either case, then a
// wholly blank choice A; what is left is multiple choice. So "+" with X is true/false, and "Paris"
// with X is short answer.
TEST(Classification, TheFirstRuleThatHoldsDecides) {
  const std::vector<ClassCase> cases = {
      {"+ choice A with an X answer", WithChoiceAAndAnswer("+", "X"), QuestionType::TrueFalse},
      {"+ choice A with text after it", WithChoiceAAndAnswer("+True", "T"), QuestionType::TrueFalse},
      {"X answer, blank choice A", WithChoiceAAndAnswer("", "X"), QuestionType::ShortAnswer},
      {"lower-case x answer", WithChoiceAAndAnswer("", "x"), QuestionType::ShortAnswer},
      {"X answer with choice A filled", WithChoiceAAndAnswer("Paris", "X"), QuestionType::ShortAnswer},
      {"XX answer", WithChoiceAAndAnswer("", "XX"), QuestionType::FillInTheBlank},
      {"X. answer", WithChoiceAAndAnswer("", "X."), QuestionType::FillInTheBlank},
      {"X in the second position", WithChoiceAAndAnswer("", " X"), QuestionType::FillInTheBlank},
      {"X with a letter at the end", WithChoiceAAndAnswer("", "X          Y"), QuestionType::FillInTheBlank},
      {"blank choice A, word answer", WithChoiceAAndAnswer("", "east"), QuestionType::FillInTheBlank},
      {"blank choice A with text later", WithChoiceAAndAnswer(" leading blank", "A"), QuestionType::MultipleChoice},
      {"- choice A", WithChoiceAAndAnswer("-", "F"), QuestionType::MultipleChoice},
      {"ordinary choices", WithChoiceAAndAnswer("Paris", "A"), QuestionType::MultipleChoice},
      {"a blank record", QuestionRecord(), QuestionType::FillInTheBlank},
  };
  for (const ClassCase& c : cases) EXPECT_EQ(ClassifyRecord(c.record), c.expected) << c.what;
}

TEST(Classification, OnlyChoiceAAndTheAnswerAreLookedAt) {
  // A "+" in choice B, question lines or choice E does not make a true/false question.
  QuestionRecord r = Record({{1, "+ question"}, {6, "+"}, {9, "+"}, {10, "B"}});
  // Choice A is blank and the answer is not X, so this is fill-in although choice B is filled.
  EXPECT_EQ(ClassifyRecord(r), QuestionType::FillInTheBlank);
}

}  // namespace
}  // namespace kwz
