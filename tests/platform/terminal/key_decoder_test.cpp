// What the terminal delivers, fed to the decoder, and the PC key codes that
// come out of it.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/terminal/terminal_curses.h"

namespace kwz {
namespace {

// One input: a character (OK from wget_wch), a curses key code
// (KEY_CODE_YES), or the escape delay passing with nothing more.
struct Ch {
  char32_t value;
};
struct Code {
  int value;
};
struct Delay {};
using Input = std::variant<Ch, Code, Delay>;

std::vector<KeyCode> Decode(const std::vector<Input>& inputs) {
  KeyDecoder decoder;
  std::vector<KeyCode> keys;
  for (const Input& in : inputs) {
    if (auto* c = std::get_if<Ch>(&in)) decoder.FeedCharacter(c->value);
    if (auto* k = std::get_if<Code>(&in)) decoder.FeedKeyCode(k->value);
    if (std::holds_alternative<Delay>(in)) decoder.Timeout();
    while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  }
  EXPECT_FALSE(decoder.NeedsMore()) << "every case ends with its input complete";
  return keys;
}

std::vector<Input> Text(std::u32string_view text) {
  std::vector<Input> out;
  for (char32_t c : text) out.push_back(Ch{c});
  return out;
}

struct Case {
  const char* name;
  std::vector<Input> input;
  std::vector<KeyCode> keys;
};

TEST(KeyDecoder, InputSequencesBecomePcKeyCodes) {
  const Case cases[] = {
      {"plain letters", Text(U"aZ"), {'a', 'Z'}},
      {"digits and punctuation", Text(U"7,\""), {'7', ',', '"'}},
      {"Esc alone, after the delay", {Ch{27}, Delay{}}, {KEY_ESC}},
      {"Esc twice", {Ch{27}, Ch{27}, Delay{}}, {KEY_ESC, KEY_ESC}},
      {"Alt-H (Esc h)", {Ch{27}, Ch{'h'}}, {KEY_ALT_H}},
      {"Alt-H with shift (Esc H)", {Ch{27}, Ch{'H'}}, {KEY_ALT_H}},
      {"Alt-A and Alt-Z", {Ch{27}, Ch{'a'}, Ch{27}, Ch{'z'}}, {Extended(30), Extended(44)}},
      {"Alt-letter then a letter", {Ch{27}, Ch{'x'}, Ch{'q'}}, {Extended(45), 'q'}},
      {"Esc then a digit: one unknown key", {Ch{27}, Ch{'1'}}, {KEY_UNKNOWN}},
      {"unknown CSI sequence, swallowed whole", Text(U"\x1b[99~q"), {KEY_UNKNOWN, 'q'}},
      {"CSI with parameters and intermediates", Text(U"\x1b[1;5 q"), {KEY_UNKNOWN}},
      {"unknown SS3 sequence", Text(U"\x1bOzq"), {KEY_UNKNOWN, 'q'}},
      {"CSI cut short by the delay", {Ch{27}, Ch{'['}, Ch{'2'}, Delay{}, Ch{'q'}}, {KEY_UNKNOWN, 'q'}},
      {"CSI broken by Enter", {Ch{27}, Ch{'['}, Ch{'2'}, Ch{13}}, {KEY_UNKNOWN, KEY_ENTER}},
      {"CSI broken by an ellipsis: the sequence, then three dots", {Ch{27}, Ch{'['}, Ch{0x2026}},
       {KEY_UNKNOWN, '.', '.', '.'}},
      {"CSI broken by a character CP437 lacks", {Ch{27}, Ch{'['}, Ch{U'€'}}, {KEY_UNKNOWN, UnstorableKey(U'€')}},
      {"Esc O alone is Alt-O", {Ch{27}, Ch{'O'}, Delay{}}, {AltLetter('O')}},
      {"Esc then a function key", {Ch{27}, Code{KEY_F(1)}}, {KEY_UNKNOWN}},
      {"Backspace as KEY_BACKSPACE", {Code{curses_key::kBackspace}}, {KEY_BACKSPACE}},
      {"Backspace as DEL", {Ch{127}}, {KEY_BACKSPACE}},
      {"Backspace as Ctrl-H", {Ch{8}}, {KEY_BACKSPACE}},
      {"Enter as CR", {Ch{13}}, {KEY_ENTER}},
      {"Enter as LF", {Ch{10}}, {KEY_ENTER}},
      {"Enter as KEY_ENTER", {Code{curses_key::kEnter}}, {KEY_ENTER}},
      {"Tab", {Ch{9}}, {KEY_TAB}},
      {"Ctrl-Y clears a field", {Ch{25}}, {KEY_CLEAR}},
      {"Ctrl-Space has no PC character", {Ch{0}}, {KEY_UNKNOWN}},
      {"F1, F5, F10", {Code{KEY_F(1)}, Code{KEY_F(5)}, Code{KEY_F(10)}}, {KEY_F1, KEY_F5, KEY_F10}},
      {"F11, F12", {Code{KEY_F(11)}, Code{KEY_F(12)}}, {Extended(133), Extended(134)}},
      {"Shift-F1 (F13)", {Code{KEY_F(13)}}, {Extended(84)}},
      {"arrows",
       {Code{curses_key::kUp}, Code{curses_key::kDown}, Code{curses_key::kLeft}, Code{curses_key::kRight}},
       {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}},
      {"Home and End", {Code{curses_key::kHome}, Code{curses_key::kEnd}}, {KEY_HOME, KEY_END}},
      {"keypad Home and End", {Code{KEY_A1}, Code{KEY_C1}}, {KEY_HOME, KEY_END}},
      {"Insert and Delete", {Code{KEY_IC}, Code{KEY_DC}}, {KEY_INSERT, KEY_DELETE}},
      {"Page Up and Down", {Code{KEY_PPAGE}, Code{KEY_NPAGE}}, {KEY_PAGE_UP, KEY_PAGE_DOWN}},
      {"Shift-Tab", {Code{KEY_BTAB}}, {KEY_SHIFT_TAB}},
      {"a key curses names but the PC lacks", {Code{KEY_MOUSE}}, {KEY_UNKNOWN}},
      {"an extended curses key (Ctrl-Up)", {Code{KEY_MAX + 20}}, {KEY_UNKNOWN}},
      {"UTF-8 letters CP437 has", Text(U"éÄß"), {130, 142, 225}},
      {"a CP437 box glyph", Text(U"═"), {205}},
      {"characters CP437 lacks say which they are", Text(U"€ł"), {UnstorableKey(U'€'), UnstorableKey(U'ł')}},
      {"typographic quotes, dashes and the ellipsis as their look-alikes", Text(U"‘a’ “b” –—−…"),
       {'\'', 'a', '\'', ' ', '"', 'b', '"', ' ', '-', '-', '-', '.', '.', '.'}},
      {"non-breaking space: CP437 255 reads as no key and is dropped", Text(U"a\u00A0b\u00A0"), {'a', 'b'}},
      // CP437 shows glyphs for the control codes, but typing one is typing
      // text: the arrow that CP437 shows for 25 must not clear the field as
      // Ctrl-Y does, nor the note of 13 end it as Enter does.
      {"glyphs of control codes are no control keys", Text(U"↓♪←◘○§¶☺"),
       {KEY_UNKNOWN, KEY_UNKNOWN, KEY_UNKNOWN, KEY_UNKNOWN, KEY_UNKNOWN, KEY_UNKNOWN, KEY_UNKNOWN,
        KEY_UNKNOWN}},
      {"the house glyph is the character 127", Text(U"⌂"), {127}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.input), c.keys) << c.name;
}

// Keys whose sequences the terminal description does not name (TERM=vt100
// has no F5 to F10) arrive as characters, as the terminals send them.
TEST(KeyDecoder, SequencesOfXtermTheVt220AndTheLinuxConsoleBecomeTheirKeys) {
  const std::pair<std::u32string_view, KeyCode> sequences[] = {
      // xterm and the VT220: the four PF keys, and the rest numbered.
      {U"\x1bOP", KEY_F1}, {U"\x1bOQ", KEY_F2}, {U"\x1bOR", KEY_F3}, {U"\x1bOS", KEY_F4},
      {U"\x1b[15~", KEY_F5}, {U"\x1b[17~", KEY_F6}, {U"\x1b[18~", KEY_F7}, {U"\x1b[19~", KEY_F8},
      {U"\x1b[20~", KEY_F9}, {U"\x1b[21~", KEY_F10}, {U"\x1b[23~", Extended(133)}, {U"\x1b[24~", Extended(134)},
      {U"\x1b[11~", KEY_F1}, {U"\x1b[14~", KEY_F4},
      // xterm's F1 to F4 and editing keys in CSI form.
      {U"\x1b[P", KEY_F1}, {U"\x1b[S", KEY_F4}, {U"\x1b[H", KEY_HOME}, {U"\x1b[F", KEY_END},
      {U"\x1bOH", KEY_HOME}, {U"\x1bOF", KEY_END},
      // The VT220's editing keypad, which the Linux console sends too.
      {U"\x1b[1~", KEY_HOME}, {U"\x1b[2~", KEY_INSERT}, {U"\x1b[3~", KEY_DELETE}, {U"\x1b[4~", KEY_END},
      {U"\x1b[5~", KEY_PAGE_UP}, {U"\x1b[6~", KEY_PAGE_DOWN}, {U"\x1b[7~", KEY_HOME}, {U"\x1b[8~", KEY_END},
      // The Linux console's F1 to F5.
      {U"\x1b[[A", KEY_F1}, {U"\x1b[[B", KEY_F2}, {U"\x1b[[C", KEY_F3}, {U"\x1b[[D", KEY_F4},
      {U"\x1b[[E", KEY_F5},
      // Cursor keys in both of their forms.
      {U"\x1b[A", KEY_UP}, {U"\x1b[B", KEY_DOWN}, {U"\x1b[C", KEY_RIGHT}, {U"\x1b[D", KEY_LEFT},
      {U"\x1bOA", KEY_UP}, {U"\x1bOD", KEY_LEFT}, {U"\x1b[Z", KEY_SHIFT_TAB},
      // Shift with F1 to F10 is the PC's shifted key; other modifiers have no PC form here.
      {U"\x1b[1;2P", Extended(84)}, {U"\x1b[15;2~", Extended(88)}, {U"\x1b[21;2~", Extended(93)},
      {U"\x1b[15;1~", KEY_F5}, {U"\x1b[15;5~", KEY_UNKNOWN}, {U"\x1b[1;5A", KEY_UNKNOWN},
      {U"\x1b[3;2~", KEY_UNKNOWN},
      // Numbers no key has, and parameters in the wrong place.
      {U"\x1b[16~", KEY_UNKNOWN}, {U"\x1b[22~", KEY_UNKNOWN}, {U"\x1b[0~", KEY_UNKNOWN}, {U"\x1b[~", KEY_UNKNOWN},
      {U"\x1b[2A", KEY_UNKNOWN}, {U"\x1b[1;2;3~", KEY_UNKNOWN}, {U"\x1b[1234~", KEY_UNKNOWN},
      {U"\x1b[[F", KEY_UNKNOWN}, {U"\x1b[0000000000000000015~", KEY_UNKNOWN},
  };
  for (const auto& [sequence, key] : sequences) {
    std::vector<Input> input = Text(sequence);
    input.push_back(Ch{'q'});  // the next key starts afresh
    std::string shown;
    for (char32_t c : sequence) shown += c == 27 ? std::string("Esc") : std::string(1, static_cast<char>(c));
    EXPECT_EQ(Decode(input), (std::vector<KeyCode>{key, 'q'})) << shown;
  }
  // A Linux F-key sequence cut short by the delay is one key nobody accepts.
  EXPECT_EQ(Decode({Ch{27}, Ch{'['}, Ch{'['}, Delay{}, Ch{'q'}}), (std::vector<KeyCode>{KEY_UNKNOWN, 'q'}));
  // A parameter left over from a broken sequence does not reach the next one.
  EXPECT_EQ(Decode({Ch{27}, Ch{'['}, Ch{'1'}, Ch{'5'}, Delay{}, Ch{27}, Ch{'['}, Ch{'~'}}),
            (std::vector<KeyCode>{KEY_UNKNOWN, KEY_UNKNOWN}));
}

TEST(KeyDecoder, AsksForMoreOnlyWhileAnEscapeIsOpen) {
  KeyDecoder decoder;
  EXPECT_FALSE(decoder.NeedsMore());
  decoder.FeedCharacter(27);
  EXPECT_TRUE(decoder.NeedsMore());
  EXPECT_FALSE(decoder.HasKey());
  decoder.FeedCharacter('[');
  EXPECT_TRUE(decoder.NeedsMore());
  decoder.FeedCharacter('5');
  EXPECT_TRUE(decoder.NeedsMore());
  decoder.FeedCharacter('~');
  EXPECT_FALSE(decoder.NeedsMore());
  EXPECT_EQ(decoder.TakeKey(), KEY_PAGE_UP);
  EXPECT_EQ(decoder.TakeKey(), KEY_NONE) << "nothing more was decoded";
  decoder.Timeout();  // a delay with nothing open decodes nothing
  EXPECT_FALSE(decoder.HasKey());
}

}  // namespace
}  // namespace kwz
