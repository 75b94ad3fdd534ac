#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>

#include "kernel/error_handler.h"
#include "platform/files/file_table.h"
#include "support/screen_picture.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

// The menu as its golden picture shows it, the same picture the terminal
// test compares with; after Q, row 23 holds the farewell.
void ExpectMenu(const TestRig& rig, std::string_view row23 = "") {
  EXPECT_TRUE(test::ScreenShows(rig.screen, test::WithRow(test::GoldenPicture("main_menu.txt"), 23, row23)));
}

constexpr std::string_view kFarewell = "Program terminated...";

TEST(MainMenu, DrawsTheFramedMenuAndQuits) {
  TestRig rig;
  rig.Type("q");
  RunMenuLoop(rig.context);
  ExpectMenu(rig, kFarewell);
  EXPECT_EQ(rig.screen.At(23, 1).attribute, 3);
  EXPECT_EQ(rig.bell.rings, 0);
  EXPECT_EQ(rig.printer.Width(), 132);
}

TEST(MainMenu, ChoiceLettersAreHighlightedAndTheFrameIsRed) {
  TestRig rig;
  rig.Type("Q");
  RunMenuLoop(rig.context);
  // The frame red, the choice letters and the help line yellow, the rest cyan.
  EXPECT_TRUE(test::ColoursShow(rig.screen, R"(


..............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr
..............r.................................................r
..............r.................................................r
..............r.................................................r
..............r.................................................r
..............r....hhh..........................................r
..............r.................................................r
..............r....hhh..........................................r
..............r.................................................r
..............r....hhh..........................................r
..............r.................................................r
..............r.................................................r
..............r.................................................r
..............r....hhh..........................................r
..............r.................................................r
..............r....hhh..........................................r
..............r.................................................r
..............r....hhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhhh...........r
..............r.................................................r
..............rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr



)"));
  const Screen& s = rig.screen;
  EXPECT_EQ(s.Foreground(), 3);
  EXPECT_FALSE(s.CursorVisible());
}

TEST(MainMenu, EveryOtherKeyAlertsOnceAndLeavesTheScreenAlone) {
  TestRig rig;
  rig.Press({'x', KEY_UP, KEY_F1, AltLetter('X'), ' ', KEY_ENTER, KEY_ESC});
  try {
    RunMenuLoop(rig.context);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.bell.rings, 7);
  ExpectMenu(rig);

  TestRig three;
  three.Press({'1', '2', '3'}).Type("q");
  RunMenuLoop(three.context);
  EXPECT_EQ(three.bell.rings, 3);
  EXPECT_EQ(three.Row(23), "Program terminated...");
}

TEST(MainMenu, ActivitiesReturnToAFreshMenu) {
  TestRig rig;
  rig.Type("g").Press(KEY_ESC).Type("q");
  RunMenuLoop(rig.context);
  ExpectMenu(rig, kFarewell);
  EXPECT_FALSE(rig.screen.CursorVisible());
}

// Esc at the first question of I, E and P goes back to the menu as in G,
// also after a few letters of a name, and leaves the folder as it was.
TEST(MainMenu, EscAtTheFirstQuestionOfEveryActivityReturnsToTheMenu) {
  struct Case {
    const char* letter;
    const char* typed;  // before the Esc
  };
  for (Case k : {Case{"i", ""}, Case{"e", ""}, Case{"p", ""}, Case{"g", ""}, Case{"I", "MA"}, Case{"E", "MATH"},
                 Case{"P", "M"}}) {
    SCOPED_TRACE(std::string(k.letter) + k.typed);
    TestRig rig;
    rig.folder.Write("MATH.FIL", std::string(642, ' '));
    rig.folder.Write("MATH.REC", " 1 \r\n");
    rig.Type(k.letter).Type(k.typed).Press(KEY_ESC).Type("q");
    RunMenuLoop(rig.context);
    ExpectMenu(rig, kFarewell);
    EXPECT_EQ(rig.bell.rings, 0);
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(rig.folder.Path())) {
      (void)entry;
      ++entries;
    }
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(rig.folder.Read("MATH.FIL"), std::string(642, ' '));
  }
}

// Esc at the later questions of P is no way back: it is not taken there.
TEST(MainMenu, EscAtTheOutputNameOfPIsNotTaken) {
  TestRig rig;
  rig.folder.Write("MATH.FIL", std::string(642, ' '));
  rig.folder.Write("MATH.REC", " 1 \r\n");
  rig.Type("p").Line("MATH").Press(KEY_ESC).Type("T1");
  EXPECT_THROW(RunMenuLoop(rig.context), test::ScriptExhausted);
  EXPECT_EQ(rig.Row(rig.screen.Row()), "Test OUTPUT file... (8 characters...no extension)? T1");
}

TEST(ErrorHandler, ShowsTheFailureOnRow24UntilTheSpaceBar) {
  for (int number : {5, 27}) {
    TestRig rig;
    rig.Press({KEY_ENTER, 'a', ' '});
    OnRunTimeError(rig.context, number);
    EXPECT_EQ(rig.bell.rings, 2);
    EXPECT_EQ(rig.Row(24), "");
    EXPECT_EQ(rig.keyboard.Remaining(), 0u);
  }
  // Seen before the space bar: the message in blinking yellow.
  TestRig rig;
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
  OnRunTimeError(rig.context, 53);
  EXPECT_EQ(rig.Row(24), "");
  EXPECT_EQ(rig.keyboard.Taken(), 0u);
}

TEST(ErrorHandler, AFailedActivityIsReportedItsFilesClosedAndTheMenuShown) {
  TestRig rig;
  // A bank name the file system refuses: the I choice fails opening the bank.
  rig.Type("i").Line("A*B");
  rig.Press({'x', ' '});
  rig.Type("q");
  rig.files.OpenRandom(3, "LEFT.OPN", 10);
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.bell.rings, 1);
  ExpectMenu(rig, kFarewell);
  EXPECT_FALSE(rig.files.IsOpen(3));
}

// The first key read runs out of memory; the keys after it come from a script.
class OutOfMemoryOnce : public Keyboard {
 public:
  explicit OutOfMemoryOnce(Keyboard& script) : script_(script) {}
  KeyCode PollKey() override { return script_.PollKey(); }
  KeyCode WaitKey() override {
    if (!thrown_) {
      thrown_ = true;
      throw std::bad_alloc();
    }
    return script_.WaitKey();
  }

 private:
  Keyboard& script_;
  bool thrown_ = false;
};

TEST(ErrorHandler, RunningOutOfMemoryIsFailure7) {
  TestRig rig;
  rig.Type(" ");
  OutOfMemoryOnce keyboard(rig.keyboard);
  Machine machine{rig.screen, keyboard, rig.bell, rig.clock, rig.printer, rig.files};
  Context context(machine);
  try {
    RunMenuLoop(context);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(rig.keyboard.Taken(), 1u);  // the space bar that ended the report
  ExpectMenu(rig);

  TestRig seen;
  OutOfMemoryOnce failing(seen.keyboard);
  Machine seenMachine{seen.screen, failing, seen.bell, seen.clock, seen.printer, seen.files};
  Context seenContext(seenMachine);
  try {
    RunMenuLoop(seenContext);
  } catch (const test::ScriptExhausted&) {
  }
  EXPECT_EQ(seen.Row(24), "Handler caught run-time error 7 ...press SPACEBAR to resume!");
}

}  // namespace
}  // namespace kwz
