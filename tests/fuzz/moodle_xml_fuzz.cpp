// The Moodle XML import over any bytes: questions, a list of what it left
// out, or a refusal of the whole file, never anything else; the lists stay
// within their bound; and what export writes of the questions read comes
// back byte for byte. The bytes are also taken as the records of a bank:
// every one of them comes back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "fuzz/fuzz_rule.h"
#include "fuzz/imported_rules.h"
#include "interchange/exchange_text.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/moodle_xml_writer.h"
#include "interchange/text_encoding.h"

namespace {

void RoundTrip(const std::vector<kwz::QuestionRecord>& records) {
  const kwz::ImportedQuestions back = kwz::ReadMoodleXmlQuestions(kwz::QuestionsToMoodleXml(records));
  Check(back.refusals.Empty() && back.records.size() == records.size());
  for (std::size_t k = 0; k < records.size(); ++k) Check(back.records[k].Bytes() == records[k].Bytes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const kwz::ImportedQuestions read = kwz::ReadMoodleXmlQuestions(kwz::DecodedText(bytes, ""));
    kwz_fuzz::CheckImported(read);
    kwz_fuzz::CheckPlaces(read.notes);
    RoundTrip(read.records);
  } catch (const kwz::ImportRefused& refused) {
    Check(!refused.refusals.empty());
    for (const kwz::Refusal& r : refused.refusals) Check(r.place.line >= 1 && r.place.column >= 1 && !r.reason.empty());
  }
  std::vector<kwz::QuestionRecord> records;
  for (std::size_t at = 0; at < size && records.size() < 8; at += kwz::kRecordLength) {
    std::string raw(bytes.substr(at, kwz::kRecordLength));
    raw.resize(kwz::kRecordLength, ' ');
    // A byte 0 shows as a blank and is written as one: the bank never holds it.
    for (char& c : raw)
      if (c == '\0') c = ' ';
    records.push_back(kwz::QuestionRecord::FromBytes(raw));
  }
  RoundTrip(records);
  return 0;
}
