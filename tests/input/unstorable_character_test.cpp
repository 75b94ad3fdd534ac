// A character CP437 lacks, typed into a field or a console entry: refused
// with the bell, and row 25 says which character it was until the next key.
// Typographic quotes, dashes and the ellipsis are typed as their look-alikes.
#include <gtest/gtest.h>

#include <string>

#include "editor/editor_fixture.h"
#include "input/field_editor.h"
#include "input/field_keys.h"
#include "kernel/console_entry.h"
#include "platform/base/key_codes.h"
#include "support/screen_picture.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

// The editor on a bank of one blank question, CITY.
void OpenFreshBank(TestRig& rig) {
  test::MakeBank(rig, "CITY", test::BlankRecords(1), " 1 \r\n");
  rig.Line("CITY");
}

// The character as typed, its code, and the code pages that have it.
const char kNoticeOfATilde[] = "Cannot store ã (U+00E3): not in code page 437; 850, 1252 have it";

TEST(UnstorableCharacter, AnEditorFieldSaysWhichOnRowTwentyFive) {
  TestRig rig;
  OpenFreshBank(rig);
  rig.Type("Sã");
  ASSERT_FALSE(test::RunEditor(rig));
  EXPECT_TRUE(test::ScreenShows(rig.screen, test::EditorScreen(test::RecordHeader(1), "S", kNoticeOfATilde)));
  EXPECT_EQ(test::ColourPicture(rig.screen)[24], std::string(79, 'h') + "w");
  EXPECT_EQ(rig.bell.rings, 1);
  // The cursor waits in the field, after the S.
  EXPECT_EQ(rig.screen.Row(), 4);
  EXPECT_EQ(rig.screen.Column(), 10);
}

TEST(UnstorableCharacter, TheNextKeyGivesTheRowBackAndTheTypingGoesOn) {
  TestRig rig;
  OpenFreshBank(rig);
  rig.Type("São Paulo").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(test::RunEditor(rig));
  EXPECT_EQ(test::RecordOnDisk(rig, "CITY", 1).Field(1).substr(0, 9), "So Paulo ");
  EXPECT_EQ(rig.bell.rings, 1);
  // Shown while the next key was awaited, and gone with it.
  bool shown = false;
  for (const std::string& screen : rig.display.shown) shown |= test::ShownRow(screen, 25) == kNoticeOfATilde;
  EXPECT_TRUE(shown);
  EXPECT_EQ(test::ShownRow(rig.display.shown.back(), 25), test::kEditorKeyLine);
  TestRig after;
  OpenFreshBank(after);
  after.Type("Sãx");
  ASSERT_FALSE(test::RunEditor(after));
  EXPECT_EQ(after.Row(25), test::kEditorKeyLine);
  EXPECT_EQ(test::ColourPicture(after.screen)[24],
            "hh......hh......hh......hh......hh......hh......hh......hh......hh......hh.....w");
  EXPECT_EQ(after.Row(4), "Q.Pt 1: Sx");
}

TEST(UnstorableCharacter, ACharacterNoCodePageHasIsNamedByItsCode) {
  test::FieldBench bench;
  std::string text;
  const FieldSpec spec{.row = 3, .column = 10, .width = 5, .maxLength = 4, .exitKeys = ExitKeyList({KEY_ENTER})};
  FieldEditor field(bench.Around(), spec, text);
  test::Step(field, UnstorableKey(U'\u2603'));
  EXPECT_EQ(bench.Row(25), "Character U+2603 cannot be stored: code page 437 has no such character");
  EXPECT_EQ(bench.bell.rings, 1);
  // The look-alike CP437 has for beta is what a CP437 field stores.
  test::Step(field, UnstorableKey(U'\u03B2'));
  EXPECT_EQ(field.Text(), "\xE1");
}

TEST(UnstorableCharacter, TypographicCharactersBecomeTheirLookAlikes) {
  TestRig rig;
  OpenFreshBank(rig);
  rig.Type("“Don’t” – wait…").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(test::RunEditor(rig));
  EXPECT_EQ(test::RecordOnDisk(rig, "CITY", 1).Field(1).substr(0, 18), "\"Don't\" - wait... ");
  EXPECT_EQ(rig.bell.rings, 0);
}

// A field on row 25 has the words on row 24, so that it stays in sight.
TEST(UnstorableCharacter, AFieldOnRowTwentyFiveHasTheWordsAboveIt) {
  test::FieldBench bench;
  std::string text;
  const FieldSpec spec{.row = 25, .column = 10, .width = 5, .maxLength = 4, .exitKeys = ExitKeyList({KEY_ENTER})};
  FieldEditor field(bench.Around(), spec, text);
  test::Step(field, 'a');
  const std::string rowAbove = "what was on row 24";
  bench.screen.Locate(24, 1);
  bench.screen.Write(rowAbove);
  test::Step(field, UnstorableKey(U'€'));
  EXPECT_EQ(bench.Row(24), "Cannot store € (U+20AC): not in code page 437; 1252 has it");
  EXPECT_EQ(bench.Row(25), "         a");
  test::Step(field, 'b');
  EXPECT_EQ(bench.Row(24), rowAbove);
  EXPECT_EQ(field.Text(), "ab");
  EXPECT_EQ(bench.bell.rings, 1);
  // An unstorable key is never an exit key, whatever its low bits.
  EXPECT_EQ(field.Feed(UnstorableKey(static_cast<char32_t>(KEY_ENTER))), FieldEditor::kGoOn);
}

// A console entry (a name, the heading) says so too, on row 25 or, when it
// is typed on row 25, on row 24.
TEST(UnstorableCharacter, AConsoleEntrySaysWhichAndGoesOn) {
  for (int row : {3, 25}) {
    SCOPED_TRACE(row);
    TestRig rig;
    rig.screen.Locate(row, 1);
    rig.Type("Sã");
    EXPECT_THROW(TextEntry(rig.context, "Heading"), test::ScriptExhausted);
    const int noticeRow = row == 25 ? 24 : 25;
    EXPECT_EQ(rig.Row(noticeRow), kNoticeOfATilde);
    EXPECT_EQ(rig.Row(row), "Heading? S");
    EXPECT_EQ(rig.bell.rings, 1);

    TestRig typed;
    typed.screen.Locate(row, 1);
    typed.Line("São Paulo");
    EXPECT_EQ(TextEntry(typed.context, "Heading"), "So Paulo");
    EXPECT_EQ(typed.Row(noticeRow), row == 25 ? "Heading? So Paulo" : "");
  }
}

}  // namespace
}  // namespace kwz
