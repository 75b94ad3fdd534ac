#include "interchange/exchange_text.h"

#include <cstdio>
#include <utility>

#include "platform/base/cp437.h"

namespace kwz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string SummaryOf(const std::vector<Refusal>& refusals) {
  if (refusals.empty()) return "nothing to import";
  return refusals.front().reason;
}

}  // namespace

ImportRefused::ImportRefused(std::vector<Refusal> found)
    : Failure(FAIL_ILLEGAL_VALUE, SummaryOf(found)), refusals(std::move(found)) {}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  return bytes;
}

std::string NoCp437Reason(char32_t code) {
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(code));
  std::string shown;
  if (code >= 0x20) {
    shown = " (";
    AppendUtf8(shown, code);
    shown += ")";
  }
  return std::string("the character ") + number + shown + " is not in code page 437, which the bank holds";
}

Cp437Text ConvertToCp437(std::string_view utf8) {
  Cp437Text out;
  out.bytes.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const Utf8Char ch = DecodeUtf8At(utf8, at);
    if (ch.length == 0) {
      out.badByte = at;
      out.reason = "the text is not UTF-8 here";
      return out;
    }
    const int code = UnicodeToCp437(ch.code);
    if (code < 0) {
      out.badByte = at;
      out.reason = NoCp437Reason(ch.code);
      return out;
    }
    out.bytes += static_cast<char>(code);
    at += ch.length;
  }
  return out;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace kwz
