// The Aiken import over any bytes: questions, a list of what it left out, or
// a refusal of the whole file, never anything else; every question read is a
// multiple-choice record; and what export writes of it, unless export says
// it will not, comes back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "bank/classification.h"
#include "fuzz/fuzz_rule.h"
#include "fuzz/imported_rules.h"
#include "interchange/aiken_questions.h"
#include "interchange/exchange_text.h"
#include "interchange/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const kwz::ImportedQuestions read = kwz::ReadAikenQuestions(kwz::DecodedText(bytes, ""));
    kwz_fuzz::CheckImported(read);
    for (const kwz::QuestionRecord& record : read.records) {
      Check(kwz::ClassifyRecord(record) == kwz::QuestionType::MultipleChoice);
      const kwz::AikenText aiken = kwz::QuestionsToAiken({record});
      if (!aiken.losses.empty()) continue;
      const kwz::ImportedQuestions back = kwz::ReadAikenQuestions(aiken.text);
      Check(back.refusals.Empty() && back.records.size() == 1 && back.records.front().Bytes() == record.Bytes());
    }
  } catch (const kwz::ImportRefused& refused) {
    Check(!refused.refusals.empty());
  }
  return 0;
}
