// A sheet's code is read back to what it was built from, and any other text a
// scanner finds in a QR code (another program's, a damaged one) is none of ours.
#include <gtest/gtest.h>

#include <string>

#include "sheets/sheet_code.h"

namespace kwz {
namespace {

TEST(SheetCode, ReadsBackWhatItWasBuiltFrom) {
  const SheetCode codes[] = {
      {"BIOLOGY", "12", 1, 1, "20231234", 0},
      {"BIOLOGY", "", 3, 5, "", 6},
      {"X", "7", 9999, 9999, "", 16},
      {"A-B_C", "0", 2, 3, "s-01.x", 0},
  };
  for (const SheetCode& code : codes) {
    const std::string text = BuildSheetCode(code);
    SCOPED_TRACE(text);
    const auto back = ParseSheetCode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, code);
  }
  EXPECT_EQ(BuildSheetCode({"BIOLOGY", "12", 2, 3, "", 6}), "KWZ1|BIOLOGY|12|2/3||6");
}

TEST(SheetCode, RefusesTextThatIsNotOneOfOurs) {
  const char* texts[] = {
      "",
      "https://example.org/",
      "KWZ1",
      "KWZ2|BIOLOGY|12|1/1|7|0",
      "kwz1|BIOLOGY|12|1/1|7|0",
      "KWZ1|BIOLOGY|12|1/1|7",          // a field short
      "KWZ1|BIOLOGY|12|1/1|7|0|",       // one too many
      "KWZ1||12|1/1|7|0",               // no test name
      "KWZ1|BIOLOGY|123|1/1|7|0",       // three booklet digits
      "KWZ1|BIOLOGY|1a|1/1|7|0",
      "KWZ1|BIOLOGY|12|0/1|7|0",        // page 0
      "KWZ1|BIOLOGY|12|2/1|7|0",        // past the last page
      "KWZ1|BIOLOGY|12|1|7|0",
      "KWZ1|BIOLOGY|12|1/|7|0",
      "KWZ1|BIOLOGY|12|-1/1|7|0",
      "KWZ1|BIOLOGY|12| 1/1|7|0",
      "KWZ1|BIOLOGY|12|1/1|7|x",
      "KWZ1|BIOLOGY|12|1/1|7|6",        // a named sheet with a grid
      "KWZ1|BIOLOGY|12|1/1||0",         // an unnamed sheet without one
      "KWZ1|BIOLOGY|12|1/1||17",        // more digits than a grid holds
      "KWZ1|BIOLOGY|12|1/99999||6",
  };
  for (const char* text : texts) EXPECT_FALSE(ParseSheetCode(text)) << text;
}

}  // namespace
}  // namespace kwz
