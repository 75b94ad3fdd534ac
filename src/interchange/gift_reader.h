#pragma once
// Reading questions in GIFT, the plain-text quiz format of learning platforms:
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

// The characters GIFT escapes with a backslash.
inline constexpr std::string_view kGiftEscaped = "~=#{}:\\";

// The records of a GIFT text in file order, as other programs write it too:
// comments, $CATEGORY lines, titles, [plain]/[moodle]/[markdown] markers,
// {TRUE}/{FALSE}, feedback (which the bank has no place for and drops).
// Question text is wrapped into the four 70-character lines at word
// boundaries. What the bank cannot hold is refused (ImportRefused, each
// refused question with its place and the reason).
ImportedQuestions ReadGiftQuestions(std::string_view text, CodePage page = CodePage::Cp437);

// The records of a GIFT file's bytes (UTF-8, or UTF-16 with its mark), all
// or nothing: every refusal is thrown at once (ImportRefused).
std::vector<QuestionRecord> QuestionsFromGift(std::string_view bytes, CodePage page = CodePage::Cp437);

}  // namespace kwz
