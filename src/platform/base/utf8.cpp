/*
 * Decodes one UTF-8 character: the lead byte sets the length, then the continuation bytes and the
 * finished code are checked.
 */
#include "platform/base/utf8.h"

namespace kwz {
namespace {

constexpr char32_t kLastCode = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Char DecodeUtf8At(std::string_view utf8, std::size_t at) {
  const auto lead = static_cast<unsigned char>(utf8[at]);
  const Utf8Char bad{lead, 0};
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  // The smallest code that needs this length; C0 80 decodes to 0, below 0x80, and is refused as
  // over-long.
  char32_t lowest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, lowest = 0x10000;
  } else {
    return bad;
  }
  if (utf8.size() - at < length) return bad;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(utf8[at + k]);
    if (!IsContinuation(next)) return bad;
    // Each continuation byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    code = (code << 6) | (next & 0x3F);
  }
  if (code < lowest || code > kLastCode || (code >= kFirstSurrogate && code <= kLastSurrogate)) return bad;
  return {code, length};
}

}  // namespace kwz
