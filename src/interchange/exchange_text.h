#pragma once
// What the question files of other programs (CSV, GIFT) have in common: they
// are UTF-8 text, a place in them is a line and a column, and a question the
// bank cannot hold is refused at its place with the reason.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/failure.h"
#include "platform/base/utf8.h"

namespace kwz {

// Line and column from 1; columns count characters, not bytes.
struct TextPlace {
  long line = 1;
  long column = 1;
};

struct Refusal {
  TextPlace place;
  std::string reason;
};

// Thrown when a file to import holds something the bank cannot take. It lists
// every refusal found, so that the teacher can mend them all at once.
class ImportRefused : public Failure {
 public:
  explicit ImportRefused(std::vector<Refusal> found);
  std::vector<Refusal> refusals;
};

// A UTF-8 byte-order mark at the start of a file, which other programs write
// and which is no part of the text.
std::string_view WithoutByteOrderMark(std::string_view bytes);

// UTF-8 text as CP437 bytes, through the program's one UTF-8 decoder
// (DecodeUtf8At) and its one CP437 table. Unlike Utf8ToCp437 nothing is
// replaced: when a character has no CP437 byte (or the text is not UTF-8),
// `badByte` is the offset of its first byte and `reason` says why.
struct Cp437Text {
  std::string bytes;
  std::size_t badByte = std::string::npos;
  std::string reason;
  bool ok() const { return badByte == std::string::npos; }
};
Cp437Text ConvertToCp437(std::string_view utf8);

// The reason given for a character that CP437 does not have.
std::string NoCp437Reason(char32_t code);

// Text without its trailing blanks (code 32 only).
std::string_view TrimTrailingBlanks(std::string_view text);

}  // namespace kwz
