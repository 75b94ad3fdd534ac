// Random key streams over random field set-ups: after every key the field's
// rules hold and the drawn window shows exactly the text from firstShown on.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "input/field_editor.h"
#include "input/field_keys.h"

namespace kwz {
namespace {

// Holds the random choices of one run in plain form, so the same values can build the FieldSpec,
// prepare both benches and be printed on failure.
struct FieldSetUp {
  int maxLength, width, row, column, attribute, flags;
  bool displayOnly;
  std::string allowed, text;
  bool overwrite, colour;
};

// Puts the set-up and the key codes into one line. It is built before the first key is fed, so a
// failing check can name the whole script that led to it.
std::string Describe(const FieldSetUp& s, const std::vector<KeyCode>& keys) {
  std::ostringstream out;
  out << "maxLength " << s.maxLength << " width " << s.width << " row " << s.row << " column " << s.column
      << " flags " << s.flags << " displayOnly " << s.displayOnly << " allowed '" << s.allowed << "' text '" << s.text << "' overwrite "
      << s.overwrite << " colour " << s.colour << " keys";
  for (KeyCode k : keys) out << ' ' << k;
  return out.str();
}

// Feeds each random script to a FieldEditor one key at a time and checks its rules after every
// step, then runs the same script through EditField and compares the outcomes.
TEST(FieldEditorProperty, InvariantsHoldAfterEveryKey) {
  const std::vector<KeyCode> pool = {
      KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END,   KEY_TAB, KEY_SHIFT_TAB, KEY_BACKSPACE, KEY_DELETE, KEY_INSERT,
      KEY_CLEAR, KEY_UP,   KEY_F5,  KEY_ESC,   1,       'a',           'b',           'A',        'B',
      'z',      ' ',       '1',     '9',       130 /* CP437 e-acute */, 200, KEY_NONE};
  const std::string textChars = "ab AB1 z";
  const std::vector<std::string> allowedChoices = {"", "", "AB1 ", "ab", "0123456789"};
  // A value listed twice is drawn twice as often, so 3 comes up in two runs of five.
  const std::vector<int> flagChoices = {0, 1, 2, 3, 3};
  // Neither exit key is in the pool above, so an editable field can end only at the key appended
  // last.
  const std::string exitKeys = ExitKeyList({KEY_ENTER, KEY_F1});

  // The fixed seed and the plain remainder in pick give the same cases on each platform; the
  // standard distributions may differ between libraries.
  std::mt19937 rng(20240611u);
  // Gives 0 to n - 1, so n must be at least 1.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };

  for (int run = 0; run < 400; ++run) {
    FieldSetUp s;
    s.maxLength = 1 + pick(12);
    s.width = 1 + pick(15);
    s.row = 1 + pick(25);
    // Keeps the window on an 80-column screen: width 15 allows columns 1 to 66, and 66 + 14 is 80.
    s.column = 1 + pick(81 - s.width);
    s.attribute = pick(256);
    s.flags = flagChoices[static_cast<std::size_t>(pick(static_cast<int>(flagChoices.size())))];
    s.displayOnly = pick(6) == 0;
    s.allowed = allowedChoices[static_cast<std::size_t>(pick(static_cast<int>(allowedChoices.size())))];
    // Up to 15 characters against a maxLength of at most 12, so some texts must be cut at entry.
    const int textLength = pick(16);
    for (int i = 0; i < textLength; ++i) s.text += textChars[static_cast<std::size_t>(pick(8))];
    s.overwrite = pick(2) == 1;
    s.colour = pick(2) == 1;

    std::vector<KeyCode> keys;
    const int count = pick(40);
    for (int i = 0; i < count; ++i) keys.push_back(pool[static_cast<std::size_t>(pick(static_cast<int>(pool.size())))]);
    keys.push_back(pick(4) == 0 ? KEY_F1 : KEY_ENTER);
    const std::string where = Describe(s, keys);

    const FieldSpec spec{.row = s.row,
                         .column = s.column,
                         .width = s.width,
                         .maxLength = s.maxLength,
                         .allowed = s.allowed,
                         .exitKeys = exitKeys,
                         .fieldAttribute = s.attribute,
                         .flags = s.flags,
                         .displayOnly = s.displayOnly};
    // Changes are judged against the text after the cut, not against the longer text passed in.
    const std::string entry = s.text.substr(0, static_cast<std::size_t>(s.maxLength));
    // The flag adds one position behind a full text, so maxLength 3 gives 4. A display-only field
    // ignores it.
    const int expectedLast =
        !s.displayOnly && (s.flags & FIELD_CURSOR_PAST_END) ? s.maxLength + 1 : s.maxLength;

    test::FieldBench bench;
    bench.colourDisplay = s.colour;
    bench.input.overwriteMode = s.overwrite;
    std::string text = s.text;
    FieldEditor field(bench.Around(), spec, text);
    ASSERT_EQ(text, entry) << where;
    KeyCode end = FieldEditor::kGoOn;
    std::size_t fed = 0;
    while (end == FieldEditor::kGoOn && fed < keys.size()) {
      end = test::Step(field, keys[fed++]);
      const int length = static_cast<int>(text.size());
      // The editor works in the caller's string and not in a copy, so text has to outlive field.
      ASSERT_EQ(&field.Text(), &text) << where;
      ASSERT_GE(field.Cursor(), 1) << where;
      ASSERT_LE(field.Cursor(), field.LastPosition()) << where;
      ASSERT_LE(field.Cursor(), length + 1) << where;
      ASSERT_LE(length, s.maxLength) << where;
      ASSERT_GE(field.FirstShown(), 1) << where;
      ASSERT_GE(field.Cursor() - field.FirstShown(), 0) << where;
      // With the check before it, this keeps the cursor inside the window, at an offset from 0 to
      // width - 1.
      ASSERT_LT(field.Cursor() - field.FirstShown(), s.width) << where;
      ASSERT_EQ(field.LastPosition(), expectedLast) << where;
      ASSERT_EQ(field.Changed(), text != entry) << where;

      // The window shows the text from firstShown on, filled up with blanks.
      std::string window = static_cast<std::size_t>(field.FirstShown() - 1) < text.size()
                               ? text.substr(static_cast<std::size_t>(field.FirstShown() - 1),
                                             static_cast<std::size_t>(s.width))
                               : std::string();
      // In a one-cell window with the cursor behind the text, FirstShown is length + 1. Nothing is
      // left to show then, and the window is blanks alone.
      window.resize(static_cast<std::size_t>(s.width), ' ');
      for (int k = 0; k < s.width; ++k) {
        const Cell& cell = bench.screen.At(s.row, s.column + k);
        // Where char is signed, codes such as 200 are negative, so the cast is needed before
        // comparing with the cell's byte.
        ASSERT_EQ(cell.character, static_cast<std::uint8_t>(window[static_cast<std::size_t>(k)]))
            << where << " cell " << k;
        ASSERT_EQ(cell.attribute, s.attribute) << where << " cell " << k;
      }

      ASSERT_TRUE(bench.screen.CursorShown()) << where;
      ASSERT_EQ(bench.screen.Row(), s.row) << where;
      // For a field at column 10 with the cursor at 7 and FirstShown 4, the screen column is 13.
      ASSERT_EQ(bench.screen.Column(), s.column + field.Cursor() - field.FirstShown()) << where;
      const int last = s.colour ? 7 : 13;
      ASSERT_EQ(bench.input.cursor.firstScanLine, bench.input.overwriteMode ? 0 : last - 1) << where;
      ASSERT_EQ(bench.input.cursor.lastScanLine, last) << where;
      ASSERT_EQ(bench.screen.GetCursorShape(),
                bench.input.overwriteMode ? CursorShape::Block : CursorShape::Underline)
          << where;
    }
    if (s.displayOnly) {
      // Whatever key comes first ends a display-only field, and it is reported as Enter.
      EXPECT_EQ(fed, 1u) << where;
      EXPECT_EQ(end, KEY_ENTER) << where;
      EXPECT_EQ(text, entry) << where;
    } else {
      EXPECT_EQ(fed, keys.size()) << where;
      EXPECT_EQ(end, keys.back()) << where;
    }

    // EditField over the same keys ends the same way and leaves the same screen.
    test::FieldBench loop;
    // The second bench must start from the same display and mode, or the screens and final modes
    // could not be compared.
    loop.colourDisplay = s.colour;
    loop.input.overwriteMode = s.overwrite;
    for (KeyCode k : keys) loop.Press(k);
    const FieldAnswer answer = loop.Edit(spec, s.text);
    EXPECT_EQ(answer.text, text) << where;
    EXPECT_EQ(answer.changed, field.Changed()) << where;
    EXPECT_EQ(answer.exitKey, end) << where;
    EXPECT_EQ(loop.bell.rings, bench.bell.rings) << where;
    EXPECT_EQ(loop.screen.Cells(), bench.screen.Cells()) << where;
    EXPECT_EQ(loop.input.overwriteMode, bench.input.overwriteMode) << where;
    EXPECT_FALSE(loop.screen.CursorShown()) << where;
    // EditField returns from a display-only field without reading, whereas the stepped editor
    // above had to be fed one key.
    EXPECT_EQ(loop.keyboard.Taken(), s.displayOnly ? 0u : keys.size()) << where;
    // Stops at the first failing run, since the EXPECT checks alone would let the remaining runs
    // go on.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace kwz
