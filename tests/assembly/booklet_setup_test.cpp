/*
 * Runs the dialogue that sets up a booklet against a scripted keyboard and a temporary folder,
 * then checks the screen rows, the bell, the stored path and the answers returned. PrepareBank
 * lays out the files, the test queues its keys, and RunBookletSetup reads them in the order bank,
 * output name, path, heading, count and booklet number. A script may stop early on purpose: the
 * dialogue then ends at its next question and the screen is examined as it stands. The failure
 * tests mostly go through the menu loop instead, since that is where run-time errors are shown.
 */
#include "assembly/booklet_setup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "assembly/booklet_writer.h"
#include "assembly/tallies.h"
#include "input/field_editor.h"
#include "kernel/file_numbers.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_table.h"
#include "shell/main_menu.h"
#include "support/screen_picture.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::TestRig;

// A folder with the bank QUIZ (five questions, count file 5) and PATH.WP naming the folder WP.
void PrepareBank(TestRig& rig, const std::string& path = "WP\\") {
  // The records written here and the number in the count file are separate facts: the first limits
  // how many questions may be asked for, the second is only shown. Tests change one without the
  // other.
  test::WriteBank(rig.folder, "QUIZ.FIL", test::EveryTypeBank());
  rig.folder.Write("QUIZ.REC", " 5 \r\n");
  rig.folder.Write("PATH.WP", path + "\r\n");
  // The folder has to exist, or the dialogue fails with error 76 once the path is settled. Tests
  // of a missing folder therefore store another path.
  std::filesystem::create_directory(rig.folder.Path() / "WP");
}

// Runs the dialogue alone: its answers, or nothing when the script ran out
// (the dialogue ends where it stands) or the teacher pressed Esc.
std::optional<BookletSetup> SetupAnswers(TestRig& rig) {
  try {
    std::optional<SetUpBooklet> setUp = RunBookletSetup(rig.context);
    if (!setUp) return std::nullopt;
    return setUp->setup;
  } catch (const test::ScriptExhausted&) {
    return std::nullopt;
  }
}

// False covers both a script that ran out and Esc, so a test expecting it must also check the
// screen to know where the dialogue stopped.
bool RunSetup(TestRig& rig) { return SetupAnswers(rig).has_value(); }

// Where the booklet's test text file goes.
std::filesystem::path TextFileOf(const TestRig& rig, const BookletSetup& setup) {
  // Name and path are joined as they are, with no separator put between them; the path has to
  // bring its own.
  return rig.files.ResolveIn(setup.wordProcessorPath, setup.outputName + ".TXT");
}

// The keys of a whole dialogue with the answer N at the path question.
void TypeDialogue(TestRig& rig, const std::string& count = "5", const std::string& booklet = "7") {
  // The order must follow the dialogue's questions. N keeps the stored path, so no path is typed
  // before the heading.
  rig.Line("QUIZ").Line("TEST1").Type("N").Line("Chapter 3").Line(count).Type(booklet).Press(KEY_ENTER);
}

// Gives 0 when nothing failed. The answers are filled in only when the dialogue finishes, so after
// a failure or Esc they stay as the caller left them. The lock on the bank is dropped on return,
// as only the setup is copied out.
int FailureNumberOfSetup(TestRig& rig, std::optional<BookletSetup>* answers = nullptr) {
  return test::FailureNumberOf([&] {
    std::optional<SetUpBooklet> setUp = RunBookletSetup(rig.context);
    if (setUp && answers != nullptr) *answers = setUp->setup;
  });
}

// The amount of free space differs between machines, so only the end of the row is compared. "
// Bytes free" has 11 characters, and the length test keeps substr from being given a start before
// the row.
int FreeBytesRowEnd(const std::string& row) { return row.size() >= 11 && row.substr(row.size() - 11) == " Bytes free"; }

