#pragma once
// Writing questions in GIFT (the format is described in gift_reader.h): a
// true/false record is {T} or {F}, a multiple-choice record its choices in
// order with the right one marked "=", a fill-in record a short-answer
// question of its one answer, a short-answer record an essay {}. Each
// question written is read back, so that what will not come back as it is
// is said.
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "platform/base/code_page.h"

namespace kwz {

// A record that GIFT cannot carry as it is: what it comes back as differs.
struct GiftLoss {
  long record = 0;  // from 1
  std::string reason;
};

struct GiftText {
  std::string text;             // UTF-8, LF line ends
  std::vector<GiftLoss> losses;  // records that will not come back byte for byte
};

// The GIFT text of records 1 to n of a bank whose records hold `page`.
// Empty records are left out.
GiftText QuestionsToGift(const std::vector<QuestionRecord>& records, CodePage page = CodePage::Cp437);

}  // namespace kwz
