// The GIFT import over any bytes: questions, a list of what it left out, or a
// refusal of the whole file (not text), never anything else; the lists stay
// within their bound; and what export writes of the questions read comes
// back byte for byte. The bytes are also taken as the records of a bank:
// every record export does not warn of comes back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "fuzz/fuzz_rule.h"
#include "fuzz/imported_rules.h"
#include "interchange/exchange_text.h"
#include "interchange/gift_reader.h"
#include "interchange/gift_writer.h"
#include "interchange/text_encoding.h"

namespace {

// Export, then import, a record at a time: a record export does not warn of
// comes back as it was.
void RoundTrip(const std::vector<kwz::QuestionRecord>& records) {
  for (const kwz::QuestionRecord& record : records) {
    const kwz::GiftText gift = kwz::QuestionsToGift({record});
    for (const kwz::GiftLoss& loss : gift.losses) Check(loss.record == 1 && !loss.reason.empty());
    if (!gift.losses.empty()) continue;
    const kwz::ImportedQuestions back = kwz::ReadGiftQuestions(gift.text);
    Check(back.records.size() == 1 && back.refusals.Empty());
    Check(back.records.front().Bytes() == record.Bytes());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const kwz::ImportedQuestions read = kwz::ReadGiftQuestions(kwz::DecodedText(bytes, ""));
    kwz_fuzz::CheckImported(read);
    kwz_fuzz::CheckPlaces(read.notes);
    RoundTrip(read.records);
  } catch (const kwz::ImportRefused& refused) {
    Check(!refused.refusals.empty());
  }
  std::vector<kwz::QuestionRecord> records;
  for (std::size_t at = 0; at < size && records.size() < 8; at += kwz::kRecordLength) {
    std::string raw(bytes.substr(at, kwz::kRecordLength));
    raw.resize(kwz::kRecordLength, ' ');
    records.push_back(kwz::QuestionRecord::FromBytes(raw));
  }
  RoundTrip(records);
  return 0;
}