TEST(BookletSetup, TheDialogueAsTheTeacherSeesIt) {
  TestRig rig;
  PrepareBank(rig);
  rig.folder.Write("X7.ANS", "");
  rig.folder.Write("X12.ANS", "");  // two digits: not listed as used
  HighlightOff(rig.context.screen);  // the colours the menu leaves
  TypeDialogue(rig);
  // Declared outside the macro so that the result, and the lock it holds, last until the checks at
  // the end.
  std::optional<SetUpBooklet> setUp;
  ASSERT_NO_THROW(setUp = RunBookletSetup(rig.context)) << rig.Dump();
  ASSERT_TRUE(setUp);
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(2), "QUIZ    .FIL");
  EXPECT_TRUE(FreeBytesRowEnd(rig.Row(3))) << rig.Row(3);
  EXPECT_EQ(rig.Row(4), "Test INPUT file... (8 characters...no extension)? QUIZ");
  EXPECT_EQ(rig.Row(5), "Test OUTPUT file... (8 characters...no extension)? TEST1");
  EXPECT_EQ(rig.Row(6), "The path to your word processor is  WP\\");
  EXPECT_EQ(rig.Row(7), "Do you wish to change this (Y/N) ?N");
  EXPECT_EQ(rig.Row(8), "Make sure your printer is on line and set to 12 cpi.");
  EXPECT_EQ(rig.Row(9), "What heading would you like for this test? Chapter 3");
  EXPECT_EQ(rig.Row(10), "There are 5  active records in your file.");
  EXPECT_EQ(rig.Row(11), "How many would you like in your test? 5");
  EXPECT_EQ(rig.Row(12), "Booklet #'s already used...");
  EXPECT_EQ(rig.Row(13), "");
  EXPECT_EQ(rig.Row(14), "X7      .ANS");
  EXPECT_TRUE(FreeBytesRowEnd(rig.Row(15))) << rig.Row(15);
  EXPECT_EQ(rig.Row(16), "");
  EXPECT_EQ(rig.Row(17), "Enter a new booklet # (not already on file!): 7");
  EXPECT_EQ(rig.bell.rings, 0);

  // The highlighted words " INPUT ", " OUTPUT " and the path, yellow on black, in
  // cyan text; the booklet prompt in columns 1-46, its field in columns 47-49.
  EXPECT_TRUE(test::ColoursShow(rig.screen, R"(



....hhhhhhh
....hhhhhhhh
....................................hhh










..............................................fff








)"));

  const BookletSetup& setup = setUp->setup;
  // The bank's name goes into the shared context as well as into the returned setup.
  EXPECT_EQ(rig.context.bankName, "QUIZ");
  EXPECT_EQ(setup.bankName, "QUIZ");
  EXPECT_EQ(setup.outputName, "TEST1");
  EXPECT_EQ(setup.wordProcessorPath, "WP\\");
  EXPECT_EQ(setup.heading, "Chapter 3");
  EXPECT_EQ(setup.requestedCount, 5);
  EXPECT_EQ(setup.bookletNumber, "7");
  // The dialogue leaves no file open (each later step opens its own), and
  // the test text file is there only once the test in it is complete; the
  // bank is locked.
  EXPECT_TRUE(setUp->lock.Held());
  EXPECT_FALSE(rig.files.IsOpen(FILE_TEST_TEXT));
  EXPECT_FALSE(rig.files.IsOpen(FILE_BANK));
  EXPECT_FALSE(rig.files.IsOpen(FILE_COUNT));
  EXPECT_FALSE(rig.files.IsOpen(FILE_PATH_WP));
  EXPECT_FALSE(rig.folder.Exists("WP/TEST1.TXT"));
  EXPECT_EQ(rig.folder.Read("PATH.WP"), "WP\\\r\n");  // not rewritten
}

// A heading typed with a comma keeps every word for the printed key and
// sheet; the names are taken whole too, so "QUIZ,OLD" is no bank QUIZ.
TEST(BookletSetup, TheHeadingAndTheNamesAreTakenWithTheirCommas) {
  TestRig rig;
  PrepareBank(rig);
  rig.Line("QUIZ").Line("TEST1").Type("N").Line("Unit 1, Plants").Line("5").Type("7").Press(KEY_ENTER);
  std::optional<BookletSetup> plants;
  ASSERT_EQ(FailureNumberOfSetup(rig, &plants), 0) << rig.Dump();
  ASSERT_TRUE(plants);
  EXPECT_EQ(plants->heading, "Unit 1, Plants");

  TestRig quoted;
  PrepareBank(quoted);
  // Quotes around an answer are taken off, and the comma inside them is kept.
  quoted.Line("\"QUIZ\"").Line("TEST1").Type("N").Line("\"Unit 2, Animals\"").Line("5").Type("7").Press(KEY_ENTER);
  std::optional<BookletSetup> animals;
  ASSERT_EQ(FailureNumberOfSetup(quoted, &animals), 0) << quoted.Dump();
  ASSERT_TRUE(animals);
  EXPECT_EQ(quoted.context.bankName, "QUIZ");
  EXPECT_EQ(animals->heading, "Unit 2, Animals");

  TestRig named;
  PrepareBank(named);
  named.Line("QUIZ,OLD").Line("TEST1").Type("N").Line("H").Line("5").Type("7").Press(KEY_ENTER);
  // The comma makes the name unusable as a file name and the dialogue fails, but the name has by
  // then been put into the context whole.
  EXPECT_EQ(FailureNumberOfSetup(named), FAIL_BAD_FILE_NAME) << named.Dump();
  EXPECT_EQ(named.context.bankName, "QUIZ,OLD");
}

