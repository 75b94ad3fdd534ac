// The terminal's strings as the display keeps them.
#include "platform/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

namespace kwz {
namespace {

TEST(TerminalCapabilities, PaddingIsDroppedFromTheStrings) {
  // As vt100 describes its cursor address and its reset.
  EXPECT_EQ(WithoutPadding("\x1b[%i%p1%d;%p2%dH$<5>"), "\x1b[%i%p1%d;%p2%dH");
  EXPECT_EQ(WithoutPadding("\x1b[m\x0f$<2>"), "\x1b[m\x0f");
  EXPECT_EQ(WithoutPadding("\x1b[H\x1b[J$<50/>x"), "\x1b[H\x1b[Jx");
  EXPECT_EQ(WithoutPadding("$"), "$") << "a dollar sign on its own is kept";
}

}  // namespace
}  // namespace kwz
