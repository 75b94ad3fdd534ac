// The CSV table reader over any bytes, with each separator it finds or is
// given: rows keep no more fields than asked and count the rest, every place
// it names lies inside the text, and the fields of a row written again come
// back as they were.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_rule.h"
#include "interchange/csv_table.h"
#include "interchange/exchange_text.h"

namespace {

void ReadAll(std::string_view text, char separator, std::size_t keep) {
  kwz::CsvReader reader(text, separator);
  kwz::CsvRow row;
  std::size_t rows = 0;
  std::size_t lastStart = 0;
  while (reader.Next(row, keep)) {
    Check(++rows <= text.size() + 1);  // every row takes at least one byte
    Check(row.start < text.size() && (rows == 1 || row.start > lastStart));
    lastStart = row.start;
    Check(row.fields.size() == std::min(row.fieldCount, keep));
    Check(row.emptyLine == (row.fieldCount == 0));
    Check(row.brokenAt == std::string::npos || row.brokenAt <= text.size());
    for (const kwz::CsvField& field : row.fields) {
      Check(field.start <= text.size());
      for (std::size_t k = 0; k <= field.text.size(); ++k) Check(reader.OffsetOf(field, k) <= text.size());
    }
    if (row.brokenAt != std::string::npos || row.fields.empty() || keep == 0) continue;
    // What the writer makes of the fields reads back as the same fields.
    std::vector<std::string> texts;
    for (const kwz::CsvField& field : row.fields) texts.push_back(field.text);
    const std::vector<kwz::CsvRow> back = kwz::ReadCsv(kwz::CsvRowText(texts, separator), separator);
    Check(back.size() == 1 && back.front().fields.size() == texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) Check(back.front().fields[k].text == texts[k]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const char found = kwz::CsvSeparatorOf(text);
  Check(found == ',' || found == ';' || found == '\t');
  for (char separator : {',', ';', '\t'}) ReadAll(text, separator, separator == found ? 3 : 64);
  const kwz::TextLines lines(text);
  for (std::size_t at = 0; at <= size; at += 1 + size / 16) {
    const kwz::TextPlace place = lines.PlaceOf(at);
    Check(place.line >= 1 && place.column >= 1 && place.column <= static_cast<long>(size) + 1);
  }
  return 0;
}
