#include "initialize/initialize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shell/main_menu.h"
#include "support/file_size_limit.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::FileSizeLimit;
using test::TestRig;

// One empty record: banks are plain runs of 642-byte records, so record n starts at byte (n - 1) *
// 642 and a file's size shows how many it holds.
const std::string kBlank(642, ' ');

// Runs I from the menu with the given name, size and path lines, then Q.
void Initialize(TestRig& rig, const std::string& name, const std::string& size, const std::string& path) {
  // Line ends an entry while Type leaves it open, which is why tests that look at the last prompt
  // call Type for the path.
  rig.Type("I").Line(name).Line(size).Line(path).Type("Q");
  RunMenuLoop(rig.context);
}

// Runs the menu on the script given so far, leaving the screen as it was
// when the script ran out.
void RunMenuUntilTheScriptEnds(TestRig& rig) {
  // Just the end of the script is caught; an exception of another type still fails the test.
  try {
    RunMenuLoop(rig.context);
  } catch (const test::ScriptExhausted&) {
  }
}

// The count file starts at 1 however many records were asked for, and both text files end their
// line with CR LF.
TEST(Initialize, WritesBlankRecordsTheCountFileAndThePath) {
  TestRig rig;
  Initialize(rig, "MATH", "3", "C:\\WORDPERF\\EXAMS\\");
  EXPECT_EQ(rig.folder.Read("MATH.FIL"), kBlank + kBlank + kBlank);
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 1 \r\n");
  EXPECT_EQ(rig.folder.Read("PATH.WP"), "C:\\WORDPERF\\EXAMS\\\r\n");
  EXPECT_EQ(rig.bell.rings, 0);
}

TEST(Initialize, TheDialogueAsTheTeacherSeesIt) {
  TestRig rig;
  // An empty bank is enough to give the listing one entry, whose name is padded to eight
  // characters before the dot.
  rig.folder.Write("OLD.FIL", "");
  rig.Type("I").Line("NEW").Line("2").Type("D:\\WP");
  RunMenuUntilTheScriptEnds(rig);
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(2), "OLD     .FIL");
  // The number of free bytes depends on the disk, so only the last 11 characters, the length of "
  // Bytes free", are compared.
  EXPECT_EQ(rig.Row(3).substr(rig.Row(3).size() - 11), " Bytes free");
  EXPECT_EQ(rig.Row(4), "");
  EXPECT_EQ(rig.Row(5), "");
  EXPECT_EQ(rig.Row(6), "Danger! Danger!  This routine will destroy files already on disk!");
  EXPECT_EQ(rig.Row(7), "");
  EXPECT_EQ(rig.Row(8), "What is your file name (8 characters...no extension)? NEW");
  EXPECT_EQ(rig.Row(9), "");
  EXPECT_EQ(rig.Row(10), "");
  EXPECT_EQ(rig.Row(11), "How many questions will you need (MAX 300)? 2");
  EXPECT_EQ(rig.Row(12), "");
  EXPECT_EQ(rig.Row(13), "What is the path to your word processor?");
  EXPECT_EQ(rig.Row(14), "Example - C:\\WORDPERF\\EXAMS\\");
  EXPECT_EQ(rig.Row(15), "D:\\WP");
}

// One refused name costs 15 alerts and creates no file; the eight-character name that follows is
// accepted.
TEST(Initialize, ANameOfNineCharactersGivesFifteenAlertsAndAFreshScreen) {
  TestRig rig;
  rig.Type("I").Line("NINECHARS").Line("EIGHTCHR").Line("1").Line("").Type("Q");
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.bell.rings, 15);
  EXPECT_FALSE(rig.folder.Exists("NINECHARS.FIL"));
  EXPECT_EQ(rig.folder.Read("EIGHTCHR.FIL"), kBlank);

  // Stopped straight after the refusal, so the redrawn screen can be seen: the question is back
  // with no trace of the nine characters.
  TestRig seen;
  seen.Type("I").Line("NINECHARS");
  RunMenuUntilTheScriptEnds(seen);
  EXPECT_EQ(seen.Row(4), "Danger! Danger!  This routine will destroy files already on disk!");
  EXPECT_EQ(seen.Row(6), "What is your file name (8 characters...no extension)?");
  EXPECT_EQ(seen.Row(7), "");
}

