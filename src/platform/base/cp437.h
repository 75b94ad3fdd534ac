#pragma once
// Code page 437: the character set of the screen, the question bank and the
// printed pages. One table maps each byte to the glyph it shows; the reverse
// lookup turns typed Unicode characters back into bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/utf8.h"

namespace kwz {

// The Unicode character that CP437 byte `code` shows (0 shows as a blank).
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 byte for a Unicode character, or -1 when CP437 lacks it.
int UnicodeToCp437(char32_t ch);

// What stands in CP437 for a typographic character it lacks: the curly
// quotes for ' and ", the dashes and the minus sign for -, the ellipsis for
// "..."; empty for any other character.
std::string_view Cp437LookAlike(char32_t ch);

std::string Cp437ToUtf8(std::string_view cp437);
// For text sent to other programs: control codes (CR, LF) stay control codes.
std::string Cp437TextToUtf8(std::string_view cp437);
// Characters CP437 lacks become '?', and so does each byte that is not
// UTF-8 (one '?' a byte; what follows it is read on).
std::string Utf8ToCp437(std::string_view utf8);
// The same for any one-byte character set: each character as the byte
// `toByte` gives it ('?' when it gives -1), a control code as itself.
template <typename ToByte>
std::string Utf8ToBytes(std::string_view utf8, ToByte toByte) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const Utf8Char ch = DecodeUtf8At(utf8, at);
    if (ch.length == 0) {
      out += '?';
      ++at;
      continue;
    }
    const int code = ch.code < 0x20 ? static_cast<int>(ch.code) : toByte(ch.code);
    out += static_cast<char>(code < 0 ? '?' : code);
    at += ch.length;
  }
  return out;
}
void AppendUtf8(std::string& out, char32_t ch);

// Upper case of the letters a to z only (the program's own rule); other bytes unchanged.
char UpperAscii(char c);
std::string UpperAscii(std::string_view text);

}  // namespace kwz
