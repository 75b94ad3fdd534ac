#pragma once
// The encodings question files come in. Spreadsheets save UTF-8 with or
// without a byte-order mark, or UTF-16 with one ("Unicode text"), which are
// read without being named; any other encoding (windows-1252 of an older
// spreadsheet, say) is named by the teacher with iconv's name for it.
#include <string>
#include <string_view>

namespace kwz {

// True when iconv knows the encoding `name` ("windows-1252", "latin1").
bool EncodingKnown(const std::string& name);

// The file's text as UTF-8 without a byte-order mark. With no `encoding`
// the text must be UTF-8 or UTF-16 with its mark; text that is not is
// refused (ImportRefused) at its first bad byte, with a reason that names
// --encoding. With one, the bytes are read in it.
std::string DecodedText(std::string_view bytes, const std::string& encoding);

}  // namespace kwz
