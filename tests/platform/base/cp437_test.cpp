/*
 * Checks the mapping between CP437 bytes and Unicode, for single characters and for whole strings.
 */
#include "platform/base/cp437.h"

#include <gtest/gtest.h>

namespace kwz {
namespace {

TEST(Cp437, EveryByteRoundTripsThroughItsGlyph) {
  // Code 0 is left out. A full round trip also shows that no two of these codes share a glyph.
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
  }
}

TEST(Cp437, ControlCodesShowAsTheirPcGlyphs) {
  EXPECT_EQ(Cp437ToUnicode(1), U'☺');
  EXPECT_EQ(Cp437ToUnicode(0x1B), U'←');
  EXPECT_EQ(Cp437ToUnicode(0x7F), U'⌂');
}

TEST(Cp437, Utf8TextConvertsBothWays) {
  EXPECT_EQ(Utf8ToCp437("é½ü╬"), "\x82\xAB\x81\xCE");
  EXPECT_EQ(Cp437ToUtf8("\x82\xAB\x81\xCE"), "é½ü╬");
  EXPECT_EQ(Utf8ToCp437("€"), "?");  // CP437 has no euro sign
  EXPECT_EQ(UnicodeToCp437(U'€'), -1);
}

TEST(Cp437, UpperCaseChangesOnlyTheLettersAToZ) {
  // The UTF-8 bytes of é and the lone byte 0x82 must pass through unchanged.
  EXPECT_EQ(UpperAscii("abc xyz é\x82"), "ABC XYZ é\x82");
}

}  // namespace
}  // namespace kwz
