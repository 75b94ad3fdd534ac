/*
 * Turns the raw bytes of a question file into UTF-8 text without a byte-order mark, or refuses
 * them by throwing ImportRefused. A named encoding goes through iconv; without a name the first
 * two bytes can choose UTF-16, and anything else is checked character by character as UTF-8.
 * EncodingKnown opens the same converter as Converted does, so a name can be tested before a file
 * is read.
 */
#include "interchange/text_encoding.h"

#include <iconv.h>

#include <cerrno>

#include "interchange/exchange_text.h"

namespace kwz {
namespace {

constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

// The place is counted in the text decoded so far, so the refusal points just past the last good
// character.
[[noreturn]] void RefuseAt(std::string_view decoded, std::string reason) {
  const TextLines lines(decoded);
  throw ImportRefused({Refusal{lines.PlaceOf(decoded.size()), std::move(reason)}});
}

// The bytes read in `encoding` as UTF-8; refused at the first byte that is
// not of that encoding.
std::string Converted(std::string_view bytes, const std::string& encoding) {
  const iconv_t converter = ::iconv_open("UTF-8", encoding.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1))
    throw ImportRefused({Refusal{TextPlace{}, "the encoding " + encoding + " is not known"}});
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[16384];
  while (inLeft > 0) {
    char* to = buffer;
    std::size_t toLeft = sizeof buffer;
    const std::size_t done = ::iconv(converter, &in, &inLeft, &to, &toLeft);
    // errno is taken at once, since the append may change it. E2BIG only means that the buffer is
    // full: the next round goes on from where iconv left `in`. A character cut off at the end of
    // the bytes is refused too.
    const int e = errno;
    out.append(buffer, static_cast<std::size_t>(to - buffer));
    if (done != static_cast<std::size_t>(-1) || e == E2BIG) continue;
    ::iconv_close(converter);
    RefuseAt(out, "the text is not " + encoding + " here");
  }
  ::iconv_close(converter);
  return out;
}

}  // namespace

bool EncodingKnown(const std::string& name) {
  const iconv_t converter = ::iconv_open("UTF-8", name.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  ::iconv_close(converter);
  return true;
}

std::string DecodedText(std::string_view bytes, const std::string& encoding) {
  if (!encoding.empty()) return std::string(WithoutByteOrderMark(Converted(bytes, encoding)));
  // The bytes FF and FE occur nowhere in UTF-8, so neither mark can be the start of UTF-8 text.
  if (bytes.substr(0, 2) == kUtf16LittleMark) return Converted(bytes.substr(2), "UTF-16LE");
  if (bytes.substr(0, 2) == kUtf16BigMark) return Converted(bytes.substr(2), "UTF-16BE");
  const std::string_view text = WithoutByteOrderMark(bytes);
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Char ch = DecodeUtf8At(text, at);
    if (ch.length == 0)
      RefuseAt(text.substr(0, at),
               "the text is not UTF-8 here: give the file's encoding with --encoding NAME (a spreadsheet of "
               "Windows saves windows-1252)");
    at += ch.length;
  }
  return std::string(text);
}

}  // namespace kwz
