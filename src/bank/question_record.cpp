/*
 * Keeps a question as one flat string and reaches its fields by computed offset and width. A write
 * replaces exactly the field's width, so the other fields never shift.
 */
#include "bank/question_record.h"

#include <algorithm>

#include "platform/base/failure.h"

namespace kwz {

QuestionRecord::QuestionRecord() : bytes_(kRecordLength, ' ') {}

QuestionRecord QuestionRecord::FromBytes(std::string_view bytes) {
  QuestionRecord r;
  r.bytes_.assign(bytes.substr(0, kRecordLength));
  // Code 0 is not a blank, so a field filled up here is not blank to FieldBlank.
  r.bytes_.resize(kRecordLength, '\0');
  return r;
}

int QuestionRecord::FieldOffset(int field) {
  if (field < 1 || field > kRecordFields) Fail(FAIL_ILLEGAL_VALUE);
  // The answer, field 10, starts at 9 * 70 = 630, and its 12 bytes end at 642, the record length.
  return (field - 1) * 70;
}

int QuestionRecord::FieldWidth(int field) {
  if (field < 1 || field > kRecordFields) Fail(FAIL_ILLEGAL_VALUE);
  return field == FIELD_ANSWER ? 12 : 70;
}

// The view points into bytes_, so it must not outlive the record.
std::string_view QuestionRecord::FieldView(int field) const {
  return std::string_view(bytes_).substr(static_cast<std::size_t>(FieldOffset(field)),
                                         static_cast<std::size_t>(FieldWidth(field)));
}

std::string QuestionRecord::Field(int field) const { return std::string(FieldView(field)); }

void QuestionRecord::SetField(int field, std::string_view value) {
  std::string v(value.substr(0, static_cast<std::size_t>(FieldWidth(field))));
  v.resize(static_cast<std::size_t>(FieldWidth(field)), ' ');
  bytes_.replace(static_cast<std::size_t>(FieldOffset(field)), v.size(), v);
}

bool QuestionRecord::FieldBlank(int field) const {
  auto view = FieldView(field);
  return std::all_of(view.begin(), view.end(), [](char c) { return c == ' '; });
}

}  // namespace kwz
