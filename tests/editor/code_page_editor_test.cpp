// The editor on a bank of another code page: its records are shown, typed
// and searched in the bank's page, and a character the page lacks is named
// with the pages that have it.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_fixture.h"
#include "platform/base/key_codes.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

// A bank in code page 866 of one question, "Столица России?" with the answer "Москва".
void OpenRussianBank(TestRig& rig) {
  test::MakeBank(rig, "RU", {test::Record({{1, "\x91\xE2\xAE\xAB\xA8\xE6\xA0 \x90\xAE\xE1\xE1\xA8\xA8?"},
                                           {10, "\x8C\xAE\xE1\xAA\xA2\xA0"}})},
                 " 1 \r\n");
  rig.folder.Write("RU.CP", "866\r\n");
  rig.Line("RU");
}

TEST(CodePageEditor, TheRecordIsShownAndTypedInTheBanksPage) {
  TestRig rig;
  OpenRussianBank(rig);
  // Into the first line, after its text: a Cyrillic word, then a letter 866 lacks.
  rig.Press(KEY_END).Type(" \u0414\u0430").Type("\u00E9");
  ASSERT_FALSE(test::RunEditor(rig));
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: \u0421\u0442\u043E\u043B\u0438\u0446\u0430 \u0420\u043E\u0441\u0441\u0438\u0438? "
                        "\u0414\u0430");
  EXPECT_EQ(rig.Row(13), "Answer: \u041C\u043E\u0441\u043A\u0432\u0430");
  EXPECT_EQ(rig.Row(25), "Cannot store \u00E9 (U+00E9): not in code page 866; 437, 850, 852, 1252 have it");
  EXPECT_EQ(rig.bell.rings, 1);
  // The screen model keeps the bank's bytes.
  EXPECT_EQ(rig.screen.At(4, 9).character, 0x91);

  TestRig saved;
  OpenRussianBank(saved);
  saved.Press(KEY_END).Type(" \u0414\u0430").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(test::RunEditor(saved));
  EXPECT_EQ(test::RecordOnDisk(saved, "RU", 1).Field(1).substr(0, 18),
            "\x91\xE2\xAE\xAB\xA8\xE6\xA0 \x90\xAE\xE1\xE1\xA8\xA8? \x84\xA0");
  EXPECT_EQ(saved.folder.Read("RU.CP"), "866\r\n");
}

TEST(CodePageEditor, ASearchFindsTheTextAsTheBankHoldsIt) {
  TestRig rig;
  test::MakeBank(rig, "RU",
                 {test::Record({{1, "\x8F\xE0\xA8\xA2\xA5\xE2"}, {10, "X"}}),
                  test::Record({{1, "\x8C\xAE\xE1\xAA\xA2\xA0"}, {10, "X"}})},
                 " 2 \r\n");
  rig.folder.Write("RU.CP", "866\r\n");
  rig.Line("RU");
  rig.Press(KEY_F1).Press(KEY_F3).Type("\u041C\u043E\u0441").Press(KEY_ENTER);
  ASSERT_FALSE(test::RunEditor(rig));
  EXPECT_NE(rig.Row(2).find("Record # 2"), std::string::npos) << rig.Row(2);
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: \u041C\u043E\u0441\u043A\u0432\u0430");
}

}  // namespace
}  // namespace kwz
