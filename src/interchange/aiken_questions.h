#pragma once
// Questions in Aiken, the multiple-choice format teachers type by hand for a
// learning platform:
//   What is the capital of France?
//   A. Lyon
//   B) Paris
//   ANSWER: B
// A question line, its choices (A. or A), in either case; A text with a
// blank alone as real files have it), and the ANSWER line that ends it. Blank
// lines between questions are not needed; NUMBERING lines are passed over.
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "platform/base/code_page.h"
#include "interchange/exchange_text.h"

namespace kwz {

// The records of an Aiken text (UTF-8) in file order, each question a
// multiple-choice record. Its question lines are wrapped into the four
// lines of 70; what the bank cannot hold is listed with its place.
ImportedQuestions ReadAikenQuestions(std::string_view text, CodePage page = CodePage::Cp437);

// A record export leaves out or that will not come back as it is.
struct AikenLoss {
  long record = 0;  // from 1
  std::string reason;
  bool leftOut = false;
};

struct AikenText {
  std::string text;  // UTF-8, LF line ends
  std::vector<AikenLoss> losses;
};

// The multiple-choice records of a bank as Aiken, the question lines joined
// into the one question line; every other record is left out and listed.
AikenText QuestionsToAiken(const std::vector<QuestionRecord>& records, CodePage page = CodePage::Cp437);

}  // namespace kwz