TEST(BookletSetup, ABankNameOfNineCharactersStartsAgainOnAClearedScreen) {
  TestRig rig;
  PrepareBank(rig);
  // The first name is one character too long and the second just fits. The script ends there, so
  // the dialogue stops at the output question and RunSetup gives false.
  rig.Line("NINECHARS").Line("EIGHTCHR");
  EXPECT_FALSE(RunSetup(rig));
  // One refused entry rings the bell 15 times; two refused entries elsewhere in these tests give
  // 30.
  EXPECT_EQ(rig.bell.rings, 15);
  EXPECT_EQ(rig.Row(2), "QUIZ    .FIL");
  // Still row 4, as in an untroubled dialogue: the refused name has left no row behind.
  EXPECT_EQ(rig.Row(4), "Test INPUT file... (8 characters...no extension)? EIGHTCHR");
  EXPECT_EQ(rig.Row(5), "Test OUTPUT file... (8 characters...no extension)?");
  EXPECT_EQ(rig.context.bankName, "EIGHTCHR");
}

TEST(BookletSetup, AnOutputNameOfNineCharactersIsAskedAgainBelow) {
  TestRig rig;
  PrepareBank(rig);
  rig.Line("QUIZ").Line("NINECHARS").Line("EIGHTCHR");
  EXPECT_FALSE(RunSetup(rig));
  EXPECT_EQ(rig.bell.rings, 15);
  EXPECT_EQ(rig.Row(4), "Test INPUT file... (8 characters...no extension)? QUIZ");
  // Unlike a refused bank name, a refused output name stays on the screen, and everything after it
  // moves down one row.
  EXPECT_EQ(rig.Row(5), "Test OUTPUT file... (8 characters...no extension)? NINECHARS");
  EXPECT_EQ(rig.Row(6), "Test OUTPUT file... (8 characters...no extension)? EIGHTCHR");
  EXPECT_EQ(rig.Row(7), "The path to your word processor is  WP\\");
}

TEST(BookletSetup, TheChangeQuestionRefusesOtherKeysAndEchoesUpperCase) {
  TestRig rig;
  PrepareBank(rig);
  // The x and F1 are refused with one ring each, which makes the two rings below. The small y is
  // accepted and echoed as Y, and the script then runs out at the path entry.
  rig.Line("QUIZ").Line("TEST1").Type("x").Press(KEY_F1).Type("y");
  EXPECT_FALSE(RunSetup(rig));
  EXPECT_EQ(rig.bell.rings, 2);
  EXPECT_EQ(rig.Row(7), "Do you wish to change this (Y/N) ?Y");
  EXPECT_EQ(rig.Row(8), "Input ENTIRE path");
  // "Input " fills columns 1 to 6, so "ENTIRE " takes columns 7 to 13, and column 14 is the first
  // one back in the ordinary colour.
  EXPECT_EQ(rig.screen.At(8, 7).attribute, 14);  // "ENTIRE " highlighted
  EXPECT_EQ(rig.screen.At(8, 14).attribute, 3);
}

