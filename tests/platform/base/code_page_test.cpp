/*
 * Checks the bank's code pages byte by byte in both directions, with glibc's iconv as the outside
 * measure for the pages other than 437. Later tests use the same conversions on whole strings, on
 * the search for pages that hold a character, and on the screen, which must show a byte in its
 * page and still keep the byte. Bytes below 32 and 127 stand apart throughout: they show as
 * glyphs, and only the text conversion keeps line breaks as they are.
 */
#include "platform/base/code_page.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/base/cp437.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

// What glibc's iconv reads one byte of a page as; 0xFFFD when the page leaves it undefined.
char32_t IconvOf(CodePage page, unsigned char byte) {
  const std::string name = "CP" + std::to_string(CodePageNumber(page));
  // The byte order is named so that iconv writes no byte order mark, which would take the first
  // four bytes of the output.
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[8] = {};
  char* inAt = in;
  char* outAt = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t done = iconv(cd, &inAt, &inLeft, &outAt, &outLeft);
  iconv_close(cd);
  // An undefined byte makes iconv fail. One character takes 4 of the 8 bytes, so any other
  // remainder means that not exactly one came out.
  if (done == static_cast<std::size_t>(-1) || outLeft != 4) return 0xFFFD;
  return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(CodePages, EachPageShowsItsBytesAsIconvReadsThemAndTakesThemBack) {
  for (CodePage page : kBankCodePages) {
    SCOPED_TRACE(CodePageNumber(page));
    for (int byte = 0; byte < 256; ++byte) {
      const auto code = static_cast<std::uint8_t>(byte);
      const char32_t shown = CodePageToUnicode(page, code);
      if (byte < 32 || byte == 127) {
        // The control codes show the PC's glyphs in every page.
        EXPECT_EQ(shown, Cp437ToUnicode(code)) << byte;
      } else if (page == CodePage::Cp437) {
        EXPECT_EQ(shown, Cp437ToUnicode(code)) << byte;
      } else {
        EXPECT_EQ(shown, IconvOf(page, code)) << byte;
      }
      // Going back must give the same byte, so no two bytes from 32 up may show the same character
      // in one page.
      if (byte >= 32 && shown != 0xFFFD) {
        EXPECT_EQ(UnicodeToCodePage(page, shown), byte) << byte;
      }
    }
    EXPECT_EQ(UnicodeToCodePage(page, U'\u2603'), -1);
    EXPECT_EQ(CodePageNumbered(CodePageNumber(page)), page);
  }
  EXPECT_EQ(CodePageNumbered(1251), std::nullopt);
  EXPECT_EQ(BankCodePageNumbers(), "437, 737, 850, 852, 866 and 1252");
}

TEST(CodePages, TextGoesBothWaysAndTheBankGetsTheByteOfItsOwnPage) {
  // As shown on the screen, the carriage return and line feed become a note and a circle; the next
  // call keeps them as a line break.
  EXPECT_EQ(CodePageToUtf8(CodePage::Cp866, "\x8F\xE0\xA8\xA2\xA5\xE2\r\n"), "Привет\u266A\u25D9");
  EXPECT_EQ(CodePageTextToUtf8(CodePage::Cp866, "\x8F\xE0\xA8\xA2\xA5\xE2\r\n"), "Привет\r\n");
  // The literal is split before the d, which would otherwise be read as another hex digit of \xA2.
  // The euro sign is not in page 852 and becomes a question mark.
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp852, "Łódź \u20AC"), "\x9D\xA2" "d\xAB ?");
  EXPECT_EQ(Utf8ToCodePage(CodePage::Cp437, "caf\u00E9"), Utf8ToCp437("caf\u00E9"));
  // The same letter sits at other bytes in other pages.
  EXPECT_EQ(UnicodeToCodePage(CodePage::Cp437, U'\u00E9'), 0x82);
  EXPECT_EQ(UnicodeToCodePage(CodePage::Cp1252, U'\u00E9'), 0xE9);
  EXPECT_EQ(UnicodeToCodePage(CodePage::Cp866, U'\u00E9'), -1);
}

TEST(CodePages, ACharacterNamesThePagesThatHoldIt) {
  EXPECT_EQ(CodePagesHolding(U'\u0416'), std::vector<CodePage>{CodePage::Cp866});
  EXPECT_EQ(CodePagesHolding(U'\u00E3'), (std::vector<CodePage>{CodePage::Cp850, CodePage::Cp1252}));
  EXPECT_EQ(CodePagesHolding(U'A').size(), kBankCodePages.size());
  EXPECT_TRUE(CodePagesHolding(U'\u2603').empty());
  EXPECT_EQ(CannotHoldReason(CodePage::Cp437, U'\u0142'),
            "the character \u0142 (U+0142) is not in code page 437, which the bank holds; code page 852 has it");
  // A control character is named by its number alone, and as no page holds it, no other page is
  // suggested.
  EXPECT_EQ(CannotHoldReason(CodePage::Cp437, U'\u0007'),
            "the character U+0007 is not in code page 437, which the bank holds");
}

TEST(CodePages, TheScreenShowsABanksBytesInItsPageAndKeepsTheBytes) {
  Screen screen;
  screen.Locate(1, 1);
  screen.Write("\x8F\xE0 A", CodePage::Cp866);
  EXPECT_EQ(screen.RowText(1), "Пр A");
  // The cell holds the bank's byte, not the character shown.
  EXPECT_EQ(screen.At(1, 1).character, 0x8F);
  // A byte that shows the same in both pages is a plain CP437 cell.
  EXPECT_EQ(screen.At(1, 4), (Cell{'A', screen.TextAttribute(), 0}));
  screen.Locate(2, 1);
  // Without a page the same two bytes are read as CP437.
  screen.Write("\x8F\xE0");
  EXPECT_EQ(screen.RowText(2), "\u00C5\u03B1");
}

}  // namespace
}  // namespace kwz
