#include "interchange/exchange_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/base/cp437.h"

namespace kwz {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kMostAccents = 8;

// The first reason serves as the message of the whole failure; the full list travels in the
// exception's refusals.
std::string SummaryOf(const std::vector<Refusal>& refusals) {
  if (refusals.empty()) return "nothing to import";
  return refusals.front().reason;
}

// Bytes of the form 10xxxxxx carry on a character begun earlier, so leaving them out counts
// characters.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The plain look-alike of typographic punctuation and spaces CP437 lacks;
// none when there is none. An empty text drops an invisible character.
// The keyboard's look-alikes come first; text from other programs also
// carries rarer quotes, angle quotes, spaces of other widths and invisible
// format characters.
std::optional<std::string_view> LookAlike(char32_t code) {
  if (const std::string_view typed = Cp437LookAlike(code); !typed.empty()) return typed;
  switch (code) {
    case U'\u2035': case U'\u02BC':
      return "'";
    case U'\u2036':
      return "\"";
    case U'\u00AB': case U'\u00BB':  // angle quotes, in the pages that lack them
      return "\"";
    case U'\u2039':
      return "<";
    case U'\u203A':
      return ">";
    case U'\u2044':
      return "/";
    case U'\u2002': case U'\u2003': case U'\u2004': case U'\u2005': case U'\u2006': case U'\u2007':
    case U'\u2008': case U'\u2009': case U'\u200A': case U'\u202F': case U'\u205F': case U'\u3000':
      return " ";
    case U'\u00AD': case U'\u200B': case U'\u200C': case U'\u200D': case U'\u2060': case U'\uFEFF':
      return "";
    default:
      return std::nullopt;
  }
}

bool IsCombining(char32_t code) {
  // Only marks with a nonzero combining class count as accents here; the range check keeps codes
  // beyond Unicode out of the lookup.
  return code < 0x110000 && utf8proc_get_property(static_cast<utf8proc_int32_t>(code))->combining_class != 0;
}

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
bool IsPrintableAscii(char c) { return c >= 0x20 && c < 0x7F; }

// Appends the form of one character in `page`; false when there is none.

bool AppendInPage(std::string& out, char32_t code, CodePage page, NoBreakSpace noBreak) {
  if (code == U'\u00A0' && noBreak == NoBreakSpace::AsBlank) code = U' ';
  const int byte = UnicodeToCodePage(page, code);
  if (byte >= 0) {
    out += static_cast<char>(byte);
    return true;
  }
  if (const std::optional<std::string_view> plain = LookAlike(code)) {
    out += *plain;
    return true;
  }
  return false;
}

// The composed form (NFC) of a short run of UTF-8: a letter and its accents.
std::u32string Composed(std::string_view utf8) {
  // utf8proc_map allocates the result and the caller frees it. On an error n is negative and the
  // pointer stays null, which free accepts; the empty result then tells ConvertToCp437 that
  // composing failed.
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), static_cast<utf8proc_ssize_t>(utf8.size()),
                   &mapped, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  std::u32string codes;
  if (n >= 0) {
    const std::string_view text(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(n));
    for (std::size_t at = 0; at < text.size();) {
      const Utf8Char ch = DecodeUtf8At(text, at);
      if (ch.length == 0) break;
      codes += ch.code;
      at += ch.length;
    }
  }
  std::free(mapped);
  return codes;
}

}  // namespace

// The first line starts at 0 even in an empty text, so the search in PlaceOf always finds a line.
// For "a", CR, LF, "b" the starts are 0 and 3, because the CR is skipped and the LF makes the
// entry.
TextLines::TextLines(std::string_view text) : text_(text), starts_{0} {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    if (text[at] == '\r' || text[at] == '\n') starts_.push_back(at + 1);
  }
}

TextPlace TextLines::PlaceOf(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  const auto line = static_cast<std::size_t>(after - starts_.begin()) - 1;
  long column = 1;
  for (std::size_t at = starts_[line]; at < offset; ++at)
    if (!IsContinuationByte(text_[at])) ++column;
  return {static_cast<long>(line) + 1, column};
}

std::size_t TextLines::StartOf(long line) const {
  if (line < 1) return 0;
  const auto index = static_cast<std::size_t>(line - 1);
  return index < starts_.size() ? starts_[index] : text_.size();
}

