/*
 * Tables of byte strings pin down how UTF-8 is decoded and how it is turned into CP437.
 * DecodeUtf8At is checked at the limits of the sequence lengths and on malformed input, where it
 * answers with length 0 and the offending byte as the code. Utf8ToCp437 is then checked on whole
 * strings, where such a byte costs one question mark and the conversion goes on at the byte after
 * it.
 */
#include "platform/base/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/cp437.h"

namespace kwz {
namespace {

struct DecodeCase {
  const char* what;
  // A std::string and not a C string, because the case for code 0 holds a NUL byte at which a C
  // string would end.
  std::string bytes;
  char32_t code;       // the character, or the first byte when it is no UTF-8
  std::size_t length;  // 0: the first byte starts no well-formed sequence
};

TEST(Utf8, DecodesWellFormedSequencesAndRefusesEveryOtherLeadByte) {
  // Limits stand side by side: DF BF gives 7FF, the last two-byte code, and E0 A0 80 gives 800,
  // the first that needs three. Literals are split, as in "\xBF" "A", because a hex escape would
  // otherwise take the A as one more digit.
  const std::vector<DecodeCase> cases = {
      {"ASCII", "A", U'A', 1},
      {"code 0", std::string(1, '\0'), 0, 1},
      {"last one-byte code", "\x7F", 0x7F, 1},
      {"first two-byte code", "\xC2\x80", 0x80, 2},
      {"last two-byte code", "\xDF\xBF", 0x7FF, 2},
      {"first three-byte code", "\xE0\xA0\x80", 0x800, 3},
      {"last code before the surrogates", "\xED\x9F\xBF", 0xD7FF, 3},
      {"first code after the surrogates", "\xEE\x80\x80", 0xE000, 3},
      {"last three-byte code", "\xEF\xBF\xBF", 0xFFFF, 3},
      {"first four-byte code", "\xF0\x90\x80\x80", 0x10000, 4},
      {"last code of Unicode", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      {"only the first character is read", "\xC3\xA9\xC3\xA9", 0xE9, 2},
      {"lone continuation byte", "\x80", 0x80, 0},
      {"last continuation byte", "\xBF" "A", 0xBF, 0},
      {"two-byte sequence cut short by the end", "\xC3", 0xC3, 0},
      {"two-byte sequence cut short by ASCII", "\xC3" "A", 0xC3, 0},
      {"three-byte sequence cut short by the end", "\xE2\x82", 0xE2, 0},
      {"three-byte sequence cut short by a lead byte", "\xE2\x82\xC3\xA9", 0xE2, 0},
      {"four-byte sequence cut short", "\xF0\x9F\x98", 0xF0, 0},
      {"over-long two bytes (C0)", "\xC0\xAF", 0xC0, 0},
      {"over-long two bytes (C1)", "\xC1\x81", 0xC1, 0},
      {"over-long three bytes", "\xE0\x80\xAF", 0xE0, 0},
      {"over-long four bytes", "\xF0\x80\x80\xAF", 0xF0, 0},
      {"first surrogate", "\xED\xA0\x80", 0xED, 0},
      {"last surrogate", "\xED\xBF\xBF", 0xED, 0},
      {"just past U+10FFFF", "\xF4\x90\x80\x80", 0xF4, 0},
      {"lead byte F5", "\xF5\x80\x80\x80", 0xF5, 0},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", 0xF8, 0},
      {"byte FF", "\xFF", 0xFF, 0},
      {"Latin-1 e acute before a blank", "\xE9 menu", 0xE9, 0},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Utf8Char ch = DecodeUtf8At(c.bytes, 0);
    EXPECT_EQ(ch.length, c.length);
    // The code is compared for refused bytes too: E2 82 must give E2 with length 0, so that a
    // caller knows which byte it has to replace.
    EXPECT_EQ(static_cast<unsigned>(ch.code), static_cast<unsigned>(c.code));
  }
}

TEST(Utf8, DecodesAtAnOffsetWithoutReadingPastTheEnd) {
  const std::string text = "ab\xE2\x94\x80";
  EXPECT_EQ(DecodeUtf8At(text, 2).code, U'─');
  EXPECT_EQ(DecodeUtf8At(text, 2).length, 3u);
  // A view that ends inside the sequence: the bytes after it are not looked at.
  EXPECT_EQ(DecodeUtf8At(std::string_view(text).substr(0, 4), 2).length, 0u);
  // Offset 3 is the continuation byte 94. Decoding does not step back to the lead byte at offset
  // 2.
  EXPECT_EQ(DecodeUtf8At(text, 3).length, 0u);
}

struct ConvertCase {
  const char* what;
  std::string utf8;
  std::string cp437;
};

TEST(Utf8, EachByteThatIsNotUtf8BecomesOneQuestionMarkAndTheRestIsKept) {
  // A character that is well formed but absent from CP437 gives one mark for its whole sequence:
  // E2 82 AC is three bytes and one mark, while the cut-off E2 82 gives two.
  const std::vector<ConvertCase> cases = {
      {"Latin-1 text", "caf\xE9 menu", "caf? menu"},
      {"Latin-1 byte at the end", "caf\xE9", "caf?"},
      {"a character after the bad byte", "\xE9\xC3\xA9t\xE9", "?\x82t?"},
      {"lone continuation bytes", "\x80" "ab\xBF", "?ab?"},
      {"two-byte sequence cut short", "a\xC3" "b", "a?b"},
      {"three-byte sequence cut short by the end", "a\xE2\x82", "a??"},
      {"three-byte sequence cut short by a character", "\xE2\x82\xC3\xA9", "??\x82"},
      {"four-byte sequence cut short", "\xF0\x9F\x98" "x", "???x"},
      {"over-long two bytes", "a\xC0\xAF" "b", "a??b"},
      {"over-long three bytes", "\xE0\x80\xAF" "x", "???x"},
      {"over-long four bytes", "\xF0\x80\x80\xAF" "x", "????x"},
      {"surrogate", "a\xED\xA0\x80" "b", "a???b"},
      {"past U+10FFFF", "a\xF4\x90\x80\x80" "b", "a????b"},
      {"bytes FE and FF", "\xFE\xFF" "ok", "??ok"},
      {"a character CP437 lacks is one question mark", "5 \xE2\x82\xAC!", "5 ?!"},
      {"a four-byte character CP437 lacks", "\xF0\x9F\x98\x80.", "?."},
      {"well-formed text", "\xC3\xA9\xC2\xBD\xC3\xBC\xE2\x95\xAC", "\x82\xAB\x81\xCE"},
      {"control codes stay control codes", "a\tb\r\n", "a\tb\r\n"},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToCp437(c.utf8), c.cp437);
  }
}

}  // namespace
}  // namespace kwz
