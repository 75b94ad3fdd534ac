#pragma once
// Comma-separated values as RFC 4180 has them and as spreadsheets save them:
// rows of fields separated by a comma (or, in the locales that write a
// decimal comma, a semicolon; or a tab), a field in double quotes may hold
// the separator, line breaks and doubled quotes. A row ends in CR LF, LF or
// CR alone. The reader goes row by row and keeps, for every field, where it
// starts in the text, so that whoever reads the fields can point at a wrong
// character.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/exchange_text.h"

namespace kwz {

struct CsvField {
  std::string text;       // the value, quotes taken off (UTF-8 as in the file)
  std::size_t start = 0;  // the offset in the table's text of its first byte (an opening quote)
  bool quoted = false;
};

struct CsvRow {
  std::vector<CsvField> fields;  // the first ones, as many as the reader was asked to keep
  std::size_t fieldCount = 0;    // every field of the row
  bool unkeptBlank = true;       // the fields not kept are blank
  std::size_t start = 0;         // the offset of its first byte
  bool emptyLine = false;        // an empty line: no field, not even an empty one
  // The first quote out of place (a field reads on as if it were not there).
  std::size_t brokenAt = std::string::npos;
  std::string brokenReason;
  // True when every field is blank: a row of separators alone.
  bool Blank() const;
};

// The separator a table's header line uses: the one of comma, semicolon
// and tab found most often outside quotes in its first line that is not
// empty; a comma when it has none.
char CsvSeparatorOf(std::string_view text);

class CsvReader {
 public:
  CsvReader(std::string_view text, char separator);
  // Reads the next row into `row`, keeping at most `keep` fields of it;
  // false at the end of the text.
  bool Next(CsvRow& row, std::size_t keep = std::numeric_limits<std::size_t>::max());
  // The offset in the text of byte `offset` of a field's value.
  std::size_t OffsetOf(const CsvField& field, std::size_t offset) const;

 private:
  bool AtLineEnd() const;
  void TakeLineEnd();
  void ReadField(CsvField& field, CsvRow& row, bool kept);

  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
};

// Every row of a text with its separator (for the tests and the fuzzing).
std::vector<CsvRow> ReadCsv(std::string_view text, char separator = ',');

// One row: fields that hold the separator, a quote, a line break or a
// leading or trailing blank are quoted; the row ends in CR LF.
std::string CsvRowText(const std::vector<std::string>& fields, char separator = ',');

}  // namespace kwz
