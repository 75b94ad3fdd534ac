/*
 * Checks the text handling that the question imports build on. DecodedText brings a file's bytes
 * to UTF-8, and ConvertToCp437 and ConvertToCodePage then turn UTF-8 into the bytes of a bank's
 * code page, using look-alikes for what the page lacks. A failed conversion returns a reason and
 * the offset of the bad byte, while a failed decoding throws ImportRefused with a line and column.
 * FoundList, which collects such problems, is checked for its limit.
 */
#include "interchange/exchange_text.h"

#include <gtest/gtest.h>

#include <string>

#include "interchange/text_encoding.h"
#include "platform/base/code_page.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

TEST(ExchangeText, PlatformTextComesInAsItsCodePage437LookAlikes) {
  const struct {
    const char* name;
    std::string utf8;
    std::string cp437;  // as UTF-8, for reading
  } cases[] = {
      {"curly apostrophes", "it\u2019s \u2018so\u2019", "it's 'so'"},
      {"curly quotes", "\u201Cyes\u201D \u201Elow\u201C", "\"yes\" \"low\""},
      {"dashes and minus", "1\u20132 \u2014 3\u22124", "1-2 - 3-4"},
      {"ellipsis", "wait\u2026", "wait..."},
      {"thin and other spaces", "a\u2009b\u202Fc\u2003d", "a b c d"},
      {"invisible marks dropped", "soft\u00ADhy\u200Bphen\uFEFF", "softhyphen"},
      {"decomposed accents composed", "cafe\u0301 nai\u0308ve", "caf\u00E9 na\u00EFve"},
      {"a letter of its own kept", "\u00E9\u00C7\u00DF\u00B0", "\u00E9\u00C7\u00DF\u00B0"},
      {"no-break space kept as its own byte", "a\u00A0b", "a\u00A0b"},
      {"the angstrom sign is the letter", "\u212B", "\u00C5"},
  };
  for (const auto& c : cases) {
    const Cp437Text text = ConvertToCp437(c.utf8);
    ASSERT_TRUE(text.ok()) << c.name << ": " << text.reason;
    // The result is turned back into UTF-8 so that the table can be read without knowing CP437's
    // bytes.
    EXPECT_EQ(Cp437ToUtf8(text.bytes), c.cp437) << c.name;
  }
  // Without this option the no-break space keeps its own byte, as the table shows. With it the
  // space becomes an ordinary blank.
  EXPECT_EQ(ConvertToCp437("a\u00A0b", NoBreakSpace::AsBlank).bytes, "a b");
}

TEST(ExchangeText, ACharacterWithoutALookAlikeIsRefusedByNameAtItsFirstByte) {
  const struct {
    const char* name;
    std::string utf8;
    // Counted in bytes from 0. When a letter and its accent compose to a character the page lacks,
    // the offset is the letter's: in "xe" with an ogonek it is 1, the e, and the composed U+0119
    // is named.
    std::size_t badByte;
    const char* named;
  } cases[] = {
      {"snowman", "ab \u2603", 3, "U+2603"},
      {"e with ogonek, decomposed", "xe\u0328", 1, "U+0119"},
      {"a mark with no letter", "\u0301", 0, "U+0301"},
      {"not UTF-8", "ok\xFF", 2, "not UTF-8"},
      {"more accents than any letter has", "ae" + [] {
         std::string marks;
         // Each mark takes two bytes and the first stands at offset 2. Eight marks fill the
         // offsets 2 to 17, so the refusal at 18 falls on the ninth, which is U+0323 again as k is
         // 8.
         for (int k = 0; k < 100000; ++k) marks += k % 2 ? "\u0301" : "\u0323";
         return marks;
       }(), 18, "U+0323"},
  };
  for (const auto& c : cases) {
    const Cp437Text text = ConvertToCp437(c.utf8);
    EXPECT_EQ(text.badByte, c.badByte) << c.name;
    EXPECT_NE(text.reason.find(c.named), std::string::npos) << c.name << ": " << text.reason;
  }
}

TEST(ExchangeText, ABankOfAnotherCodePageHoldsItsLettersAndNamesThePagesOfOthers) {
  // Each page's letters come in as its bytes (composed first); a look-alike stands in only for
  // what the page lacks.
  const struct {
    CodePage page;
    std::string utf8;
    std::string bytes;
  } fits[] = {
      {CodePage::Cp866, "\u0416\u0451\u0436 \u2116", "\x86\xF1\xA6 \xFC"},
      {CodePage::Cp852, "za\u017C\u00F3\u0142\u0107", "za\xBE\xA2\x88\x86"},
      {CodePage::Cp850, "Sa\u0303o", "S\xC6o"},
      {CodePage::Cp737, "\u03A9\u03B2", "\x97\x99"},
      {CodePage::Cp1252, "\u201Cna\u00EFve\u201D \u20AC", "\x93na\xEFve\x94 \x80"},
      {CodePage::Cp866, "\u201Cok\u201D\u2026", "\"ok\"..."},
  };
  // The curly quotes show the difference between pages: 1252 has them and stores 93 and 94, while
  // 866 lacks them and gets plain quotes.
  for (const auto& c : fits) {
    const Cp437Text text = ConvertToCodePage(c.utf8, c.page);
    ASSERT_TRUE(text.ok()) << CodePageNumber(c.page) << ": " << text.reason;
    EXPECT_EQ(text.bytes, c.bytes) << CodePageNumber(c.page);
  }
  const Cp437Text cyrillic = ConvertToCp437("Ok \u0416");
  EXPECT_EQ(cyrillic.badByte, 3u);
  EXPECT_EQ(cyrillic.reason,
            "the character \u0416 (U+0416) is not in code page 437, which the bank holds; code page 866 has it");
  // The ending follows the number of pages that have the character: one is named with "has it",
  // two are joined with "and", and for the snowman the sentence ends without any.
  EXPECT_EQ(ConvertToCodePage("\u00E3", CodePage::Cp866).reason,
            "the character \u00E3 (U+00E3) is not in code page 866, which the bank holds; code pages 850 and 1252 "
            "have it");
  EXPECT_EQ(ConvertToCodePage("\u2603", CodePage::Cp850).reason,
            "the character \u2603 (U+2603) is not in code page 850, which the bank holds");
}

