/*
 * Tests the main menu and the run-time error handler by playing scripted keys into a rig of test
 * devices, then looking at its screen, bell, files and keyboard. Where the script holds the key
 * that ends the call, the test sees the state after the return. Where it does not, ScriptExhausted
 * breaks the call off, and the screen can be examined as it stood while waiting for a key.
 */
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "app/error_handler.h"
#include "platform/files.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

// The bars stand in columns 15 and 65 with 49 columns between them. resize counts bytes, so `text`
// has to be ASCII, and anything past 45 characters would be cut.
std::string Framed(const std::string& text) {
  std::string inside = "    " + text;
  inside.resize(49, ' ');
  return std::string(14, ' ') + "║" + inside + "║";
}

// The line character takes several bytes in UTF-8, so it is appended 49 times instead of being
// given to the fill constructor, which repeats a single char.
std::string Edge(const char* left, const char* right) {
  std::string row = std::string(14, ' ') + left;
  for (int i = 0; i < 49; ++i) row += "═";
  return row + right;
}

// Row 23 is left to the callers, since it holds the closing message after a quit.
void ExpectMenu(const TestRig& rig) {
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(2), "");
  EXPECT_EQ(rig.Row(3), Edge("╔", "╗"));
  EXPECT_EQ(rig.Row(4), Framed(""));
  EXPECT_EQ(rig.Row(5), Framed("        KWIZOMATIC Version 1.0"));
  EXPECT_EQ(rig.Row(6), Framed(""));
  EXPECT_EQ(rig.Row(7), Framed(""));
  EXPECT_EQ(rig.Row(8), Framed("<I>nitialize a Test file."));
  EXPECT_EQ(rig.Row(9), Framed(""));
  EXPECT_EQ(rig.Row(10), Framed("<E>dit or add questions."));
  EXPECT_EQ(rig.Row(11), Framed(""));
  EXPECT_EQ(rig.Row(12), Framed("<P>rint (Test to an ASCII disk file)"));
  EXPECT_EQ(rig.Row(13), Framed("        (Teacher's answer key to LPT1)"));
  EXPECT_EQ(rig.Row(14), Framed("        (Student answer sheet to LPT1)."));
  EXPECT_EQ(rig.Row(15), Framed(""));
  EXPECT_EQ(rig.Row(16), Framed("<G>rade tests."));
  EXPECT_EQ(rig.Row(17), Framed(""));
  EXPECT_EQ(rig.Row(18), Framed("<Q>uit!"));
  EXPECT_EQ(rig.Row(19), Framed(""));
  EXPECT_EQ(rig.Row(20), Framed("Alt-H is your on line HELP hot key"));
  EXPECT_EQ(rig.Row(21), Framed(""));
  EXPECT_EQ(rig.Row(22), Edge("╚", "╝"));
  EXPECT_EQ(rig.Row(24), "");
}

TEST(MainMenu, DrawsTheFramedMenuAndQuits) {
  TestRig rig;
  // Lower case here and upper case in the next test: either one quits.
  rig.Type("q");
  RunProgram(rig.context);
  ExpectMenu(rig);
  EXPECT_EQ(rig.Row(23), "Program terminated...");
  EXPECT_EQ(rig.screen.At(23, 1).attribute, 3);
  EXPECT_EQ(rig.bell.rings, 0);
  EXPECT_EQ(rig.printer.Width(), 132);
}

TEST(MainMenu, ChoiceLettersAreHighlightedAndTheFrameIsRed) {
  TestRig rig;
  rig.Type("Q");
  RunProgram(rig.context);
  const Screen& s = rig.screen;
  // The rows of the five choices. The text starts in column 20, so "<" is at 20, the letter at 21
  // and ">" at 22; column 23 is back in the ordinary colour.
  for (int row : {8, 10, 12, 16, 18}) {
    EXPECT_EQ(s.At(row, 20).attribute, 14) << row;
    EXPECT_EQ(s.At(row, 22).attribute, 14) << row;
    EXPECT_EQ(s.At(row, 23).attribute, 3) << row;
  }
  EXPECT_EQ(s.At(13, 28).attribute, 3);
  EXPECT_EQ(s.At(20, 20).attribute, 14);
  // The help line has 34 characters from column 20 on, so 53 is its last: both ends are checked.
  EXPECT_EQ(s.At(20, 53).attribute, 14);
  EXPECT_EQ(s.At(5, 28).attribute, 3);
  EXPECT_EQ(s.At(3, 15).attribute, 4);
  EXPECT_EQ(s.At(22, 65).attribute, 4);
  EXPECT_EQ(s.At(12, 65).attribute, 4);
  EXPECT_EQ(s.Foreground(), 3);
  EXPECT_FALSE(s.CursorVisible());
}

