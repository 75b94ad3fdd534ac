#include "kernel/where_pages_went.h"

#include <gtest/gtest.h>

namespace kwz {
namespace {

// A folder named in another code page than UTF-8 loses only the byte the
// screen cannot show, not the letters after it.
TEST(WherePagesWent, APathThatIsNotUtf8KeepsEveryCharacterAfterTheBadByte) {
  EXPECT_EQ(WherePagesWentText("/srv/caf\xE9 menu/p1.txt"), "Printed to the file: /srv/caf? menu/p1.txt");
  EXPECT_EQ(WherePagesWentText("/srv/caf\xC3\xA9/p1.txt"), "Printed to the file: /srv/caf\x82/p1.txt");
}

}  // namespace
}  // namespace kwz