// Printable ASCII is copied as it stands, which holds because every page has
// it at its own bytes; the letter before an accent is still composed with it.
TEST(ExchangeText, PlainAsciiIsItsOwnBytesInEveryPageAndALetterBeforeAnAccentIsComposed) {
  for (const CodePage page : kBankCodePages) {
    SCOPED_TRACE(CodePageNumber(page));
    std::string ascii;
    for (char c = 0x20; c < 0x7F; ++c) {
      EXPECT_EQ(UnicodeToCodePage(page, static_cast<char32_t>(c)), c);
      ascii += c;
    }
    // The characters converted in one run must give the same bytes as the single lookups above.
    EXPECT_EQ(ConvertToCodePage(ascii, page).bytes, ascii);
  }
  // "Cafe" and a combining acute accent: the e is composed with it.
  const Cp437Text cafe = ConvertToCp437("Cafe\xCC\x81 au lait");
  EXPECT_TRUE(cafe.ok()) << cafe.reason;
  EXPECT_EQ(cafe.bytes, "Caf\x82 au lait");
  // A control character is not copied as it stands but read as any other.
  EXPECT_EQ(ConvertToCp437("a\tb").bytes, ConvertToCp437(std::string("a\tb", 3)).bytes);
  EXPECT_EQ(ConvertToCp437("x\xFFy").badByte, 1u);
}

TEST(ExchangeText, FilesComeInAsUtf8WithoutTheirMark) {
  EXPECT_EQ(DecodedText("\xEF\xBB\xBF" "caf\xC3\xA9", ""), "caf\xC3\xA9");
  // The length is passed because the text holds zero bytes, and the literal alone would end at the
  // first of them. With no encoding named, the mark decides between the two byte orders.
  EXPECT_EQ(DecodedText(std::string("\xFF\xFE" "a\0\xE9\0", 6), ""), "a\xC3\xA9");
  EXPECT_EQ(DecodedText(std::string("\xFE\xFF\0a\0\xE9", 6), ""), "a\xC3\xA9");
  EXPECT_EQ(DecodedText("caf\xE9", "latin1"), "caf\xC3\xA9");
  const struct {
    const char* name;
    std::string bytes;
    std::string encoding;
    long line, column;
    const char* reasonPart;
  } refused[] = {
      {"Windows-1252 taken for UTF-8", "ok\r\nna\xEFve", "", 2, 3, "--encoding NAME"},
      {"UTF-16 cut in the middle", std::string("\xFF\xFE" "a\0\n\0b", 7), "", 2, 1, "not UTF-16LE"},
      {"not the encoding named", "a\n\x80", "ASCII", 2, 1, "not ASCII here"},
  };
  for (const auto& c : refused) {
    try {
      DecodedText(c.bytes, c.encoding);
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const ImportRefused& e) {
      ASSERT_EQ(e.refusals.size(), 1u);
      EXPECT_EQ(e.refusals[0].place.line, c.line) << c.name;
      EXPECT_EQ(e.refusals[0].place.column, c.column) << c.name;
      EXPECT_NE(e.refusals[0].reason.find(c.reasonPart), std::string::npos) << c.name << ": " << e.refusals[0].reason;
    }
  }
}

TEST(ExchangeText, AListOfProblemsKeepsTheFirstAndCountsTheRest) {
  const std::string text = std::string(kListedAtMost + 5, '\n');
  const TextLines lines(text);
  FoundList found;
  // The text is all line ends, so offset k is on line k + 1. The last problem listed has offset
  // kListedAtMost - 1 and thus line kListedAtMost, and the five after it are only counted.
  for (std::size_t k = 0; k < kListedAtMost + 5; ++k) found.Add(lines, k, "bad");
  EXPECT_EQ(found.Count(), static_cast<long>(kListedAtMost) + 5);
  EXPECT_EQ(found.NotListed(), 5);
  ASSERT_EQ(found.Listed().size(), kListedAtMost);
  EXPECT_EQ(found.Listed().back().place.line, static_cast<long>(kListedAtMost));
}

}  // namespace
}  // namespace kwz