TEST(BookletSetup, AChangedPathGetsItsFinalSeparatorAndIsStored) {
  struct Case {
    std::string typed, stored;
  };
  // A backslash is added unless the path already ends in a separator of either kind. The slashes
  // inside the path are left alone, so "docs/tests" ends up with both sorts.
  const std::vector<Case> cases = {
      {"D:\\WP", "D:\\WP\\"},
      {"D:\\WP\\", "D:\\WP\\"},
      {"", "\\"},
      {"WP/", "WP/"},
      {"docs/tests", "docs/tests\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithFinalSeparator(c.typed), c.stored) << c.typed;
  }
  TestRig rig;
  PrepareBank(rig, "OLD\\");
  // After the new path come an empty heading, a count of 0 and Enter alone for an empty booklet
  // number, the shortest way to the end of the dialogue.
  rig.Line("QUIZ").Line("TEST1").Type("Y").Line("wp").Line("").Line("0").Press(KEY_ENTER);
  const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup) << rig.Dump();
  EXPECT_EQ(rig.Row(8), "Input ENTIRE path wp");
  EXPECT_EQ(rig.Row(9), "Make sure your printer is on line and set to 12 cpi.");
  EXPECT_EQ(rig.folder.Read("PATH.WP"), "wp\\\r\n");
  EXPECT_EQ(rigSetup->wordProcessorPath, "wp\\");
  // The path is stored as typed, in small letters, yet it resolves to the existing folder WP:
  // names are matched without regard to case.
  EXPECT_EQ(TextFileOf(rig, *rigSetup), rig.folder.Path() / "WP" / "TEST1.TXT");
}

TEST(BookletSetup, TheRootOfADriveIsTheProgramsOwnFolder) {
  // An empty entry is stored as "\\", the root of the current drive; "C:\\"
  // typed or stored is the same. Neither is the top of the system.
  for (const char* typed : {"", "\\", "C:\\"}) {
    SCOPED_TRACE(typed);
    TestRig rig;
    PrepareBank(rig, "OLD\\");
    rig.Line("QUIZ").Line("ROOTTEST").Type("Y").Line(typed).Line("").Line("0").Press(KEY_ENTER);
    const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
    ASSERT_TRUE(rigSetup) << rig.Dump();
    // The empty entry is the only one changed on its way to the file, becoming a single backslash;
    // the other two already end in one.
    EXPECT_EQ(rig.folder.Read("PATH.WP"), std::string(*typed ? typed : "\\") + "\r\n");
    EXPECT_EQ(TextFileOf(rig, *rigSetup), rig.folder.Path() / "ROOTTEST.TXT");
  }
  TestRig stored;
  // The same root, this time read from the file and kept with N, so the rule cannot depend on the
  // path having just been typed.
  PrepareBank(stored, "\\");
  stored.Line("QUIZ").Line("ROOTTEST").Type("N").Line("").Line("0").Press(KEY_ENTER);
  const std::optional<BookletSetup> storedSetup = SetupAnswers(stored);
  ASSERT_TRUE(storedSetup) << stored.Dump();
  EXPECT_EQ(TextFileOf(stored, *storedSetup), stored.folder.Path() / "ROOTTEST.TXT");
}

TEST(BookletSetup, AStoredPathWithoutBackslashIsJoinedToTheName) {
  TestRig rig;
  PrepareBank(rig, "WP");
  TypeDialogue(rig);
  const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup) << rig.Dump();
  EXPECT_EQ(rigSetup->wordProcessorPath, "WP");
  // Only a newly typed path is given a final separator. The stored "WP" is used as it is, so "WP"
  // and "TEST1.TXT" make WPTEST1.TXT beside the folder, not a file inside it.
  EXPECT_EQ(TextFileOf(rig, *rigSetup), rig.folder.Path() / "WPTEST1.TXT");
}

TEST(BookletSetup, APathWithForwardSlashesReachesItsFolder) {
  TestRig rig;
  PrepareBank(rig, "WP/");
  // The folder must be there before the dialogue runs, as the path is checked as soon as it is
  // entered.
  std::filesystem::create_directories(rig.folder.Path() / "WP" / "exams");
  rig.Line("QUIZ").Line("TEST1").Type("Y").Line("wp/exams/").Line("").Line("0").Press(KEY_ENTER);
  const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup) << rig.Dump();
  EXPECT_EQ(rig.folder.Read("PATH.WP"), "wp/exams/\r\n");
  EXPECT_EQ(TextFileOf(rig, *rigSetup), rig.folder.Path() / "WP" / "exams" / "TEST1.TXT");
}

