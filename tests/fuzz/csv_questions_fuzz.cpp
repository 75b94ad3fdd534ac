// The CSV import over any bytes: it gives questions, a list of what it left
// out or a refusal of the whole file, never anything else; the lists stay
// within their bound and name places of the file; and what export writes of
// the questions read comes back byte for byte. The bytes are also taken as
// the records of a bank, whose CSV always comes back as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "fuzz/fuzz_rule.h"
#include "interchange/csv_questions.h"
#include "interchange/exchange_text.h"
#include "interchange/text_encoding.h"

namespace {

void CheckPlaces(const kwz::FoundList& found) {
  Check(found.Listed().size() <= kwz::kListedAtMost);
  Check(found.NotListed() == 0 || found.Listed().size() == kwz::kListedAtMost);
  for (const kwz::Refusal& r : found.Listed()) Check(r.place.line >= 1 && r.place.column >= 1 && !r.reason.empty());
}

void BackAsItWas(const std::vector<kwz::QuestionRecord>& records) {
  const std::vector<kwz::QuestionRecord> back = kwz::QuestionsFromCsv(kwz::QuestionsToCsv(records));
  Check(back.size() == records.size());
  for (std::size_t k = 0; k < records.size(); ++k) Check(back[k].Bytes() == records[k].Bytes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const kwz::ImportedQuestions read = kwz::ReadCsvQuestions(kwz::DecodedText(bytes, ""));
    CheckPlaces(read.refusals);
    CheckPlaces(read.warnings);
    Check(read.records.size() <= kwz::kRecordsKeptAtMost);
    Check(read.fitting >= static_cast<long>(read.records.size()));
    Check(read.leftOut >= 0 && (read.leftOut == 0) == read.refusals.Empty());
    BackAsItWas(read.records);
  } catch (const kwz::ImportRefused& refused) {
    Check(!refused.refusals.empty());
    for (const kwz::Refusal& r : refused.refusals) Check(r.place.line >= 1 && r.place.column >= 1);
  }
  // The same bytes as records of a bank (code 0 reads as a blank, as the editor shows it).
  std::vector<kwz::QuestionRecord> records;
  for (std::size_t at = 0; at < size && records.size() < 8; at += kwz::kRecordLength) {
    std::string raw(bytes.substr(at, kwz::kRecordLength));
    for (char& c : raw)
      if (c == '\0') c = ' ';
    raw.resize(kwz::kRecordLength, ' ');
    records.push_back(kwz::QuestionRecord::FromBytes(raw));
  }
  BackAsItWas(records);
  return 0;
}