// Two refusals at 15 alerts each make 30, and 300 itself is accepted: 300 * 642 = 192600 bytes.
TEST(Initialize, SizesAbove300AreRefusedAndAskedAgainOnTheNextLine) {
  TestRig rig;
  // 65836 would wrap around to 300 in 16 bits; it is refused like any size above 300.
  rig.Type("I").Line("BIG").Line("301").Line("65836").Line("300").Line("").Type("Q");
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.bell.rings, 30);
  EXPECT_EQ(rig.folder.Read("BIG.FIL").size(), 192600u);

  // Unlike a refused name, a refused size leaves the screen alone: 301 stays on row 9 and the
  // question comes again on row 10.
  TestRig seen;
  seen.Type("I").Line("BIG").Line("301");
  RunMenuUntilTheScriptEnds(seen);
  EXPECT_EQ(seen.Row(9), "How many questions will you need (MAX 300)? 301");
  EXPECT_EQ(seen.Row(10), "How many questions will you need (MAX 300)?");
}

// A tie goes to the even neighbour, so 2.5 gives 2 records (1284 bytes) and 3.5 gives 4 (2568
// bytes). Entries that come to no records still reset the count file.
TEST(Initialize, SizesRoundHalfToEvenAndNonNumbersWriteNothing) {
  struct Case {
    const char* entry;
    std::size_t bytes;
  };
  for (Case c : {Case{"2.5", 2 * 642}, Case{"3.5", 4 * 642}, Case{"abc", 0}, Case{"0", 0}, Case{"-5", 0}}) {
    SCOPED_TRACE(c.entry);
    TestRig rig;
    Initialize(rig, "T", c.entry, "");
    EXPECT_EQ(rig.folder.Read("T.FIL").size(), c.bytes);
    EXPECT_EQ(rig.folder.Read("T.REC"), " 1 \r\n");
  }
}

TEST(Initialize, ReinitializingWithFewerRecordsKeepsTheRest) {
  TestRig rig;
  std::string old;
  // Neighbouring records get different letters (record 1 is all B, record 2 all C), so a shift by
  // one record would show.
  for (int n = 1; n <= 300; ++n) old += std::string(642, static_cast<char>('A' + n % 26));
  rig.folder.Write("MATH.FIL", old);
  rig.folder.Write("MATH.REC", " 250 \r\n");
  Initialize(rig, "math", "100", "");
  std::string now = rig.folder.Read("MATH.FIL");
  ASSERT_EQ(now.size(), 192600u);
  for (int n = 1; n <= 100; ++n) EXPECT_EQ(now.substr((n - 1) * 642, 642), kBlank) << n;
  // Records 101 to 300, from byte 64200 on, must be untouched: a smaller size blanks the front of
  // the bank and does not shorten it.
  EXPECT_EQ(now.substr(100 * 642), old.substr(100 * 642));
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 1 \r\n");  // found as MATH.REC whatever case was typed
}

