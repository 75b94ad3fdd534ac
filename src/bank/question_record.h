#pragma once
// One question of a bank: 642 bytes, ten blank-filled CP437 fields.
#include <array>
#include <string>
#include <string_view>

namespace kwz {

constexpr int kRecordLength = 642;
constexpr int kRecordFields = 10;
constexpr int FIELD_ANSWER = 10;
constexpr int FIELD_CHOICE_A = 5;

class QuestionRecord {
 public:
  // A blank record: 642 blanks.
  QuestionRecord();
  // The record as stored; shorter input is filled with code 0 (as bytes past the end read).
  static QuestionRecord FromBytes(std::string_view bytes);

  static int FieldOffset(int field);  // field 1..10
  static int FieldWidth(int field);   // 70, or 12 for the answer

  std::string Field(int field) const;
  std::string_view FieldView(int field) const;
  // Left-aligned, cut to the field's width or filled up with blanks.
  void SetField(int field, std::string_view value);
  bool FieldBlank(int field) const;  // all blanks
  // The ten fields joined in record order: the 642 bytes.
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace kwz