TEST(MainMenu, EveryOtherKeyAlertsOnceAndLeavesTheScreenAlone) {
  TestRig rig;
  // None of these seven keys quits, so running out of script is the expected end and the menu is
  // still up.
  rig.Press({'x', KEY_UP, KEY_F1, AltLetter('X'), ' ', KEY_ENTER, KEY_ESC});
  try {
    RunProgram(rig.context);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.bell.rings, 7);
  ExpectMenu(rig);

  // Refused keys must not keep a later valid one from working.
  TestRig three;
  three.Press({'1', '2', '3'}).Type("q");
  RunProgram(three.context);
  EXPECT_EQ(three.bell.rings, 3);
  EXPECT_EQ(three.Row(23), "Program terminated...");
}

TEST(MainMenu, ActivitiesReturnToAFreshMenu) {
  TestRig rig;
  // Escape leaves the activity; the "q" can end the program only if the menu is reading keys
  // again.
  rig.Type("g").Press(KEY_ESC).Type("q");
  RunProgram(rig.context);
  ExpectMenu(rig);
  EXPECT_FALSE(rig.screen.CursorVisible());
}

TEST(ErrorHandler, ShowsTheFailureOnRow24UntilTheSpaceBar) {
  for (int number : {5, 27}) {
    TestRig rig;
    // Enter and "a" ring once each. The space bar ends the wait without a ring, hence two rings
    // and an empty row 24.
    rig.Press({KEY_ENTER, 'a', ' '});
    OnRunTimeError(rig.context, number);
    EXPECT_EQ(rig.bell.rings, 2);
    EXPECT_EQ(rig.Row(24), "");
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
  }
  // Seen before the space bar: the message in blinking yellow.
  TestRig rig;
  // With no key scripted the handler cannot return, so its message is still on the screen.
  try {
    OnRunTimeError(rig.context, 27);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.Row(24), "Handler caught run-time error 27 ...press SPACEBAR to resume!");
  EXPECT_EQ(rig.Row(24).size(), 61u);
  EXPECT_EQ(rig.screen.At(24, 1).attribute, 0x80 + 14);
  TestRig one;
  try {
    OnRunTimeError(one.context, 5);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(one.Row(24), "Handler caught run-time error 5 ...press SPACEBAR to resume!");
}

TEST(ErrorHandler, FileNotFoundIsPassedOverSilently) {
  TestRig rig;
  // The script is empty, so waiting for a key would throw: the handler has to return by itself.
  OnRunTimeError(rig.context, 53);
  EXPECT_EQ(rig.Row(24), "");
  EXPECT_EQ(rig.keyboard.Taken(), 0u);
}

TEST(ErrorHandler, AFailedActivityIsReportedItsFilesClosedAndTheMenuShown) {
  TestRig rig;
  // A bank name the file system refuses: the I choice fails opening the bank.
  rig.Type("i").Line("A*B");
  // The "x" makes the single ring expected below, and the space bar ends the report.
  rig.Press({'x', ' '});
  rig.Type("q");
  // Opened before the run, so that there is an open file for the program to close.
  rig.files.OpenRandom(3, "LEFT.OPN", 10);
  RunProgram(rig.context);
  EXPECT_EQ(rig.bell.rings, 1);
  ExpectMenu(rig);
  EXPECT_FALSE(rig.files.IsOpen(3));
}

// The first key read runs out of memory; the keys after it come from a script.
class OutOfMemoryOnce : public Keyboard {
 public:
  explicit OutOfMemoryOnce(Keyboard& script) : script_(script) {}
  KeyCode PollKey() override { return script_.PollKey(); }
  KeyCode WaitKey() override {
    if (!thrown_) {
      // Set before the throw, or each later call would fail as well and the report could never be
      // ended.
      thrown_ = true;
      throw std::bad_alloc();
    }
    return script_.WaitKey();
  }

 private:
  // Not owned: the rig whose keyboard this is must outlive the wrapper.
  Keyboard& script_;
  bool thrown_ = false;
};

TEST(ErrorHandler, RunningOutOfMemoryIsFailure7) {
  TestRig rig;
  rig.Type(" ");
  OutOfMemoryOnce keyboard(rig.keyboard);
  // The rig's own devices except for the keyboard, which is why rig.context cannot be used here.
  Machine machine{rig.screen, keyboard, rig.bell, rig.clock, rig.printer, rig.files};
  Context context(machine);
  try {
    RunProgram(context);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.keyboard.Taken(), 1u);  // the space bar that ended the report
  ExpectMenu(rig);

  // The same failure without a space bar in the script, so the report stays up to be read.
  TestRig seen;
  OutOfMemoryOnce failing(seen.keyboard);
  Machine seenMachine{seen.screen, failing, seen.bell, seen.clock, seen.printer, seen.files};
  Context seenContext(seenMachine);
  try {
    RunProgram(seenContext);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(seen.Row(24), "Handler caught run-time error 7 ...press SPACEBAR to resume!");
}

}  // namespace
}  // namespace kwz
