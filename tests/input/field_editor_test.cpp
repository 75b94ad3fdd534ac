/*
 * Feeds scripted keys to the field editor and checks the text, cursor, exit key, alerts and drawn
 * cells that result. Step hands one key to a FieldEditor and returns kGoOn until an exit key ends
 * the edit, while EditField runs the same editor over a whole key source and returns a
 * FieldAnswer. The bench holds what outlives a single edit: the screen, the bell, and the input
 * state with the cursor and the insert or overwrite mode. A step with KEY_NONE draws the field
 * without counting as a key.
 */
#include "input/field_editor.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "input/field_keys.h"
#include "platform/base/terminal_signals.h"

namespace kwz {
namespace {

using test::Keys;
using test::Step;

// Row and column count from 1, so the field's first cell has index (5 - 1) * 80 + 10 - 1 = 329 and
// its row reads as nine spaces before the text.
constexpr int kRow = 5;
constexpr int kColumn = 10;

// The usual way out: a script has to end in one of these unless the case brings its own list.
const std::string kEnterEsc = ExitKeyList({KEY_ENTER, KEY_ESC});

// maxLength limits the text and width the cells shown. A width of maxLength + 1 leaves a cell for
// the cursor after a full text; a smaller one makes the window scroll.
FieldSpec Field(int maxLength, int width, int flags, std::string allowed = "", std::string exitKeys = kEnterEsc) {
  return FieldSpec{.row = kRow,
                   .column = kColumn,
                   .width = width,
                   .maxLength = maxLength,
                   .allowed = std::move(allowed),
                   .exitKeys = std::move(exitKeys),
                   .flags = flags};
}

// One field set-up, a key script (ending in an exit key) and what must come of it.
struct FieldCase {
  const char* name;
  // Also the last cursor position, unless the past-end flag allows one more. Typing 12 into a
  // field of 2 leaves the cursor at 2, on the second digit.
  int maxLength;
  int width;
  // A letter also passes when only its other case is listed, and is stored as typed: "adB" against
  // "ABC" gives "aB" and one alert, for the d.
  std::string allowed;
  // With the cursor allowed past the end, typing abcd into an empty field of 3 stores abc, leaves
  // the cursor at 4 and alerts for the d. If such a field starts full, the first character typed
  // is dropped silently and the second one alerts.
  int flags;
  // Cut to maxLength on entry, and the cut text is what later counts as unchanged: "abcdef" in a
  // field of 3 becomes "abc" with changed still false.
  std::string text;
  // After Home, typing x into "abc" gives "xabc" when inserting and "xbc" when overwriting; the
  // cursor goes to 2 either way.
  bool overwrite;  // the insert/overwrite state left by earlier fields
  // Unless the text is to be kept, the first character stored replaces it: "old" and then new
  // gives "new". A refused key does not use this up, so x7 in a digit field over "42" gives "7".
  // An accepted editing key does: Left and then 7 gives "472".
  std::vector<KeyCode> keys;
  // Inserting into a full field may push out trailing spaces but not text: "ab   " takes xyz and
  // becomes "abxyz", while x at the start of "ab  c" is refused. Characters are single code page
  // 437 bytes, so ½ is expected as 0xAB.
  std::string expectText;
  // Counted from 1. Tab goes five ahead but stops just after the text or at the last position:
  // from 3 in "abcde" it reaches 6 in a field of 10 and 5 in a field of 5. Shift-Tab goes five
  // back, but not below 1.
  int expectCursor;  // text position after the last key
  // Compares the final text with the text at entry, not whether keys edited it: Backspace and then
  // c on "abc" is no change.
  bool expectChanged;
  KeyCode expectExit;
  // In overwrite mode, 1234 in a field of 2 digits fills it silently with 12. The 3 and the 4 then
  // each replace the last digit with an alert, giving "14" and 2 alerts.
  int expectAlerts;
  // Exit keys are looked up before a key is acted on: Backspace as an exit key deletes nothing,
  // and a listed y is not stored. The first match of a byte decides, so with Up ahead of H a typed
  // H meets Up's scan byte, does not end the edit and is stored. Last and with a default, so rows
  // can omit it.
  std::string exitKeys = kEnterEsc;
};

// Found by GoogleTest through the argument's namespace; otherwise a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class FieldEditorCases : public ::testing::TestWithParam<FieldCase> {};

// Runs each case twice, first key by key and then through EditField, so that the two ways of
// driving the editor cannot drift apart.
TEST_P(FieldEditorCases, TextCursorChangedExitAndAlerts) {
  const FieldCase& fc = GetParam();
  const FieldSpec spec = Field(fc.maxLength, fc.width, fc.flags, fc.allowed, fc.exitKeys);
  test::FieldBench bench;
  bench.input.overwriteMode = fc.overwrite;
  // The editor changes this string in place, so it is declared before the editor and outlives it.
  std::string text = fc.text;
  FieldEditor field(bench.Around(), spec, text);
  KeyCode end = FieldEditor::kGoOn;
  for (std::size_t i = 0; i < fc.keys.size(); ++i) {
    end = Step(field, fc.keys[i]);
    // Keys before the last one must leave the edit open, or the rest of the script would go to a
    // finished editor. Written as i + 1 because size() - 1 would wrap round for an empty script.
    if (i + 1 < fc.keys.size()) {
      ASSERT_EQ(end, FieldEditor::kGoOn) << "the edit ended at key " << i;
    }
  }
  EXPECT_EQ(text, fc.expectText);
  EXPECT_EQ(field.Cursor(), fc.expectCursor);
  EXPECT_EQ(field.Changed(), fc.expectChanged);
  EXPECT_EQ(end, fc.expectExit);
  EXPECT_EQ(bench.bell.rings, fc.expectAlerts);

  // EditField, the loop over the same editor, comes to the same end from the same keys.
  test::FieldBench loop;
  // The first run may have toggled its own bench's mode, so the second starts from the case's
  // value again.
  loop.input.overwriteMode = fc.overwrite;
  for (KeyCode k : fc.keys) loop.Press(k);
  const FieldAnswer answer = loop.Edit(spec, fc.text);
  EXPECT_EQ(answer.text, fc.expectText);
  EXPECT_EQ(answer.changed, fc.expectChanged);
  EXPECT_EQ(answer.exitKey, fc.expectExit);
  EXPECT_EQ(loop.bell.rings, fc.expectAlerts);
  EXPECT_EQ(loop.keyboard.Remaining(), 0u) << "the edit ended before the script's exit key";
  // The answers could agree while the drawing differs, so the whole screens are compared as well.
  EXPECT_EQ(loop.screen.Cells(), bench.screen.Cells());
}

// Accepted characters for number fields; letters and punctuation typed into one are refused with
// an alert.
const std::string kDigits = "0123456789";

// clang-format off
INSTANTIATE_TEST_SUITE_P(KeyScripts, FieldEditorCases, ::testing::Values(
  // The first-key rule.
  FieldCase{"FirstCharacterReplacesText", 10, 11, "", 0, "old", false, Keys({"new", KEY_ENTER}), "new", 4, true, KEY_ENTER, 0},
  FieldCase{"KeepTextAppends", 10, 11, "", FIELD_KEEP_TEXT, "old", false, Keys({"new", KEY_ENTER}), "oldnew", 7, true, KEY_ENTER, 0},
  FieldCase{"RefusedFirstKeyKeepsRule", 10, 11, kDigits, 0, "42", false, Keys({"x7", KEY_ENTER}), "7", 2, true, KEY_ENTER, 1},
  FieldCase{"RefusedCursorKeyFirstKeepsRule", 10, 11, "", 0, "42", false, Keys({KEY_RIGHT, "7", KEY_ENTER}), "7", 2, true, KEY_ENTER, 1},
  FieldCase{"LeftFirstThenEdits", 10, 11, "", 0, "42", false, Keys({KEY_LEFT, "7", KEY_ENTER}), "472", 3, true, KEY_ENTER, 0},
  FieldCase{"InsertFirstThenEdits", 10, 11, "", 0, "42", false, Keys({KEY_INSERT, "7", KEY_ENTER}), "427", 4, true, KEY_ENTER, 0},
  FieldCase{"DeleteFirstThenEdits", 10, 11, "", 0, "42", false, Keys({KEY_DELETE, "7", KEY_ENTER}), "427", 4, true, KEY_ENTER, 0},
  FieldCase{"ClearFirstThenEdits", 10, 11, "", 0, "42", false, Keys({KEY_CLEAR, "78", KEY_ENTER}), "78", 3, true, KEY_ENTER, 0},
  FieldCase{"HomeFirstThenEdits", 10, 11, "", 0, "42", false, Keys({KEY_HOME, "7", KEY_ENTER}), "742", 2, true, KEY_ENTER, 0},
  FieldCase{"EndFirstThenEdits", 10, 11, "", 0, "42", false, Keys({KEY_END, "7", KEY_ENTER}), "427", 4, true, KEY_ENTER, 0},
  FieldCase{"SilentTabFirstThenEdits", 10, 11, "", 0, "42", false, Keys({KEY_TAB, "7", KEY_ENTER}), "427", 4, true, KEY_ENTER, 0},
  FieldCase{"SilentShiftTabFirstThenEdits", 10, 11, "", 0, "   ", false, Keys({KEY_SHIFT_TAB, "7", KEY_ENTER}), "7   ", 2, true, KEY_ENTER, 0},
  FieldCase{"OnlyFirstCharacterEmpties", 10, 11, "", 0, "old", false, Keys({"ab", KEY_HOME, "c", KEY_ENTER}), "cab", 2, true, KEY_ENTER, 0},

  // Room, the trailing-space push-out and the full field.
  FieldCase{"TrailingSpacesPushedOut", 5, 6, "", FIELD_KEEP_TEXT, "ab   ", false, Keys({"xyz", KEY_ENTER}), "abxyz", 5, true, KEY_ENTER, 0},
  FieldCase{"FullOfTextRefusesInsert", 5, 6, "", FIELD_KEEP_TEXT, "ab   ", false, Keys({"xyzw", KEY_ENTER}), "abxyz", 5, true, KEY_ENTER, 1},
  FieldCase{"FullOfTextOverwriteReplaces", 5, 6, "", FIELD_KEEP_TEXT, "ab   ", false, Keys({"xyz", KEY_INSERT, "w", KEY_ENTER}), "abxyw", 5, true, KEY_ENTER, 1},
  FieldCase{"InsertPushesOnlyTrailingSpace", 5, 6, "", FIELD_KEEP_TEXT, "ab  c", false, Keys({KEY_HOME, "x", KEY_ENTER}), "ab  c", 1, false, KEY_ENTER, 1},
  FieldCase{"TwoDigitsFillSilently", 2, 3, kDigits, FIELD_KEEP_TEXT, "", false, Keys({"12", KEY_ENTER}), "12", 2, true, KEY_ENTER, 0},
  FieldCase{"ThirdDigitRefusedInInsert", 2, 3, kDigits, FIELD_KEEP_TEXT, "", false, Keys({"123", KEY_ENTER}), "12", 2, true, KEY_ENTER, 1},
  FieldCase{"ThirdDigitOverwritesWithAlert", 2, 3, kDigits, FIELD_KEEP_TEXT, "", true, Keys({"1234", KEY_ENTER}), "14", 2, true, KEY_ENTER, 2},
  FieldCase{"StartsFullAlertsOnFirstStore", 3, 4, "", FIELD_KEEP_TEXT, "abc", true, Keys({"x", KEY_ENTER}), "abx", 3, true, KEY_ENTER, 1},
  FieldCase{"StartsFullFirstInsertDropsLast", 3, 4, "", FIELD_KEEP_TEXT, "abc", false, Keys({"x", KEY_ENTER}), "abx", 3, true, KEY_ENTER, 1},
  FieldCase{"DeleteOnLastPositionClearsWarning", 3, 4, "", FIELD_KEEP_TEXT, "abc", false, Keys({KEY_DELETE, "z", KEY_ENTER}), "abz", 3, true, KEY_ENTER, 0},
  FieldCase{"MovingBackClearsWarning", 3, 4, "", FIELD_KEEP_TEXT, "abc", true, Keys({KEY_LEFT, KEY_RIGHT, "z", KEY_ENTER}), "abz", 3, true, KEY_ENTER, 0},
  FieldCase{"PastEndStartsFullFirstCharLost", 3, 4, "", 3, "abc", false, Keys({"x", KEY_ENTER}), "abc", 4, false, KEY_ENTER, 0},
  FieldCase{"PastEndStartsFullSecondCharRefused", 3, 4, "", 3, "abc", false, Keys({"xy", KEY_ENTER}), "abc", 4, false, KEY_ENTER, 1},
  FieldCase{"PastEndOverwriteAlsoRefused", 3, 4, "", 3, "abc", true, Keys({"xy", KEY_ENTER}), "abc", 4, false, KEY_ENTER, 1},
  FieldCase{"PastEndFillsThenRefuses", 3, 4, "", 3, "", false, Keys({"abcd", KEY_ENTER}), "abc", 4, true, KEY_ENTER, 1},
  FieldCase{"PastEndTrailingSpaceField", 5, 6, "", 3, "ab   ", false, Keys({"xyz", KEY_ENTER}), "abxyz", 6, true, KEY_ENTER, 0},

  // Movement.
  FieldCase{"EmptyTextLeftRightBackspaceAlert", 5, 6, "", 0, "", false, Keys({KEY_LEFT, KEY_RIGHT, KEY_BACKSPACE, KEY_ENTER}), "", 1, false, KEY_ENTER, 3},
  FieldCase{"EmptyTextDeleteTabsEndSilent", 5, 6, "", 0, "", false, Keys({KEY_DELETE, KEY_TAB, KEY_SHIFT_TAB, KEY_END, KEY_ENTER}), "", 1, false, KEY_ENTER, 0},
  FieldCase{"SpacesOnlyStartsAtOne", 5, 6, "", 0, "   ", false, Keys({KEY_LEFT, KEY_BACKSPACE, KEY_END, KEY_ENTER}), "   ", 1, false, KEY_ENTER, 2},
  FieldCase{"EndAfterLastNonSpace", 10, 11, "", 1, "ab  ", false, Keys({KEY_HOME, KEY_END, KEY_ENTER}), "ab  ", 3, false, KEY_ENTER, 0},
  FieldCase{"RightStopsAfterText", 10, 11, "", 1, "ab", false, Keys({KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_ENTER}), "ab", 3, false, KEY_ENTER, 1},
  FieldCase{"RightStopsAtLastPosition", 3, 4, "", 1, "abc", false, Keys({KEY_RIGHT, KEY_ENTER}), "abc", 3, false, KEY_ENTER, 1},
  FieldCase{"TabFiveAhead", 20, 21, "", 1, "abcdefghijkl", false, Keys({KEY_HOME, KEY_TAB, KEY_ENTER}), "abcdefghijkl", 6, false, KEY_ENTER, 0},
  FieldCase{"TabLoweredToLengthPlusOne", 10, 11, "", 1, "abcde", false, Keys({KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_TAB, KEY_ENTER}), "abcde", 6, false, KEY_ENTER, 0},
  FieldCase{"TabLoweredToLastPosition", 5, 6, "", 1, "abcde", false, Keys({KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_TAB, KEY_ENTER}), "abcde", 5, false, KEY_ENTER, 0},
  FieldCase{"ShiftTabFiveBack", 20, 21, "", 1, "abcdefgh", false, Keys({KEY_SHIFT_TAB, KEY_ENTER}), "abcdefgh", 4, false, KEY_ENTER, 0},
  FieldCase{"ShiftTabNotBelowOne", 20, 21, "", 1, "abc", false, Keys({KEY_SHIFT_TAB, KEY_ENTER}), "abc", 1, false, KEY_ENTER, 0},

  // Deletion and Ctrl-Y.
  FieldCase{"BackspaceRemovesBeforeCursor", 10, 11, "", 1, "abc", false, Keys({KEY_LEFT, KEY_BACKSPACE, KEY_ENTER}), "ac", 2, true, KEY_ENTER, 0},
  FieldCase{"BackspaceAtOneAlerts", 10, 11, "", 1, "ab", false, Keys({KEY_HOME, KEY_BACKSPACE, KEY_ENTER}), "ab", 1, false, KEY_ENTER, 1},
  FieldCase{"DeleteUnderCursor", 10, 11, "", 1, "abc", false, Keys({KEY_HOME, KEY_DELETE, KEY_ENTER}), "bc", 1, true, KEY_ENTER, 0},
  FieldCase{"DeleteAtEndDoesNothing", 10, 11, "", 1, "abc", false, Keys({KEY_DELETE, KEY_ENTER}), "abc", 4, false, KEY_ENTER, 0},
  FieldCase{"ClearEmpties", 10, 11, "", 1, "abc", false, Keys({KEY_CLEAR, KEY_ENTER}), "", 1, true, KEY_ENTER, 0},
  FieldCase{"SameTextAgainIsUnchanged", 10, 11, "", 1, "abc", false, Keys({KEY_BACKSPACE, "c", KEY_ENTER}), "abc", 4, false, KEY_ENTER, 0},

  // Insert and overwrite storing.
  FieldCase{"InsertMovesRestRight", 10, 11, "", 1, "abc", false, Keys({KEY_HOME, "x", KEY_ENTER}), "xabc", 2, true, KEY_ENTER, 0},
  FieldCase{"OverwriteReplaces", 10, 11, "", 1, "abc", true, Keys({KEY_HOME, "x", KEY_ENTER}), "xbc", 2, true, KEY_ENTER, 0},
  FieldCase{"OverwriteAtEndAppends", 10, 11, "", 1, "abc", true, Keys({"d", KEY_ENTER}), "abcd", 5, true, KEY_ENTER, 0},

  // Accepted characters and their other-case form.
  FieldCase{"OtherCaseAcceptedKeepsCase", 10, 11, "ABC", 0, "", false, Keys({"adB", KEY_ENTER}), "aB", 3, true, KEY_ENTER, 1},
  FieldCase{"NoOtherCaseForNonLetters", 10, 11, kDigits, 0, "", false, Keys({"PQ@5", KEY_ENTER}), "5", 2, true, KEY_ENTER, 3},
  FieldCase{"NoOtherCaseOutsideAsciiLetters", 10, 11, "b", 0, "", false, Keys({"éB", KEY_ENTER}), "B", 2, true, KEY_ENTER, 1},
  FieldCase{"Cp437CharactersAreCharacters", 10, 11, "", 0, "", false, Keys({"½ü", KEY_ENTER}), "\xAB\x81", 3, true, KEY_ENTER, 0},
  FieldCase{"ControlKeysRefused", 10, 11, "", 0, "", false, Keys({1, KEY_UNKNOWN, KEY_PAGE_UP, "a", KEY_ENTER}), "a", 2, true, KEY_ENTER, 3},

  // The exit-key list.
  FieldCase{"UpDownF1RefusedWhenNotExitKeys", 10, 11, "", 0, "", false, Keys({KEY_UP, KEY_DOWN, KEY_F1, KEY_ENTER}), "", 1, false, KEY_ENTER, 3},
  FieldCase{"EscEnds", 10, 11, "", 0, "ab", false, Keys({"x", KEY_ESC}), "x", 2, true, KEY_ESC, 0},
  FieldCase{"EnterRefusedWhenNotExitKey", 10, 11, "", 0, "", false, Keys({KEY_ENTER, KEY_ESC}), "", 1, false, KEY_ESC, 1, ExitKeyList({KEY_ESC})},
  FieldCase{"TypedHIsNotUp", 10, 11, "", 0, "", false, Keys({"H", KEY_UP}), "H", 2, true, KEY_UP, 0, ExitKeyList({KEY_ENTER, KEY_UP})},
  FieldCase{"FirstOccurrenceAsScanByteWins", 10, 11, "", 0, "", false, Keys({"H", KEY_ENTER}), "H", 2, true, KEY_ENTER, 0, ExitKeyList({KEY_UP, 'H', KEY_ENTER})},
  FieldCase{"PlainEntryFirstEnds", 10, 11, "", 0, "ab", false, Keys({"H"}), "ab", 3, false, 'H', 0, ExitKeyList({'H', KEY_UP})},
  FieldCase{"FunctionKeyEnds", 10, 11, "", 3, "ab", false, Keys({"c", KEY_F10}), "abc", 4, true, KEY_F10, 0, ExitKeyList({KEY_ENTER, KEY_DOWN, KEY_UP, KEY_F4, KEY_F5, KEY_F2, KEY_F1, KEY_F3, KEY_F10, KEY_F6})},
  FieldCase{"ExitTabOnlyEnds", 10, 11, "", 1, "abc", false, Keys({KEY_HOME, KEY_TAB}), "abc", 1, false, KEY_TAB, 0, ExitKeyList({KEY_TAB})},
  FieldCase{"ExitBackspaceDeletesNothing", 10, 11, "", 1, "abc", false, Keys({KEY_BACKSPACE}), "abc", 4, false, KEY_BACKSPACE, 0, ExitKeyList({KEY_BACKSPACE})},
  FieldCase{"ExitCharacterNotStored", 10, 11, "", 0, "abc", false, Keys({"y"}), "abc", 4, false, 'y', 0, ExitKeyList({'y', 'n'})},

  // The cut at entry.
  FieldCase{"CutTextIsEntryText", 3, 4, "", 1, "abcdef", false, Keys({KEY_ENTER}), "abc", 3, false, KEY_ENTER, 0},
  FieldCase{"CutTextEditedBackIsUnchanged", 3, 4, "", 1, "abcdef", true, Keys({KEY_LEFT, KEY_RIGHT, "c", KEY_ENTER}), "abc", 3, false, KEY_ENTER, 0}
), [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------------------

TEST(FieldEditor, ExitKeyListFormat) {
  EXPECT_EQ(ExitKeyList({KEY_ENTER, KEY_ESC}), std::string("\x0d\x1b"));
  // A plain key takes one byte, an extended key a zero byte and then its scan code. The length 5
  // is needed because a string built from the bare literal would end at the first zero.
  EXPECT_EQ(ExitKeyList({KEY_F1, KEY_DOWN, KEY_ENTER}), std::string("\0\x3b\0\x50\x0d", 5));
  EXPECT_EQ(ExitKeyList({}), "");
}

TEST(FieldEditor, WindowDrawnWithAttributeAndNothingAround) {
  test::FieldBench bench;
  // Sentinels in columns 9 and 16, directly beside the window's columns 10 to 15, show any drawing
  // outside it.
  bench.screen.PutCell((kRow - 1) * 80 + kColumn - 2, '<', 0x07);
  bench.screen.PutCell((kRow - 1) * 80 + kColumn + 5, '>', 0x07);  // the cell after a 6-cell window
  bench.Type("ab").Press(KEY_ENTER);
  bench.Edit(Field(5, 6, FIELD_KEEP_TEXT), "xy");
  EXPECT_EQ(bench.Row(kRow), "        <xyab  >");
  // The two blank cells after "xyab" carry the field colour too: the whole window is painted, not
  // just the text.
  for (int col = kColumn; col < kColumn + 6; ++col) EXPECT_EQ(bench.screen.At(kRow, col).attribute, ATTR_FIELD) << col;
  EXPECT_EQ(bench.screen.At(kRow, kColumn - 1).attribute, 0x07);
  EXPECT_EQ(bench.screen.At(kRow, kColumn + 6).attribute, 0x07);
}

// The column is 10 + position - 1, so it runs from 10 to 13 while abc is typed. Enter does not
// move the cursor, and a single step leaves it shown even when it ends the edit.
TEST(FieldEditor, CursorFollowsTextPositionDuringEdit) {
  test::FieldBench bench;
  bench.colourDisplay = true;
  std::string text;
  FieldEditor field(bench.Around(), Field(10, 11, FIELD_KEEP_TEXT), text);
  std::vector<std::pair<int, int>> seen;  // (row, column) of the shown cursor after each step
  for (KeyCode key : Keys({KEY_NONE, "abc", KEY_HOME, KEY_RIGHT, KEY_ENTER})) {
    Step(field, key);
    EXPECT_TRUE(bench.screen.CursorShown()) << key;
    seen.emplace_back(bench.screen.Row(), bench.screen.Column());
  }
  const std::vector<std::pair<int, int>> expected = {{kRow, 10}, {kRow, 11}, {kRow, 12}, {kRow, 13},
                                                     {kRow, 10}, {kRow, 11}, {kRow, 11}};
  EXPECT_EQ(seen, expected);
}

// EditField hides the cursor on return, which plain steps do not. The place recorded is position
// 2, column 11.
TEST(FieldEditor, CursorHiddenAtReturnItsPlaceRemembered) {
  test::FieldBench bench;
  bench.Type("abc").Press({KEY_HOME, KEY_RIGHT, KEY_ENTER});
  bench.Edit(Field(10, 11, FIELD_KEEP_TEXT), "");
  EXPECT_FALSE(bench.screen.CursorShown());
  EXPECT_EQ(bench.input.cursor.row, kRow);
  EXPECT_EQ(bench.input.cursor.column, 11);
  EXPECT_EQ(bench.input.cursor.visible, 0);
}

// One display and mode with the scan lines its cursor should cover. Lines count from the top of
// the character cell, to 7 on a colour display and to 13 on a monochrome one.
struct ShapeCase {
  bool colour;
  bool overwrite;
  int first;
  int last;
};

class FieldCursorShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FieldCursorShape, UnderlineForInsertBlockForOverwrite) {
  const ShapeCase& sc = GetParam();
  const CursorShape shape = sc.overwrite ? CursorShape::Block : CursorShape::Underline;
  test::FieldBench bench;
  bench.colourDisplay = sc.colour;
  bench.input.overwriteMode = sc.overwrite;
  std::string text;
  FieldEditor field(bench.Around(), Field(5, 6, 0), text);
  // The shape is already set by the opening draw, before a key has been handled.
  Step(field, KEY_NONE);
  EXPECT_EQ(bench.input.cursor.firstScanLine, sc.first);
  EXPECT_EQ(bench.input.cursor.lastScanLine, sc.last);
  EXPECT_EQ(bench.screen.GetCursorShape(), shape);

  // Hiding at the end of an edit keeps the shape.
  bench.Press(KEY_ENTER);
  // A full edit on the same bench hides the cursor; only its visibility may change, not the scan
  // lines recorded for the next field.
  bench.Edit(Field(5, 6, 0), "");
  EXPECT_FALSE(bench.screen.CursorShown());
  EXPECT_EQ(bench.input.cursor.firstScanLine, sc.first);
  EXPECT_EQ(bench.input.cursor.lastScanLine, sc.last);
  EXPECT_EQ(bench.screen.GetCursorShape(), shape);
}

// The underline is the bottom two scan lines, 6 to 7 or 12 to 13; the block starts at 0.
INSTANTIATE_TEST_SUITE_P(Displays, FieldCursorShape,
                         ::testing::Values(ShapeCase{true, false, 6, 7}, ShapeCase{true, true, 0, 7},
                                           ShapeCase{false, false, 12, 13}, ShapeCase{false, true, 0, 13}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           // GoogleTest needs a distinct name for each case, and display plus mode
                           // gives one for each of these four.
                           return std::string(info.param.colour ? "Colour" : "Monochrome") +
                                  (info.param.overwrite ? "Overwrite" : "Insert");
                         });

TEST(FieldEditor, InsertTogglesShapeAtOnce) {
  test::FieldBench bench;
  bench.colourDisplay = true;
  std::string text;
  FieldEditor field(bench.Around(), Field(5, 6, 0), text);
  std::vector<CursorShape> shapes;
  // One shape is noted after each step: the opening draw, two toggles that cancel out, and Enter,
  // which leaves the shape alone.
  for (KeyCode key : {KEY_NONE, KEY_INSERT, KEY_INSERT, KEY_ENTER}) {
    Step(field, key);
    shapes.push_back(bench.screen.GetCursorShape());
  }
  using enum CursorShape;
  EXPECT_EQ(shapes, (std::vector<CursorShape>{Underline, Block, Underline, Underline}));
  EXPECT_FALSE(bench.input.overwriteMode);
}

// The mode is kept in the bench's input state and not in the editor, so a second editor on the
// same bench picks it up.
TEST(FieldEditor, OverwriteModeCarriesToNextField) {
  test::FieldBench bench;
  bench.colourDisplay = true;
  bench.Press({KEY_INSERT, KEY_ENTER});
  bench.Edit(Field(10, 11, FIELD_KEEP_TEXT), "abc");
  EXPECT_TRUE(bench.input.overwriteMode);

  std::string text = "def";
  FieldEditor next(bench.Around(), Field(10, 11, FIELD_KEEP_TEXT), text);
  Step(next, KEY_NONE);
  EXPECT_EQ(bench.screen.GetCursorShape(), CursorShape::Block) << "the next field opens with the block cursor";
  // The braced list needs a single element type, hence int{'x'}. Home puts the cursor on the d,
  // which x then replaces.
  for (KeyCode key : {KEY_HOME, int{'x'}, KEY_ENTER}) Step(next, key);
  EXPECT_EQ(text, "xef");
  EXPECT_TRUE(bench.input.overwriteMode);
}

TEST(FieldEditor, DisplayOnlyDrawsCutTextAndReadsNoKey) {
  // The flags do not count for a field that is only shown.
  FieldSpec spec = Field(3, 5, FIELD_KEEP_TEXT + FIELD_CURSOR_PAST_END, "", "");
  // Set after the flags on purpose, to show that it overrides both of them.
  spec.displayOnly = true;
  test::FieldBench bench;
  bench.Press('z');  // must stay unread
  const FieldAnswer out = bench.Edit(spec, "abcdef");
  EXPECT_EQ(out.text, "abc");
  EXPECT_FALSE(out.changed);
  // Enter is reported although no key was read, so a caller can treat the field as normally
  // finished.
  EXPECT_EQ(out.exitKey, KEY_ENTER);
  EXPECT_EQ(bench.keyboard.Remaining(), 1u);
  EXPECT_EQ(bench.Row(kRow), "         abc");
  // The fifth and last cell lies beyond the text but is still painted.
  EXPECT_EQ(bench.screen.At(kRow, kColumn + 4).attribute, ATTR_FIELD);
  EXPECT_EQ(bench.bell.rings, 0);
  EXPECT_FALSE(bench.screen.CursorShown());

  // The cursor goes to the end position, the past-end flag bit ignored, and
  // the first key fed ends it whatever the key.
  test::FieldBench stepped;
  std::string text = "abcdef";
  FieldEditor field(stepped.Around(), spec, text);
  // The past-end flag would have made this 4; for a shown field it stays at maxLength.
  EXPECT_EQ(field.LastPosition(), 3);
  EXPECT_EQ(field.Cursor(), 3);
  // The z is answered as Enter and neither stored nor alerted.
  EXPECT_EQ(Step(field, 'z'), KEY_ENTER);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(stepped.bell.rings, 0);
}

// Ten characters in a five-cell window: the cursor at 11 takes the last cell, so cells show
// positions 7 to 11. Each Backspace moves the cursor and the first shown position back together.
TEST(FieldEditor, BackspaceInScrolledWindowKeepsCursorPlace) {
  test::FieldBench bench;
  std::string text = "abcdefghij";
  FieldEditor field(bench.Around(), Field(20, 5, FIELD_KEEP_TEXT), text);
  std::vector<std::string> windows;
  std::vector<int> columns;
  std::vector<int> firstShown;
  for (KeyCode key : {KEY_NONE, KEY_BACKSPACE, KEY_BACKSPACE, KEY_ENTER}) {
    Step(field, key);
    windows.push_back(bench.Row(kRow));
    columns.push_back(bench.screen.Column());
    firstShown.push_back(field.FirstShown());
  }
  EXPECT_EQ(text, "abcdefgh");
  // The cursor at 11 stands in the window's last cell; each Backspace pulls the text back into view.
  EXPECT_EQ(windows, (std::vector<std::string>{"         ghij", "         fghi", "         efgh", "         efgh"}));
  // 10 + cursor - first shown: 10 + 11 - 7 = 14, then 10 + 10 - 6 = 14, and so on.
  EXPECT_EQ(columns, (std::vector<int>{14, 14, 14, 14}));
  EXPECT_EQ(firstShown, (std::vector<int>{7, 6, 5, 5}));
}

TEST(FieldEditor, NarrowWindowScrollsBothWays) {
  test::FieldBench bench;
  std::string text;
  FieldEditor field(bench.Around(), Field(10, 4, 0), text);
  std::vector<std::string> windows;
  // Entry 0 is the opening draw and entries 1 to 6 follow the letters a to f, so windows[6] is the
  // state just after the f.
  for (KeyCode key : Keys({KEY_NONE, "abcdef", KEY_HOME, KEY_ENTER})) {
    Step(field, key);
    windows.push_back(bench.Row(kRow));
  }
  // Home scrolls back to position 1, and Enter leaves the window there.
  EXPECT_EQ(windows.back(), "         abcd");
  EXPECT_EQ(windows[6], "         def") << "cursor at 7 in the last cell";
}

TEST(FieldEditor, UnchangedWindowIsNotRewritten) {
  // Index 332, column 13: the blank cell right after "abc", where a fourth character would go.
  const int probe = (kRow - 1) * 80 + (kColumn - 1) + 3;  // the fourth cell of the window
  test::FieldBench bench;
  std::string text = "abc";
  FieldEditor field(bench.Around(), Field(10, 11, FIELD_KEEP_TEXT), text);
  Step(field, KEY_NONE);
  // Written behind the editor's back, so it survives only as long as the editor does not redraw
  // this cell.
  bench.screen.PutCell(probe, '#', 0x07);  // marks the cell once drawn
  // These keys move the cursor or change its shape but leave both the text and the first shown
  // position as they are.
  for (KeyCode key : {KEY_LEFT, KEY_HOME, KEY_END, KEY_INSERT, KEY_ENTER}) Step(field, key);
  EXPECT_EQ(bench.Row(kRow), "         abc#") << "moving the cursor must not redraw the cells";

  // The counterpart: the d falls on the marked cell, so the mark must go.
  test::FieldBench bench2;
  std::string text2 = "abc";
  FieldEditor field2(bench2.Around(), Field(10, 11, FIELD_KEEP_TEXT), text2);
  Step(field2, KEY_NONE);
  bench2.screen.PutCell(probe, '#', 0x07);
  for (KeyCode key : {int{'d'}, KEY_ENTER}) Step(field2, key);
  EXPECT_EQ(bench2.Row(kRow), "         abcd") << "a changed text redraws the window";
}

TEST(FieldEditor, WaitsInsteadOfSpinningWhenNoKey) {
  test::FieldBench bench;
  bench.Type("ab");  // no exit key: after the script the field must block, not spin
  // The exception comes from asking for a key after the b, which shows that the edit had neither
  // ended nor looped on an empty keyboard.
  EXPECT_THROW(bench.Edit(Field(5, 6, 0), ""), test::ScriptExhausted);
  EXPECT_EQ(bench.Row(kRow), "         ab");
}

// The keys of a script, then a request to stop (SIGTERM) where the next key would come.
class StopAfterKeys : public Keyboard {
 public:
  explicit StopAfterKeys(std::vector<KeyCode> keys) : keys_(std::move(keys)) {}
  // Both ways of reading share one script, so the stop comes at the same place whichever one the
  // editor uses.
  KeyCode PollKey() override { return Next(); }
  KeyCode WaitKey() override { return Next(); }

 private:
  KeyCode Next() {
    // Thrown before the index moves, so a further read would throw again. With no keys at all, the
    // very first read throws.
    if (next_ == keys_.size()) throw TerminalStop(SIGTERM);
    return keys_[next_++];
  }
  std::vector<KeyCode> keys_;
  // Index of the next unread key; it stops at keys_.size().
  std::size_t next_ = 0;
};

// A stop ends an edit as a key would, the text as typed, for the screen
// that asked for it; any other screen's edit goes on unwinding with it.
TEST(FieldEditor, AStopEndsTheEditWithTheStopKeyOnlyWhenTheFieldAsksForIt) {
  test::FieldBench bench;
  // The second round stops before a key has arrived: the text must come back as given and count as
  // unchanged.
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "nothing typed");
    StopAfterKeys keys(typed ? Keys({"xy", KEY_LEFT, "z"}) : Keys({}));
    const FieldAnswer out =
        EditField(keys, bench.Around(), Field(9, 10, FIELD_KEEP_TEXT + FIELD_STOP_ENDS_EDIT), "ab");
    EXPECT_EQ(out.exitKey, KEY_STOP);
    // The signal number travels with the answer, so the screen that asked still knows which stop
    // it was.
    EXPECT_EQ(out.stopSignal, SIGTERM);
    // The xy makes "abxy" with the cursor at 5, Left goes to 4, and z is inserted there.
    EXPECT_EQ(out.text, typed ? "abxzy" : "ab");
    EXPECT_EQ(out.changed, typed);
  }
  StopAfterKeys keys(Keys({"xy"}));
  // Without the flag the stop passes through EditField, and no answer is returned.
  EXPECT_THROW(EditField(keys, bench.Around(), Field(9, 10, FIELD_KEEP_TEXT), "ab"), TerminalStop);
}

// Trailing spaces are part of the answer: trimming them would shorten the text and make an
// untouched field look changed.
TEST(FieldEditor, TextOfSpacesKeptAtReturn) {
  test::FieldBench bench;
  bench.Press(KEY_ENTER);
  const FieldAnswer out = bench.Edit(Field(6, 7, FIELD_KEEP_TEXT + FIELD_CURSOR_PAST_END), "ab  ");
  EXPECT_EQ(out.text, "ab  ");
  EXPECT_FALSE(out.changed);
}

// The warning decides whether storing at the last position alerts. A field that starts full has it
// on at once; one that fills up while typing takes its last character silently.
TEST(FieldEditor, EndWarnedFollowsTheRule) {
  // Full field without past-end: warned at entry, so the first store there already alerts.
  test::FieldBench bench;
  std::string full = "abc";
  FieldEditor field(bench.Around(), Field(3, 4, FIELD_KEEP_TEXT), full);
  Step(field, KEY_NONE);
  EXPECT_TRUE(field.EndWarned());
  // The opening draw does not use up the first-key rule, though the cursor is already placed.
  EXPECT_TRUE(field.FirstKey());
  EXPECT_EQ(Step(field, KEY_ENTER), KEY_ENTER);
  EXPECT_FALSE(field.FirstKey()) << "the exit key counts as handled";

  // With room before the last position the warning is off before the first key.
  test::FieldBench bench2;
  // Two characters in a field of 4 put the cursor at 3, one short of the last position.
  std::string roomy = "ab";
  FieldEditor field2(bench2.Around(), Field(4, 5, FIELD_KEEP_TEXT), roomy);
  Step(field2, KEY_NONE);
  EXPECT_FALSE(field2.EndWarned());
}

}  // namespace
}  // namespace kwz
