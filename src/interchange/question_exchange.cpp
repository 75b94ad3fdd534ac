/*
 * Small helpers over question records: a display name for each type, a field as UTF-8 without its
 * trailing blanks, and a test for wholly blank records.
 */
#include "interchange/question_exchange.h"

#include "interchange/exchange_text.h"
#include "platform/base/cp437.h"

namespace kwz {

const char* TypeName(QuestionType type) {
  switch (type) {
    case QuestionType::TrueFalse:
      return "true/false";
    case QuestionType::MultipleChoice:
      return "multiple choice";
    case QuestionType::FillInTheBlank:
      return "fill-in";
    case QuestionType::ShortAnswer:
      return "short answer";
  }
  return "";
}

std::string FieldUtf8(const QuestionRecord& record, int field) {
  return Cp437ToUtf8(TrimTrailingBlanks(record.FieldView(field)));
}

// Fields count from 1, and the first one that is not blank settles the answer.
bool RecordBlank(const QuestionRecord& record) {
  for (int field = 1; field <= kRecordFields; ++field)
    if (!record.FieldBlank(field)) return false;
  return true;
}

}  // namespace kwz