TEST(BookletSetup, AnExistingTestFileIsReplaced) {
  TestRig rig;
  PrepareBank(rig);
  rig.folder.Write("WP/TEST1.TXT", "an older test");
  TypeDialogue(rig);
  const std::optional<SetUpBooklet> setUp = RunBookletSetup(rig.context);
  ASSERT_TRUE(setUp);
  EXPECT_EQ(rig.folder.Read("WP/TEST1.TXT"), "an older test") << "replaced only by a complete test";
  // Keys for the steps after the dialogue, queued once it has returned; the setup and the lock it
  // gave are still held while the files are written.
  rig.Line("1").Line("3").Line("2").Line("10").Type("N");
  const Tallies tallies = DivideIntoTypes(rig.context, setUp->setup);
  WriteBookletFiles(rig.context, setUp->setup, tallies);
  EXPECT_EQ(rig.folder.Read("WP/TEST1.TXT"), test::Golden("every_type.txt"));
}

TEST(BookletSetup, ACountAbove300OrAboveTheBankIsRefused) {
  TestRig rig;
  PrepareBank(rig);  // five records in the bank file
  // 301 is over the fixed limit of 300 and 6 is over the five records in the bank. Both are
  // refused with 15 rings, and the question is asked again on the next row.
  rig.Line("QUIZ").Line("TEST1").Type("N").Line("").Line("301").Line("6").Line("5").Press(KEY_ENTER);
  const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup) << rig.Dump();
  EXPECT_EQ(rig.bell.rings, 30);
  EXPECT_EQ(rig.Row(11), "How many would you like in your test? 301");
  EXPECT_EQ(rig.Row(12), "How many would you like in your test? 6");
  EXPECT_EQ(rig.Row(13), "How many would you like in your test? 5");
  EXPECT_EQ(rig.Row(14), "Booklet #'s already used...");
  EXPECT_EQ(rigSetup->requestedCount, 5);
}

TEST(BookletSetup, ACountOfNoneOrBelowIsAccepted) {
  // An entry that is no number counts as none, so "many" passes the same way as 0 and leaves a
  // count of 0 or less for later steps to deal with.
  for (const char* typed : {"0", "-4", "many"}) {
    TestRig rig;
    PrepareBank(rig);
    TypeDialogue(rig, typed);
    const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup) << typed;
    EXPECT_EQ(rig.bell.rings, 0) << typed;
    EXPECT_LE(rigSetup->requestedCount, 0) << typed;
  }
}

TEST(BookletSetup, TheActiveCountIsOnlyShown) {
  TestRig rig;
  PrepareBank(rig);
  // The count file now says 2 while the bank still holds five records. Asking for 5 is accepted,
  // so the limit comes from the bank and not from the number on the screen.
  rig.folder.Write("QUIZ.REC", " 2 \r\n");
  TypeDialogue(rig, "5");
  const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup);
  EXPECT_EQ(rig.Row(10), "There are 2  active records in your file.");
  EXPECT_EQ(rigSetup->requestedCount, 5);
}

TEST(BookletSetup, TheBookletFieldTakesTwoDigitsOnly) {
  TestRig rig;
  PrepareBank(rig);
  // The 1 goes in, the a is refused, the 2 fills the field and the 3 finds it full: "12" and two
  // rings.
  TypeDialogue(rig, "5", "1a23");
  const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup);
  EXPECT_EQ(rigSetup->bookletNumber, "12");
  EXPECT_EQ(rig.bell.rings, 2);  // the letter and the third digit
}

TEST(BookletSetup, AnEmptyBookletNumberIsAccepted) {
  TestRig rig;
  PrepareBank(rig);
  TypeDialogue(rig, "5", "");
  const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup);
  EXPECT_EQ(rigSetup->bookletNumber, "");
}

TEST(BookletSetup, AtTheFootOfTheScreenTheBookletPromptIsOnTheLastRow) {
  TestRig rig;
  PrepareBank(rig);
  // Enough used booklets to fill the listing down to the last row.
  for (int n = 0; n <= 9; ++n) rig.folder.Write("X" + std::to_string(n) + ".ANS", "");
  // Refused names push the dialogue down the screen first.
  rig.Line("QUIZ");
  // Eight refused output names take a row each, so the later questions start eight rows lower and
  // the list of used booklets reaches the foot of the screen.
  for (int i = 0; i < 8; ++i) rig.Line("TOOLONGNAME");
  rig.Line("TEST1").Type("N").Line("").Line("5").Type("3").Press(KEY_ENTER);
  const std::optional<BookletSetup> rigSetup = SetupAnswers(rig);
  ASSERT_TRUE(rigSetup) << rig.Dump();
  // The list's last row, a blank row and the prompt keep the spacing they have higher up: rows 23,
  // 24 and 25 here, against 15, 16 and 17 in the undisturbed dialogue.
  EXPECT_EQ(rig.Row(25), "Enter a new booklet # (not already on file!): 3") << rig.Dump();
  EXPECT_EQ(rig.Row(24), "");
  EXPECT_TRUE(FreeBytesRowEnd(rig.Row(23))) << rig.Dump();
  EXPECT_EQ(rig.screen.At(25, 47).attribute, ATTR_FIELD);
  EXPECT_EQ(rigSetup->bookletNumber, "3");
}

