#pragma once
// The code pages a bank's records may hold: 437, the screen's own, and the
// DOS and Windows pages of the languages it lacks (850 Western European,
// 852 Central European, 737 Greek, 866 Cyrillic, 1252 Windows Western).
// Each is one byte a character, so a record keeps its size whatever its
// page. This is the one place that turns a page's bytes into Unicode and
// back: 437 through its table (platform/base/cp437.h), the others through
// tables made from glibc's iconv (code_page_tables.h). Bytes 0 to 31 and 127
// show the glyphs CP437 gives them in every page, as on the PC's screen.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwz {

enum class CodePage : std::uint16_t { Cp437 = 437, Cp737 = 737, Cp850 = 850, Cp852 = 852, Cp866 = 866, Cp1252 = 1252 };

// Every page a bank may hold, in the order of their numbers.
constexpr std::array<CodePage, 6> kBankCodePages = {CodePage::Cp437, CodePage::Cp737, CodePage::Cp850,
                                                    CodePage::Cp852, CodePage::Cp866, CodePage::Cp1252};

constexpr int CodePageNumber(CodePage page) { return static_cast<int>(page); }
// The page of a number, or nullopt for one a bank cannot hold.
std::optional<CodePage> CodePageNumbered(long number);
// "437, 737, 850, 852, 866 and 1252".
std::string BankCodePageNumbers();

// The Unicode character byte `code` shows in `page` (0 shows as a blank; a
// byte the page leaves undefined as U+FFFD).
char32_t CodePageToUnicode(CodePage page, std::uint8_t code);
// The byte of a Unicode character in `page`, or -1 when the page lacks it.
int UnicodeToCodePage(CodePage page, char32_t ch);

// A page's bytes as UTF-8 glyphs; as text for other programs (CR and LF
// stay control codes); and UTF-8 as a page's bytes, '?' for each character
// the page lacks and each byte that is not UTF-8.
std::string CodePageToUtf8(CodePage page, std::string_view bytes);
std::string CodePageTextToUtf8(CodePage page, std::string_view bytes);
std::string Utf8ToCodePage(CodePage page, std::string_view utf8);

// The byte a typed key stores in a text of `page`: the key's character (its
// CP437 code, or the character a key names that CP437 lacks or has only a
// look-alike of, see key_codes.h) as the page has it; -1 when the page lacks
// it or the key is no character.
int TypedByteInPage(int key, CodePage page);
// The character a typed key stands for (0 for a key that is none).
char32_t TypedCharacter(int key);

// The pages that hold a character, in number order.
std::vector<CodePage> CodePagesHolding(char32_t ch);

// What is said of a character a bank in `page` cannot hold: the character
// (when it is a visible one), its code, and the pages that would hold it.
// `showCharacter` leaves the character itself out for a screen that cannot
// show it (only a character some page holds can be shown on the screen).
std::string CannotHoldReason(CodePage page, char32_t ch, bool showCharacter = true);

}  // namespace kwz