// The bank Initialize blanks is kept, under names the listing of banks does not show.
TEST(Initialize, AnOldBankWithQuestionsIsKeptAsABackupAndRow25SaysWhere) {
  TestRig rig;
  // Three records with a blank one between, while only two will be blanked, so the backup and the
  // surviving third record can both be checked.
  const std::string old = std::string(642, 'Q') + kBlank + std::string(642, 'R');
  rig.folder.Write("MATH.FIL", old);
  rig.folder.Write("MATH.REC", " 2 \r\n");
  // Backups from an earlier run are in place to show that the new ones replace them.
  rig.folder.Write("MATH.FBK", "an older backup");
  rig.folder.Write("MATH.RBK", " 9 \r\n");
  rig.Type("I").Line("MATH").Line("2").Type("C:\\WP");
  RunMenuUntilTheScriptEnds(rig);
  EXPECT_EQ(rig.folder.Read("MATH.FBK"), old);
  EXPECT_EQ(rig.folder.Read("MATH.RBK"), " 2 \r\n");
  EXPECT_EQ(rig.Row(25), "Old bank kept as MATH.FBK and MATH.RBK (Alt-H: how to get it back)");
  // The rest of the dialogue is as it always was, and the listing shows the bank alone.
  EXPECT_EQ(rig.Row(2), "MATH    .FIL");
  EXPECT_EQ(rig.Row(3).substr(rig.Row(3).size() - 11), " Bytes free");
  EXPECT_EQ(rig.Row(6), "Danger! Danger!  This routine will destroy files already on disk!");
  EXPECT_EQ(rig.Row(8), "What is your file name (8 characters...no extension)? MATH");
  EXPECT_EQ(rig.Row(11), "How many questions will you need (MAX 300)? 2");
  EXPECT_EQ(rig.Row(13), "What is the path to your word processor?");
  EXPECT_EQ(rig.Row(15), "C:\\WP");
  // The notice on row 25 must not disturb the rows between it and the path entry.
  for (int row : {16, 17, 18, 19, 20, 21, 22, 23, 24}) EXPECT_EQ(rig.Row(row), "") << row;

  // Copied back as the help says, the bank is what it was.
  rig.Press(KEY_ENTER).Type("Q");
  // The exception unwound the first run, so this is a new call of the loop, and Q lets it return.
  RunMenuLoop(rig.context);
  EXPECT_EQ(rig.folder.Read("MATH.FIL"), kBlank + kBlank + std::string(642, 'R'));
  // Bank and count file go back as a pair. Both targets exist by now, and copy_file would throw
  // without overwrite_existing.
  std::filesystem::copy_file(rig.folder.Path() / "MATH.FBK", rig.folder.Path() / "MATH.FIL",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(rig.folder.Path() / "MATH.RBK", rig.folder.Path() / "MATH.REC",
                             std::filesystem::copy_options::overwrite_existing);
  rig.Type("E").Line("MATH").Press(KEY_F1);
  RunMenuUntilTheScriptEnds(rig);
  // The Q record is readable again through the menu's E choice, which proves more than equal bytes
  // would.
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: " + std::string(70, 'Q')) << rig.Dump();
  EXPECT_EQ(rig.Row(2), std::string(34, ' ') + "Record # 1") << rig.Dump();
}

// The byte 0x8F lies outside ASCII, so the backup matches only if records are copied as raw bytes.
// The page file is copied too, or its absence is carried over.
TEST(Initialize, ABankKeepsItsCodePageAndItsBackupHasItToo) {
  for (const bool otherPage : {true, false}) {
    SCOPED_TRACE(otherPage ? "code page 866" : "code page 437");
    TestRig rig;
    rig.folder.Write("MATH.FIL", std::string(642, '\x8F') + kBlank);
    rig.folder.Write("MATH.REC", " 1 \r\n");
    if (otherPage) rig.folder.Write("MATH.CP", "866\r\n");
    rig.folder.Write("MATH.CBK", "an older backup's page");
    rig.Type("I").Line("MATH").Line("2").Type("C:\\WP");
    RunMenuUntilTheScriptEnds(rig);
    EXPECT_EQ(rig.folder.Read("MATH.FBK"), std::string(642, '\x8F') + kBlank);
    // The blanked bank is still of its page; the backup's page is the old records'.
    EXPECT_EQ(rig.folder.Exists("MATH.CP"), otherPage);
    // Without a MATH.CP the older MATH.CBK has to go, or the new backup would be paired with
    // another bank's page.
    EXPECT_EQ(rig.folder.Exists("MATH.CBK"), otherPage);
    if (otherPage) {
      EXPECT_EQ(rig.folder.Read("MATH.CP"), "866\r\n");
      EXPECT_EQ(rig.folder.Read("MATH.CBK"), "866\r\n");
    }
  }
}

// With nothing worth keeping, the last backup must survive; replacing it with blanks would lose
// the only copy of real questions.
TEST(Initialize, ABankOfBlankRecordsOrNoneIsNotKept) {
  struct Case {
    const char* name;
    bool bankFile;
    std::string records;
  };
  for (const Case& c : {Case{"new", false, ""}, Case{"empty", true, ""}, Case{"blank", true, kBlank + kBlank}}) {
    TestRig rig;
    // The "new" case leaves the file out altogether, which is a different start from a file of
    // zero bytes.
    if (c.bankFile) rig.folder.Write("MATH.FIL", c.records);
    rig.folder.Write("MATH.FBK", "the last backup");
    rig.Type("I").Line("MATH").Line("1").Type("C:\\WP");
    RunMenuUntilTheScriptEnds(rig);
    EXPECT_EQ(rig.Row(25), "") << c.name;
    EXPECT_EQ(rig.folder.Read("MATH.FBK"), "the last backup") << c.name;
    EXPECT_FALSE(rig.folder.Exists("MATH.RBK")) << c.name;
  }
}

TEST(Initialize, ABankWithoutItsCountFileIsKeptWithoutOne) {
  TestRig rig;
  rig.folder.Write("MATH.FIL", std::string(642, 'Q'));
  rig.folder.Write("MATH.RBK", " 9 \r\n");  // of an older backup: it would not belong to this one
  // The backup must be settled before the new count file is written, or MATH.RBK could appear
  // holding the fresh " 1 ".
  Initialize(rig, "MATH", "1", "");
  EXPECT_EQ(rig.folder.Read("MATH.FBK"), std::string(642, 'Q'));
  EXPECT_FALSE(rig.folder.Exists("MATH.RBK"));
}

TEST(Initialize, AnEmptyPathLineIsStoredAsALineEndAlone) {
  TestRig rig;
  Initialize(rig, "T", "1", "");
  EXPECT_EQ(rig.folder.Read("PATH.WP"), "\r\n");
}

TEST(Initialize, AFullDiskIsReportedAndTheOldFilesStayAsTheyWere) {
  TestRig rig;
  rig.folder.Write("MATH.REC", " 42 \r\n");
  rig.folder.Write("PATH.WP", "C:\\WP\\\r\n");
  // No path is scripted because the failure comes before that question; the space answers the
  // error message instead.
  rig.Type("I").Line("MATH").Line("300").Type(" ").Type("Q");
  {
    // Room for 64200 bytes while 300 records need 192600, so the write fails partway. The block
    // confines the limit to the menu run.
    FileSizeLimit limit(100 * 642);
    RunMenuLoop(rig.context);
  }
  EXPECT_EQ(rig.Row(24), "");  // reported, then the space bar cleared it
  EXPECT_FALSE(rig.folder.Exists("MATH.FIL"));  // whole or not at all: no bank of 100 blank records
  // The count and the path still hold their old values, so neither is changed before the bank has
  // been written in full.
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 42 \r\n");
  EXPECT_EQ(rig.folder.Read("PATH.WP"), "C:\\WP\\\r\n");

  // The same failure without the space bar, so the message is still on row 24 when the script
  // ends.
  TestRig seen;
  seen.folder.Write("MATH.REC", " 42 \r\n");
  seen.Type("I").Line("MATH").Line("300");
  {
    FileSizeLimit limit(10 * 642);
    RunMenuUntilTheScriptEnds(seen);
  }
  EXPECT_EQ(seen.Row(24), "Handler caught run-time error 61 ...press SPACEBAR to resume!");
}

}  // namespace
}  // namespace kwz
