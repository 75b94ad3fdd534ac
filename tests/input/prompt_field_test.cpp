/*
 * Runs an input field with a prompt in front of it against a scripted keyboard and an in-memory
 * screen, then checks the answer, the drawn row and the colour of single cells. Ask and Show turn
 * a few arguments into a FieldSpec and hand it to PromptField; what persists between calls is held
 * in the FieldBench, so two calls on one bench share screen, keys, bell count and cursor memory.
 * Keys are queued before the call, since the field takes them from the script while it runs. The
 * last test goes through the overload that takes a Context and a help topic.
 */
#include "input/prompt_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/field_keys.h"
#include "kernel/help_keyboard.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

// The row and column name the place where the prompt begins, not the field: PromptField puts the
// field right after the prompt. A 16-character prompt at column 20 fills columns 20 to 35 and the
// field starts at 36.
FieldAnswer Ask(test::FieldBench& bench, int maxLength, int width, std::string allowed, int row, int column,
                std::string exitKeys, int flags, std::string_view prompt, std::string text = "") {
  const FieldSpec field{.row = row,
                        .column = column,
                        .width = width,
                        .maxLength = maxLength,
                        .allowed = std::move(allowed),
                        .exitKeys = std::move(exitKeys),
                        .flags = flags};
  return PromptField(bench.keyboard, bench.Around(), field, prompt, std::move(text));
}

// A field that is only shown, with the flags the question editor gives its fields.
FieldAnswer Show(test::FieldBench& bench, int maxLength, int width, int row, int column, std::string_view prompt,
                 std::string text) {
  // No exit keys are given, because a field that is only shown ends without reading a key.
  const FieldSpec field{.row = row,
                        .column = column,
                        .width = width,
                        .maxLength = maxLength,
                        .flags = FIELD_KEEP_TEXT + FIELD_CURSOR_PAST_END,
                        .displayOnly = true};
  return PromptField(bench.keyboard, bench.Around(), field, prompt, std::move(text));
}

// The whole width of the field is coloured, not just the cells typed into: width 4 colours columns
// 36 to 39 although "12" fills two of them. Columns 19 and 40 keep 0x07, which pins both edges.
TEST(PromptField, PromptAndFieldInTheirColours) {
  test::FieldBench bench;
  bench.screen.Locate(24, 3);
  bench.Type("12").Press(KEY_ENTER);
  const FieldAnswer a = Ask(bench, 3, 4, "0123456789", 2, 20, ExitKeyList({KEY_ENTER}), FIELD_KEEP_TEXT, "Enter record #: ");
  EXPECT_EQ(a.text, "12");
  EXPECT_TRUE(a.changed);
  EXPECT_EQ(a.exitKey, KEY_ENTER);
  EXPECT_EQ(bench.Row(2), std::string(19, ' ') + "Enter record #: 12");
  for (int col = 20; col <= 35; ++col) EXPECT_EQ(bench.screen.At(2, col).attribute, ATTR_PROMPT) << col;
  for (int col = 36; col <= 39; ++col) EXPECT_EQ(bench.screen.At(2, col).attribute, ATTR_FIELD) << col;
  EXPECT_EQ(bench.screen.At(2, 19).attribute, 0x07);
  EXPECT_EQ(bench.screen.At(2, 40).attribute, 0x07);
  EXPECT_FALSE(bench.screen.CursorShown());
}

