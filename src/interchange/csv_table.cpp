/*
 * Splits CSV text into rows and fields in one forward pass, and writes single rows back as text.
 * The reading methods share the position at_: Next calls ReadField until no separator follows,
 * then takes the line end. A quote out of place does not stop the reading; it is recorded in the
 * row and the field reads on. The separator is fixed when the reader is made, so where it is not
 * known CsvSeparatorOf has to find it first.
 */
#include "interchange/csv_table.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kwz {
namespace {

constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};

bool IsBlankText(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

// Later calls for the same row change nothing, so the offset and the reason always belong to the
// same problem.
void Break(CsvRow& row, std::size_t at, const char* reason) {
  if (row.brokenAt != std::string::npos) return;
  row.brokenAt = at;
  row.brokenReason = reason;
}

}  // namespace

bool CsvRow::Blank() const {
  // Fields beyond the kept ones have no stored text to test; ReadField clears this flag when one
  // of them is not blank.
  if (!unkeptBlank) return false;
  for (const CsvField& f : fields)
    if (!IsBlankText(f.text)) return false;
  return true;
}

char CsvSeparatorOf(std::string_view text) {
  std::array<std::size_t, kSeparators.size()> counts{};
  bool quoted = false;
  bool lineSeen = false;
  for (char c : text) {
    // A doubled quote flips the flag twice and leaves it as it was, and a line end between quotes
    // does not end the header line.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') {
      if (lineSeen) break;
      continue;
    }
    lineSeen = true;
    for (std::size_t k = 0; k < kSeparators.size(); ++k)
      if (c == kSeparators[k]) ++counts[k];
  }
  std::size_t best = 0;
  // Only a strictly larger count wins, so a tie goes to the earlier entry: 2 commas and 2
  // semicolons give the comma.
  for (std::size_t k = 1; k < kSeparators.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  return kSeparators[best];
}

CsvReader::CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

bool CsvReader::AtLineEnd() const { return at_ < text_.size() && (text_[at_] == '\n' || text_[at_] == '\r'); }

void CsvReader::TakeLineEnd() {
  // CR LF is taken as one line end. The position must be on a line end, since the byte is read
  // without a check.
  if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
  ++at_;
}

void CsvReader::ReadField(CsvField& field, CsvRow& row, bool kept) {
  field.text.clear();
  field.start = at_;
  field.quoted = at_ < text_.size() && text_[at_] == '"';
  bool blank = true;
  auto append = [&](char c) {
    // A field that is not kept stores no text, only whether it is blank, so a row of very many
    // fields needs little memory.
    if (kept) field.text += c;
    if (c != ' ' && c != '\t') blank = false;
  };
  if (field.quoted) {
    const std::size_t opened = at_++;
    for (;;) {
      // An unclosed quote takes in the rest of the text, further rows included, so the place
      // reported is the opening quote.
      if (at_ >= text_.size()) {
        Break(row, opened, "this quoted field is never closed");
        break;
      }
      const char c = text_[at_++];
      if (c != '"') {
        append(c);
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '"') {
        ++at_;
        append('"');
        continue;
      }
      break;
    }
    if (at_ < text_.size() && text_[at_] != separator_ && !AtLineEnd())
      Break(row, at_, "text after the closing quote of a field (a quote inside a field is written twice)");
  }
  // Plain text, or what follows a closing quote out of place.
  while (at_ < text_.size() && text_[at_] != separator_ && !AtLineEnd()) {
    // In a quoted field the text after the closing quote has been recorded already, so only a
    // plain field reports here.
    if (text_[at_] == '"' && !field.quoted) Break(row, at_, "a quote inside a field that does not start with a quote");
    append(text_[at_++]);
  }
  if (!kept && !blank) row.unkeptBlank = false;
}

bool CsvReader::Next(CsvRow& row, std::size_t keep) {
  row.fieldCount = 0;
  row.unkeptBlank = true;
  row.emptyLine = false;
  row.brokenAt = std::string::npos;
  row.brokenReason.clear();
  if (at_ >= text_.size()) {
    row.fields.clear();
    return false;
  }
  row.start = at_;
  if (AtLineEnd()) {
    row.fields.clear();
    row.emptyLine = true;
    TakeLineEnd();
    return true;
  }
  CsvField scratch;
  for (;;) {
    const bool kept = row.fieldCount < keep;
    // Fields left from the previous row are reused; ReadField resets them, and the resize at the
    // end cuts off those this row does not fill.
    if (kept && row.fieldCount >= row.fields.size()) row.fields.emplace_back();
    ReadField(kept ? row.fields[row.fieldCount] : scratch, row, kept);
    ++row.fieldCount;
    // A separator as the last byte of the text still leads to one more, empty field: "a," has two.
    if (at_ < text_.size() && text_[at_] == separator_) {
      ++at_;
      continue;
    }
    if (at_ < text_.size()) TakeLineEnd();
    break;
  }
  row.fields.resize(std::min(row.fieldCount, keep));
  return true;
}

// Walks the raw text, because a doubled quote is two bytes there and one in the value. In "a""b"
// the b has offset 2 in the value and lies 4 bytes after the opening quote.
std::size_t CsvReader::OffsetOf(const CsvField& field, std::size_t offset) const {
  std::size_t at = field.start;
  if (field.quoted) ++at;
  for (std::size_t k = 0; k < offset && at < text_.size(); ++k) {
    // The first of a doubled quote; the closing quote of a field with text after it.
    if (field.quoted && text_[at] == '"') ++at;
    ++at;
  }
  return std::min(at, text_.size());
}

std::vector<CsvRow> ReadCsv(std::string_view text, char separator) {
  CsvReader reader(text, separator);
  std::vector<CsvRow> rows;
  CsvRow row;
  while (reader.Next(row)) rows.push_back(row);
  return rows;
}

std::string CsvRowText(const std::vector<std::string>& fields, char separator) {
  // One empty field is written as "" so that it is no empty line.
  if (fields.size() == 1 && fields.front().empty()) return "\"\"\r\n";
  std::string line;
  // The zero at the end closes the C string that find_first_of expects.
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += separator;
    const std::string& f = fields[i];
    const bool quoted =
        f.find_first_of(special) != std::string::npos || (!f.empty() && (f.front() == ' ' || f.back() == ' '));
    if (!quoted) {
      line += f;
      continue;
    }
    line += '"';
    for (char c : f) {
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  line += "\r\n";
  return line;
}

}  // namespace kwz
