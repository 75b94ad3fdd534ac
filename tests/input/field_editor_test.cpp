#include "input/field_editor.h"

#include <gtest/gtest.h>

#include "support/test_rig.h"

namespace kwz {
namespace {

TEST(FieldEditorSmoke, TypesAndEndsWithEnter) {
  test::TestRig rig;
  rig.Type("ab").Press(KEY_ENTER);
  std::string text = "xyz";
  bool changed = false;
  KeyCode exitKey = 0;
  EditField(rig.context, 5, 6, "", 3, 10, ATTR_FIELD, ExitKeyList({KEY_ENTER}), 0, text, changed, exitKey);
  EXPECT_EQ(text, "ab");
  EXPECT_TRUE(changed);
  EXPECT_EQ(exitKey, KEY_ENTER);
  EXPECT_EQ(rig.Row(3), "         ab");
}

}  // namespace
}  // namespace kwz