// The text is cut to maxLength, 75 characters to 70, and this does not count as a change. The
// prompt takes columns 1 to 8 and the field, 71 wide, columns 9 to 79, so column 80 keeps its
// colour. The exit key is reported as Enter although none was pressed, and the queued 'x' is still
// there afterwards.
TEST(PromptField, DisplayOnlyDrawsPromptToo) {
  test::FieldBench bench;
  bench.Press('x');  // never read
  const std::string field(75, 'q');
  const FieldAnswer a = Show(bench, 70, 71, 4, 1, "Q.Pt 1: ", field);
  EXPECT_EQ(a.text, std::string(70, 'q'));
  EXPECT_FALSE(a.changed);
  EXPECT_EQ(a.exitKey, KEY_ENTER);
  EXPECT_EQ(bench.Row(4), "Q.Pt 1: " + std::string(70, 'q'));
  EXPECT_EQ(bench.screen.At(4, 8).attribute, ATTR_PROMPT);
  EXPECT_EQ(bench.screen.At(4, 9).attribute, ATTR_FIELD);
  EXPECT_EQ(bench.screen.At(4, 79).attribute, ATTR_FIELD);
  EXPECT_EQ(bench.screen.At(4, 80).attribute, 0x07);
  EXPECT_EQ(bench.keyboard.Remaining(), 1u);
}

// The fixed words of the prompt are 28 and 24 characters long, so from column 1 the field starts
// at 53 plus the digits of the booklet number: 54 for "7", 55 for "12".
TEST(PromptField, LongerPromptMovesFieldRight) {
  for (const std::string booklet : {"7", "12"}) {
    test::FieldBench bench;
    bench.Press(KEY_ENTER);
    const std::string prompt = "How many tests of booklet # " + booklet + " do you have to check ? ";
    Ask(bench, 2, 3, "1234567890", 14, 1, ExitKeyList({KEY_ENTER, KEY_ESC}), FIELD_KEEP_TEXT, prompt);
    const int fieldColumn = 53 + static_cast<int>(booklet.size());
    // The cursor stood in the field's first cell; hidden now, its place is remembered.
    EXPECT_EQ(bench.input.cursor.column, fieldColumn) << booklet;
    EXPECT_EQ(bench.screen.At(14, fieldColumn - 1).attribute, ATTR_PROMPT) << booklet;
    EXPECT_EQ(bench.screen.At(14, fieldColumn).attribute, ATTR_FIELD) << booklet;
    EXPECT_EQ(bench.screen.At(14, fieldColumn + 2).attribute, ATTR_FIELD) << booklet;
    EXPECT_EQ(bench.screen.At(14, fieldColumn + 3).attribute, 0x07) << booklet;
  }
}

// Five keys ring the bell: 'a', '.', F5, Up and Down. The refused keys leave the text alone, so
// the 2 typed after them still lands behind the 1.
TEST(PromptField, RecordNumberRefusesLettersAndEditorKeys) {
  test::FieldBench bench;
  bench.Type("a1.").Press({KEY_F5, KEY_UP, KEY_DOWN}).Type("2").Press(KEY_ENTER);
  const FieldAnswer a = Ask(bench, 3, 4, "0123456789", 2, 20, ExitKeyList({KEY_ENTER}), FIELD_KEEP_TEXT, "Enter record #: ");
  EXPECT_EQ(a.text, "12");
  EXPECT_EQ(a.exitKey, KEY_ENTER);
  EXPECT_EQ(bench.bell.rings, 5);
}

// The typed text comes back even when Esc ends the field, so a caller that wants to drop it has to
// look at exitKey.
TEST(PromptField, EscTellsItselfFromEnter) {
  test::FieldBench bench;
  bench.Type("3").Press(KEY_ESC);
  const FieldAnswer a = Ask(bench, 2, 3, "1234567890", 12, 1, ExitKeyList({KEY_ENTER, KEY_ESC}), FIELD_KEEP_TEXT,
                "What is the booklet # ? (ESC to return to MENU) ");
  EXPECT_EQ(a.exitKey, KEY_ESC);
  EXPECT_EQ(a.text, "3");
  EXPECT_EQ(bench.Row(12), "What is the booklet # ? (ESC to return to MENU) 3");
}