void FoundList::Add(const TextLines& lines, std::size_t offset, std::string reason) {
  // The limit is tested before PlaceOf, which walks the line up to the offset, so problems that
  // are only counted cost no search.
  if (listed_.size() >= kListedAtMost) {
    ++more_;
    return;
  }
  listed_.push_back({lines.PlaceOf(offset), std::move(reason)});
}

void FoundList::Add(Refusal refusal) {
  if (listed_.size() >= kListedAtMost) {
    ++more_;
    return;
  }
  listed_.push_back(std::move(refusal));
}

ImportRefused::ImportRefused(std::vector<Refusal> found, long notListed, long fitting, long leftOut)
    : Failure(FAIL_ILLEGAL_VALUE, SummaryOf(found)),
      refusals(std::move(found)),
      notListed(notListed),
      fitting(fitting),
      leftOut(leftOut) {}

void ImportedQuestions::Keep(const QuestionRecord& record) {
  // The count goes on after the list is full, so fitting can be larger than the number of records.
  ++fitting;
  if (records.size() < kRecordsKeptAtMost) records.push_back(record);
}

std::vector<QuestionRecord> AllOrNothing(ImportedQuestions read) {
  // One refusal is enough to withhold every record, those that fit included; warnings and notes
  // are not passed on.
  if (!read.refusals.Empty())
    throw ImportRefused(read.refusals.Listed(), read.refusals.NotListed(), read.fitting, read.leftOut);
  return std::move(read.records);
}

std::string_view WithoutByteOrderMark(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  return bytes;
}

std::string CannotHoldCharacterReason(char32_t code, CodePage page) { return CannotHoldReason(page, code); }

std::string NoCp437Reason(char32_t code) { return CannotHoldCharacterReason(code, CodePage::Cp437); }

Cp437Text ConvertToCp437(std::string_view utf8, NoBreakSpace noBreak) {
  return ConvertToCodePage(utf8, CodePage::Cp437, noBreak);
}

Cp437Text ConvertToCodePage(std::string_view utf8, CodePage page, NoBreakSpace noBreak) {
  Cp437Text out;
  out.bytes.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    // Printable ASCII is the same byte in every page: a run of it is copied
    // as it stands, all but a last byte that an accent (never ASCII) may follow.
    std::size_t run = at;
    while (run < utf8.size() && IsPrintableAscii(utf8[run])) ++run;
    if (run < utf8.size() && run > at && !IsAscii(utf8[run])) --run;
    if (run > at) {
      out.bytes.append(utf8, at, run - at);
      at = run;
      continue;
    }
    const Utf8Char ch = DecodeUtf8At(utf8, at);
    if (ch.length == 0) {
      out.badByte = at;
      out.reason = "the text is not UTF-8 here";
      return out;
    }
    // The letter and the accents that follow it, to be composed. No letter
    // of CP437 has more than two; a long run of them is refused uncomposed
    // (composing sorts them, which takes the square of their number).
    std::size_t end = at + ch.length;
    int marks = 0;
    while (end < utf8.size()) {
      const Utf8Char mark = DecodeUtf8At(utf8, end);
      if (mark.length == 0 || !IsCombining(mark.code)) break;
      if (++marks > kMostAccents) {
        out.badByte = end;
        out.reason = CannotHoldCharacterReason(mark.code, page);
        return out;
      }
      end += mark.length;
    }
    if (end == at + ch.length && AppendInPage(out.bytes, ch.code, page, noBreak)) {
      at = end;
      continue;
    }
    const std::u32string composed = Composed(utf8.substr(at, end - at));
    for (char32_t code : composed) {
      if (AppendInPage(out.bytes, code, page, noBreak)) continue;
      out.badByte = at;
      out.reason = CannotHoldCharacterReason(code, page);
      return out;
    }
    if (composed.empty()) {
      out.badByte = at;
      out.reason = CannotHoldCharacterReason(ch.code, page);
      return out;
    }
    at = end;
  }
  return out;
}

// The result is a view into the argument's memory; tabs stay, and text of blanks alone becomes
// empty.
std::string_view TrimTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace kwz
