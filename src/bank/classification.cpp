/*
 * Decides a question's type by ordered tests on two fields of its record, keeping no state; the
 * first match wins.
 */
#include "bank/classification.h"

#include <string_view>

#include "platform/base/cp437.h"

namespace kwz {

bool IsShortAnswerMark(const QuestionRecord& record) {
  std::string_view answer = record.FieldView(FIELD_ANSWER);
  if (answer.empty() || UpperAscii(answer[0]) != 'X') return false;
  return answer.substr(1).find_first_not_of(' ') == std::string_view::npos;
}

QuestionType ClassifyRecord(const QuestionRecord& record) {
  // front() needs no check for an empty view: this field is 70 bytes wide even when blank.
  if (record.FieldView(FIELD_CHOICE_A).front() == '+') return QuestionType::TrueFalse;
  if (IsShortAnswerMark(record)) return QuestionType::ShortAnswer;
  if (record.FieldBlank(FIELD_CHOICE_A)) return QuestionType::FillInTheBlank;
  return QuestionType::MultipleChoice;
}

}  // namespace kwz