TEST(PromptField, PromptRepaintedOnEveryCall) {
  test::FieldBench bench;
  bench.Press(KEY_ENTER);
  Ask(bench, 12, 13, "", 13, 1, ExitKeyList({KEY_ENTER}), 3, "Answer: ", "T");
  // Something overwrites the prompt; the next call for the field paints it again.
  bench.screen.Locate(13, 1);
  // Eight characters, just as long as "Answer: ", so the prompt is covered and the field's own
  // cells are not.
  bench.screen.Write("########");
  bench.Press(KEY_ENTER);
  Ask(bench, 12, 13, "", 13, 1, ExitKeyList({KEY_ENTER}), 3, "Answer: ", "T");
  EXPECT_EQ(bench.Row(13), "Answer: T");
  EXPECT_EQ(bench.screen.At(13, 1).attribute, ATTR_PROMPT);
}

// The prompt takes columns 10 to 12 and the field 13 to 16. The 58 blanks expected after "P:" run
// from column 12 to 69: the prompt's last blank, the empty field and the untouched cells before
// "right" at column 70.
TEST(PromptField, PromptDoesNotMoveCursorOrTouchRestOfRow) {
  test::FieldBench bench;
  bench.screen.Locate(9, 1);
  bench.screen.Write("left");
  bench.screen.Locate(9, 70);
  bench.screen.Write("right");
  bench.Press(KEY_ENTER);
  Ask(bench, 3, 4, "", 9, 10, ExitKeyList({KEY_ENTER}), FIELD_KEEP_TEXT, "P: ");
  EXPECT_EQ(bench.Row(9), "left     P:" + std::string(58, ' ') + "right");
}

// With no prompt the field starts at the given column itself, here the last cell of the screen.
// The empty rows 1 to 24 show that nothing else was drawn.
TEST(PromptField, EmptyPromptDrawsNothing) {
  test::FieldBench bench;
  bench.Press(KEY_ENTER);
  Show(bench, 1, 1, 25, 80, "", "z");
  EXPECT_EQ(bench.Row(25), std::string(79, ' ') + "z");
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(bench.Row(row), "") << row;
}

// The field reads its keys under the question's help topic, and the topic
// before it is back once the field has ended.
TEST(PromptField, KeysReadUnderTheQuestionsHelpTopic) {
  // Stands between the help keyboard and the scripted one and notes the topic in force at the
  // moment of each read. Both ways of reading are overridden, so the test does not depend on
  // whether the field polls or waits.
  struct TopicWatch : Keyboard {
    explicit TopicWatch(Keyboard& k) : keys(k) {}
    KeyCode PollKey() override {
      seen.push_back(help->Topic());
      return keys.PollKey();
    }
    KeyCode WaitKey() override {
      seen.push_back(help->Topic());
      return keys.WaitKey();
    }
    Keyboard& keys;
    // Null until the Context exists: the Context is built on this keyboard, and the help it points
    // to is a member of that Context. It must be set before the first key is read.
    const HelpKeyboard* help = nullptr;
    std::vector<HelpTopic> seen;
  };
  test::TestRig rig;
  TopicWatch watch(rig.keyboard);
  Context c(Machine{rig.screen, watch, rig.bell, rig.clock, rig.printer, rig.files});
  watch.help = &c.help;
  // A topic other than the question's, so that both the switch and the return to the old one can
  // be seen.
  c.help.SetTopic(HelpTopic::MainMenu);
  rig.Type("7").Press(KEY_ENTER);
  const FieldSpec field{.row = 2, .column = 20, .width = 4, .maxLength = 3, .exitKeys = ExitKeyList({KEY_ENTER})};
  const FieldAnswer a = PromptField(c, HelpTopic::EditorGoTo, field, "Enter record #: ");
  EXPECT_EQ(a.text, "7");
  // Without this the loop below would pass if no key had gone through the watch.
  ASSERT_FALSE(watch.seen.empty());
  for (HelpTopic topic : watch.seen) EXPECT_EQ(topic, HelpTopic::EditorGoTo);
  EXPECT_EQ(c.help.Topic(), HelpTopic::MainMenu);
}

}  // namespace
}  // namespace kwz
