/*
 * Converts between single bytes and Unicode by code page, and words the message for a character a
 * page cannot hold. Bytes below 128 go through the CP437 lookup whatever the page; the upper 128
 * come from the page's own table, and the way back from hash maps made from those tables. The maps
 * are the only shared state and do not change once built. For pages other than 437 the string
 * conversions rest on the two single-character ones, as do typed keys and the search for pages
 * holding a character, so a change there reaches them all.
 */
#include "platform/base/code_page.h"

#include <cstdio>
#include <unordered_map>

#include "platform/base/code_page_tables.h"
#include "platform/base/cp437.h"
#include "platform/base/key_codes.h"
#include "platform/base/utf8.h"

namespace kwz {
namespace {

constexpr char32_t kUndefined = 0xFFFD;

const std::array<char32_t, 128>* UpperHalf(CodePage page) {
  switch (page) {
    case CodePage::Cp737:
      return &kCodePage737High;
    case CodePage::Cp850:
      return &kCodePage850High;
    case CodePage::Cp852:
      return &kCodePage852High;
    case CodePage::Cp866:
      return &kCodePage866High;
    case CodePage::Cp1252:
      return &kCodePage1252High;
    case CodePage::Cp437:
      break;
  }
  return nullptr;
}

// The reverse of each page's upper half (CP437 has its own), in the order
// of kBankCodePages.
const std::unordered_map<char32_t, int>& ReverseOf(CodePage page) {
  // Built on the first call and kept until the program ends. Index 0 stays empty: k starts at 1
  // because kBankCodePages begins with CP437, for which UpperHalf returns null.
  static const auto tables = [] {
    std::array<std::unordered_map<char32_t, int>, kBankCodePages.size()> made;
    for (std::size_t k = 1; k < kBankCodePages.size(); ++k) {
      const std::array<char32_t, 128>& upper = *UpperHalf(kBankCodePages[k]);
      // Counts down so that, where two bytes show the same character, the lower one is written
      // last and wins.
      for (int code = 255; code >= 128; --code) {
        const char32_t ch = upper[static_cast<std::size_t>(code - 128)];
        // U+FFFD is left out, or it would convert to a byte the page does not define.
        if (ch != kUndefined) made[k][ch] = code;
      }
    }
    return made;
  }();
  std::size_t k = 0;
  while (kBankCodePages[k] != page) ++k;
  return tables[k];
}

std::string CodeOf(char32_t ch) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  return code;
}

std::string NumbersInWords(const std::vector<CodePage>& pages) {
  std::string out;
  for (std::size_t k = 0; k < pages.size(); ++k) {
    if (k > 0) out += k + 1 == pages.size() ? " and " : ", ";
    out += std::to_string(CodePageNumber(pages[k]));
  }
  return out;
}

}  // namespace

std::optional<CodePage> CodePageNumbered(long number) {
  for (CodePage page : kBankCodePages)
    if (CodePageNumber(page) == number) return page;
  return std::nullopt;
}

std::string BankCodePageNumbers() { return NumbersInWords({kBankCodePages.begin(), kBankCodePages.end()}); }

char32_t CodePageToUnicode(CodePage page, std::uint8_t code) {
  if (page == CodePage::Cp437 || code < 128) return Cp437ToUnicode(code);
  return (*UpperHalf(page))[code - 128];
}

int UnicodeToCodePage(CodePage page, char32_t ch) {
  if (page == CodePage::Cp437) return UnicodeToCp437(ch);
  if (ch < 0x80) return UnicodeToCp437(ch);  // ASCII, and the glyphs of the control codes
  const auto& reverse = ReverseOf(page);
  const auto it = reverse.find(ch);
  // The page's own upper byte goes first: the paragraph sign in 1252 gives 182, not the 20 CP437
  // has for it.
  if (it != reverse.end()) return it->second;
  // The glyphs of bytes 1 to 31 and 127 are no characters of the upper half.
  const int low = UnicodeToCp437(ch);
  // CP437's upper bytes are refused, since they show something else here: Greek alpha is 224 in
  // CP437, but byte 224 in page 850 is Ó, so the answer is -1.
  return low >= 0 && (low < 32 || low == 127) ? low : -1;
}

std::string CodePageToUtf8(CodePage page, std::string_view bytes) {
  if (page == CodePage::Cp437) return Cp437ToUtf8(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) AppendUtf8(out, CodePageToUnicode(page, static_cast<std::uint8_t>(c)));
  return out;
}

std::string CodePageTextToUtf8(CodePage page, std::string_view bytes) {
  if (page == CodePage::Cp437) return Cp437TextToUtf8(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto code = static_cast<std::uint8_t>(c);
    // Byte 10 stays a line feed here, where CodePageToUtf8 gives its glyph.
    AppendUtf8(out, code < 32 ? char32_t{code} : CodePageToUnicode(page, code));
  }
  return out;
}

std::string Utf8ToCodePage(CodePage page, std::string_view utf8) {
  if (page == CodePage::Cp437) return Utf8ToCp437(utf8);
  return Utf8ToBytes(utf8, [page](char32_t ch) { return UnicodeToCodePage(page, ch); });
}

char32_t TypedCharacter(int key) {
  if (IsUnstorableKey(key)) return UnstorableCharacter(key);
  if (key >= 32 && key <= 254) return Cp437ToUnicode(static_cast<std::uint8_t>(key));
  return 0;
}

int TypedByteInPage(int key, CodePage page) {
  if (page == CodePage::Cp437 && key >= 32 && key <= 254) return key;
  const char32_t ch = TypedCharacter(key);
  if (ch == 0) return -1;
  const int code = UnicodeToCodePage(page, ch);
  // UnicodeToCodePage may answer with the byte of a control code's glyph, which is refused here.
  // Key 130, é in CP437, passes as 233 in page 1252.
  return code >= 32 && code != 127 ? code : -1;
}

std::vector<CodePage> CodePagesHolding(char32_t ch) {
  std::vector<CodePage> pages;
  if (ch < 0x20) return pages;
  for (CodePage page : kBankCodePages)
    if (UnicodeToCodePage(page, ch) >= 0) pages.push_back(page);
  return pages;
}

std::string CannotHoldReason(CodePage page, char32_t ch, bool showCharacter) {
  std::string named = "the character ";
  if (showCharacter && ch >= 0x20 && !(ch >= 0x7F && ch < 0xA0)) {
    AppendUtf8(named, ch);
    named += " (" + CodeOf(ch) + ")";
  } else {
    named += CodeOf(ch);
  }
  std::string reason = named + " is not in code page " + std::to_string(CodePageNumber(page)) + ", which the bank holds";
  const std::vector<CodePage> holding = CodePagesHolding(ch);
  if (!holding.empty())
    reason += holding.size() == 1 ? "; code page " + NumbersInWords(holding) + " has it"
                                  : "; code pages " + NumbersInWords(holding) + " have it";
  return reason;
}

}  // namespace kwz