// The whole program from the menu, stopped where the handler waits for the space bar.
std::string FailureRow(TestRig& rig) {
  // Running out of keys is the expected end: the script holds no space bar, so the handler is
  // still waiting and its message is still on row 24 when it is read.
  try {
    RunMenuLoop(rig.context);
  } catch (const test::ScriptExhausted&) {
  }
  return rig.Row(24);
}

TEST(BookletSetupFailures, AMissingPathFileIsReported54) {
  TestRig rig;
  PrepareBank(rig);
  std::filesystem::remove(rig.folder.Path() / "PATH.WP");
  // The script ends at the output name because the path file is read right after it; the failure
  // comes before any further key is wanted.
  rig.Type("P").Line("QUIZ").Line("TEST1");
  EXPECT_EQ(FailureRow(rig), "Handler caught run-time error 54 ...press SPACEBAR to resume!");
  EXPECT_FALSE(rig.folder.Exists("WP/TEST1.TXT"));
}

TEST(BookletSetupFailures, AMissingCountFileIsReported54) {
  TestRig rig;
  PrepareBank(rig);
  // No count file exists for NOBANK, but it is read only after the heading, so the heading must be
  // in the script and is still on row 9 when the error appears.
  rig.Type("P").Line("NOBANK").Line("TEST1").Type("N").Line("heading");
  EXPECT_EQ(FailureRow(rig), "Handler caught run-time error 54 ...press SPACEBAR to resume!");
  EXPECT_EQ(rig.Row(9), "What heading would you like for this test? heading");
}

// Reported as soon as the path is settled, before the heading is asked for.
TEST(BookletSetupFailures, AMissingWordProcessorFolderIsReported76BeforeTheHeading) {
  struct Case {
    const char* name;
    const char* stored;  // PATH.WP
    const char* keys;    // the answer to the path question, and a new path
    const char* missing;
  };
  const Case cases[] = {
      {"kept", "NOWHERE\\", "N", "NOWHERE/"},
      {"typed anew", "WP\\", "Ynot\\there\r", "not/there/"},
      {"a file in the folder's place", "NOTADIR\\", "N", "NOTADIR/"},
  };
  for (const Case& c : cases) {
    TestRig rig;
    PrepareBank(rig, c.stored);
    rig.folder.Write("NOTADIR", "a file");
    std::filesystem::remove(rig.folder.Path() / "QUIZ.FIL");  // the bank file is never opened, so never created
    rig.Type("P").Line("QUIZ").Line("TEST1").Type(c.keys);
    EXPECT_EQ(FailureRow(rig), "Handler caught run-time error 76 ...press SPACEBAR to resume!") << c.name;
    EXPECT_EQ(rig.Row(25), FitReason("Folder not found: " + (rig.folder.Path() / c.missing).string())) << c.name;
    // All the keys were used, so the failure came after the path was answered and not at an
    // earlier question. The next check shows that the heading was never asked for.
    EXPECT_EQ(rig.keyboard.Remaining(), 0u) << c.name;
    EXPECT_EQ(rig.Dump().find("heading"), std::string::npos) << c.name << rig.Dump();
    EXPECT_FALSE(rig.folder.Exists("QUIZ.FIL")) << c.name;
  }
}

TEST(BookletSetupFailures, TheMenuReturnsAfterTheSpaceBarAndTheFilesAreFree) {
  TestRig rig;
  PrepareBank(rig, "NOWHERE\\");
  rig.Type("P");
  TypeDialogue(rig);
  // The dialogue fails at the path, with the heading, count and booklet keys still queued. The
  // space bar and Q at the end make sure that the handler can be left and the menu ended; without
  // the Q the loop would run out of keys.
  rig.Type(" Q");
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
  EXPECT_FALSE(rig.files.IsOpen(FILE_TEST_TEXT));
  EXPECT_FALSE(rig.files.IsOpen(FILE_BANK));
}

}  // namespace
}  // namespace kwz
