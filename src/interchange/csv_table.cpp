#include "interchange/csv_table.h"

#include <utility>

namespace kwz {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Walks the text byte by byte, knowing the line and column of each byte.
class CsvCursor {
 public:
  explicit CsvCursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  char Peek() const { return text_[at_]; }
  bool PeekIs(char c) const { return !AtEnd() && text_[at_] == c; }
  TextPlace Place() const { return place_; }
  // A line end here: CR LF or LF.
  bool AtLineEnd() const { return PeekIs('\n') || (PeekIs('\r') && at_ + 1 < text_.size() && text_[at_ + 1] == '\n'); }

  char Take() {
    const char c = text_[at_++];
    if (c == '\n') {
      ++place_.line;
      place_.column = 1;
    } else if (!(at_ < text_.size() && IsContinuationByte(text_[at_]))) {
      ++place_.column;  // the column moves on after the last byte of a character
    }
    return c;
  }
  void TakeLineEnd() {
    if (PeekIs('\r')) Take();
    Take();
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  TextPlace place_;
};

void Append(CsvField& field, char c, TextPlace place) {
  field.text += c;
  field.bytePlaces.push_back(place);
}

[[noreturn]] void Refuse(TextPlace place, std::string reason) {
  throw ImportRefused({Refusal{place, std::move(reason)}});
}

CsvField ReadQuotedField(CsvCursor& in) {
  CsvField field;
  field.place = in.Place();
  const TextPlace opened = in.Place();
  in.Take();  // the opening quote
  for (;;) {
    if (in.AtEnd()) Refuse(opened, "this quoted field is never closed");
    const TextPlace place = in.Place();
    const char c = in.Take();
    if (c != '"') {
      Append(field, c, place);
      continue;
    }
    if (in.PeekIs('"')) {
      in.Take();
      Append(field, '"', place);
      continue;
    }
    if (!in.AtEnd() && !in.PeekIs(',') && !in.AtLineEnd())
      Refuse(in.Place(), "text after the closing quote of a field (a quote inside a field is written twice)");
    return field;
  }
}

CsvField ReadPlainField(CsvCursor& in) {
  CsvField field;
  field.place = in.Place();
  while (!in.AtEnd() && !in.PeekIs(',') && !in.AtLineEnd()) {
    if (in.PeekIs('"')) Refuse(in.Place(), "a quote inside a field that does not start with a quote");
    const TextPlace place = in.Place();
    Append(field, in.Take(), place);
  }
  return field;
}

}  // namespace

TextPlace CsvField::PlaceOf(std::size_t offset) const {
  return offset < bytePlaces.size() ? bytePlaces[offset] : place;
}

std::vector<CsvRow> ReadCsv(std::string_view text) {
  CsvCursor in(WithoutByteOrderMark(text));
  std::vector<CsvRow> rows;
  while (!in.AtEnd()) {
    CsvRow row;
    row.line = in.Place().line;
    if (in.AtLineEnd()) {
      row.emptyLine = true;
      in.TakeLineEnd();
      rows.push_back(std::move(row));
      continue;
    }
    for (;;) {
      row.fields.push_back(in.PeekIs('"') ? ReadQuotedField(in) : ReadPlainField(in));
      if (in.PeekIs(',')) {
        in.Take();
        continue;
      }
      if (!in.AtEnd()) in.TakeLineEnd();
      break;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CsvRowText(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& f = fields[i];
    const bool quoted = f.find_first_of(",\"\r\n") != std::string::npos ||
                        (!f.empty() && (f.front() == ' ' || f.back() == ' '));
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
