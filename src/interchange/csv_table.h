#pragma once
// Comma-separated values as RFC 4180 has them: rows of fields separated by
// commas, a field in double quotes may hold commas, line breaks and doubled
// quotes. The reader takes CR LF or LF as the end of a row and keeps, for
// every byte of a field, its place in the file, so that whoever reads the
// fields can point at a wrong character.
#include <string>
#include <string_view>
#include <vector>

#include "interchange/exchange_text.h"

namespace kwz {

struct CsvField {
  std::string text;                // the value, quotes taken off (UTF-8 as in the file)
  TextPlace place;                 // where the field starts
  std::vector<TextPlace> bytePlaces;  // the place of each byte of `text`
  // The place of byte `offset` of the text (the field's start when out of range).
  TextPlace PlaceOf(std::size_t offset) const;
};

struct CsvRow {
  std::vector<CsvField> fields;
  long line = 1;  // the line the row starts on
  // True for a row that was an empty line: no field, not even an empty one.
  bool emptyLine = false;
};

// Reads the whole text (a UTF-8 byte-order mark is passed over). A quote
// left open, or text after a closing quote, is refused with its place.
std::vector<CsvRow> ReadCsv(std::string_view text);

// One row: fields that hold a comma, a quote, a line break or a leading or
// trailing blank are quoted; the row ends in CR LF.
std::string CsvRowText(const std::vector<std::string>& fields);

}  // namespace kwz
