#pragma once
// Questions in GIFT, the plain-text quiz format of learning platforms:
//   ::Q1:: The earth is round.{T}
//   ::Q2:: 2 + 2 \= ?{=4 ~3 ~5}
//   ::Q3:: Water boils at ___ degrees C.{=100}
//   ::Q4:: Why is the sky blue?{}
// A true/false record is {T} or {F}, a multiple-choice record its choices in
// order with the right one marked "=", a fill-in record a short-answer
// question of its one answer, a short-answer record an essay {}. The
// question lines are joined by \n and the characters ~ = # { } : \ are
// escaped with a backslash.
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "interchange/exchange_text.h"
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

// The records of a GIFT text in file order, as other programs write it too:
// comments, $CATEGORY lines, titles, [plain]/[moodle]/[markdown] markers,
// {TRUE}/{FALSE}, feedback (which the bank has no place for and drops).
// Question text is wrapped into the four 70-character lines at word
// boundaries. The records hold `page`, the bank's code page. What the bank
// cannot hold is refused (ImportRefused, each refused question with its
// place and the reason).
ImportedQuestions ReadGiftQuestions(std::string_view text, CodePage page = CodePage::Cp437);

// The records of a GIFT file's bytes (UTF-8, or UTF-16 with its mark), all
// or nothing: every refusal is thrown at once (ImportRefused).
std::vector<QuestionRecord> QuestionsFromGift(std::string_view bytes, CodePage page = CodePage::Cp437);

}  // namespace kwz
