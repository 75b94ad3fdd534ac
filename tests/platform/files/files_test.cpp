/*
 * Exercises the numbered-channel file table on real files in a temporary folder that each test
 * makes afresh. A test usually prepares files on the disk, opens them on a channel, works through
 * that channel and then compares the bytes in the folder. Misuse and system errors surface as
 * Failure exceptions carrying a number, which FailureNumberOf turns into a value to compare.
 * Cleanup after failure hangs on shared state: the table remembers which files it created until
 * the work ends well, and AbandonAll acts on that memory. The last two tests cover DOS wildcard
 * matching and the folder listing built on such patterns.
 */
#include "platform/files/file_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/base/failure.h"
#include "platform/files/bank_lock.h"
#include "platform/files/dos_names.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::FailureNumberOf;
using test::TempFolder;

TEST(Files, FailureNumbersOfMisuse) {
  TempFolder folder;
  FileTable files(folder.Path());
  files.OpenRandom(2, "BANK.FIL", 10);
  // The refused second opening must leave BANK.FIL on channel 2, since the checks below still use
  // that channel.
  EXPECT_EQ(FailureNumberOf([&] { files.OpenRandom(2, "OTHER.FIL", 10); }), 55);
  // Record numbers start at 1, so 0 is refused just as -1 is.
  EXPECT_EQ(FailureNumberOf([&] { files.GetRecord(2, 0); }), 63);
  EXPECT_EQ(FailureNumberOf([&] { files.PutRecord(2, -1, "x"); }), 63);
  EXPECT_EQ(FailureNumberOf([&] { files.ReadLine(3); }), 54);
  EXPECT_EQ(FailureNumberOf([&] { files.ReadLine(2); }), 54);  // open, but not for reading
  // An empty file opens without complaint; reading past its end is what gives 62.
  folder.Write("EMPTY.REC", "");
  files.OpenInput(4, "EMPTY.REC");
  EXPECT_EQ(FailureNumberOf([&] { files.ReadNumber(4); }), 62);
}

TEST(Files, NumbersAreReadAsTheProgramWritesThem) {
  // "1d2" has a D exponent and means 1 x 10^2 = 100. In "12,13" the comma ends the item, so the
  // first read gives 12.
  const std::pair<const char*, double> numbers[] = {
      {" 17 \r\n", 17}, {"-3", -3}, {"+4", 4}, {"2.5", 2.5}, {".5", 0.5}, {"7.", 7}, {"1E2", 100}, {"1d2", 100},
      {"25e-1", 2.5}, {"12,13", 12}};
  for (const auto& [text, value] : numbers) {
    TempFolder folder;
    folder.Write("N.REC", text);
    FileTable files(folder.Path());
    files.OpenInput(4, "N.REC");
    EXPECT_EQ(files.ReadNumber(4), value) << text;
  }
}

TEST(Files, AnItemThatIsNoNumberIsDamageWithItsReason) {
  // Several of these, such as "0x1A", "inf" and "nan", are accepted by the C library's strtod, and
  // "12abc" or "1e" begin with a valid number. The item has to be a plain decimal number from end
  // to end.
  for (const char* text : {"abc", "\xff\xfe", "0x1A", "inf", "nan", "INFINITY", "12abc", "1e", "-", ".", "E5", "1..2"}) {
    TempFolder folder;
    folder.Write("N.REC", text);
    FileTable files(folder.Path());
    files.OpenInput(4, "N.REC");
    try {
      files.ReadNumber(4);
      // Without this line a text wrongly accepted would pass unnoticed, because the checks sit in
      // the catch block.
      ADD_FAILURE() << "read as a number: " << text;
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, 72) << text;
      EXPECT_EQ(f.reason, "Bank count file is damaged: " + (folder.Path() / "N.REC").string()) << text;
    }
  }
}

// What a failed piece of work leaves: files it created and never wrote go,
// everything else stays as it is.
TEST(Files, AFailureRemovesTheEmptyFilesTheFailedWorkCreated) {
  TempFolder folder;
  folder.Write("OLD.FIL", "");  // empty, but there before
  FileTable files(folder.Path());
  files.OpenRandom(2, "NEW.FIL", 10);
  files.OpenRandom(3, "OLD.FIL", 10);
  files.OpenRandom(4, "WRITTEN.FIL", 10);
  // Ten bytes make this file no longer empty, which is what saves it from removal although the
  // same work created it.
  files.PutRecord(4, 1, "0123456789");
  files.OpenOutput(5, "OUT.TXT");
  folder.Write("MADE.FIL", "");
  // The file was made outside the table, so the table has to be told of it before AbandonAll can
  // take it away.
  files.NoteCreated(folder.Path() / "MADE.FIL");
  files.AbandonAll();
  EXPECT_FALSE(folder.Exists("NEW.FIL"));
  EXPECT_FALSE(folder.Exists("OUT.TXT"));
  EXPECT_FALSE(folder.Exists("MADE.FIL"));
  EXPECT_TRUE(folder.Exists("OLD.FIL"));
  EXPECT_EQ(folder.Read("WRITTEN.FIL"), "0123456789");
}

TEST(Files, FilesOfWorkThatEndedWellStayEmptyOrNot) {
  // Work can end well in two ways: CloseAll by itself, or Close followed by KeepCreatedFiles.
  // Either must make the table forget NEW.FIL, or the later AbandonAll would delete it, as it is
  // still empty.
  for (bool closeAll : {true, false}) {
    TempFolder folder;
    FileTable files(folder.Path());
    files.OpenRandom(2, "NEW.FIL", 10);
    if (closeAll) {
      files.CloseAll();
    } else {
      files.Close(2);
      files.KeepCreatedFiles();
    }
    // A later piece of work fails.
    files.OpenRandom(3, "LATER.FIL", 10);
    files.AbandonAll();
    EXPECT_TRUE(folder.Exists("NEW.FIL")) << closeAll;
    EXPECT_FALSE(folder.Exists("LATER.FIL")) << closeAll;
  }
}

TEST(Files, AnEmptyFileAnotherProgramHoldsIsLeftAlone) {
  TempFolder folder;
  FileTable files(folder.Path());
  files.OpenRandom(2, "NEW.FIL", 10);
  // KeepCreatedFiles is not called, so NEW.FIL still counts as created by unfinished work; the
  // other program's lock is what spares it.
  files.Close(2);
  // Between the creation and the failure another program began to use it.
  const BankLock other(folder.Path() / "NEW.FIL", BankLock::Absent::LockNothing);
  ASSERT_TRUE(other.Held());
  files.AbandonAll();
  EXPECT_TRUE(folder.Exists("NEW.FIL"));
}

TEST(Files, RandomRecordsReadZerosPastTheEndAndNeverShorten) {
  TempFolder folder;
  folder.Write("B.FIL", std::string(25, 'a'));
  FileTable files(folder.Path());
  files.OpenRandom(2, "B.FIL", 10);
  EXPECT_EQ(files.Length(2), 25);
  // With records of 10 bytes, record 3 starts at byte 20 of 25: five bytes come from the file and
  // five are filled with zeros. Record 9 would start at byte 80, so all of it is zeros.
  EXPECT_EQ(files.GetRecord(2, 3), std::string(5, 'a') + std::string(5, '\0'));
  EXPECT_EQ(files.GetRecord(2, 9), std::string(10, '\0'));
  files.PutRecord(2, 1, "0123456789");
  files.PutRecord(2, 5, "ABCDEFGHIJ");  // extends the file
  // Record 5 covers bytes 40 to 49, which makes the file 50 bytes long.
  EXPECT_EQ(files.Length(2), 50);
  files.Close(2);
  std::string bytes = folder.Read("B.FIL");
  EXPECT_EQ(bytes.substr(0, 10), "0123456789");
  EXPECT_EQ(bytes.substr(40), "ABCDEFGHIJ");
}

TEST(Files, RecordWritesReachTheDiskBeforeTheFileIsClosed) {
  TempFolder folder;
  FileTable files(folder.Path());
  files.OpenRandom(2, "B.FIL", 4);
  files.PutRecord(2, 1, "WXYZ");
  EXPECT_EQ(folder.Read("B.FIL"), "WXYZ");  // seen by another reader at once
}

TEST(Files, AMissingInputFileIsPassedOverAndTheFirstReadFails54) {
  TempFolder folder;
  FileTable files(folder.Path());
  EXPECT_NO_THROW(files.OpenInput(4, "NONE.REC"));
  // The channel stays closed after the passed-over opening, so reads fail with 54 just as on a
  // channel that was not opened.
  EXPECT_FALSE(files.IsOpen(4));
  EXPECT_EQ(FailureNumberOf([&] { files.ReadNumber(4); }), 54);
  EXPECT_EQ(FailureNumberOf([&] { files.AtEnd(4); }), 54);
}

TEST(Files, NamesAreFoundWithoutRegardToCase) {
  TempFolder folder;
  folder.Write("math.fil", "x");
  FileTable files(folder.Path());
  // The result carries the spelling found on the disk, not the one asked for; a drive prefix such
  // as C: is dropped first.
  EXPECT_EQ(files.Resolve("MATH.FIL"), folder.Path() / "math.fil");
  EXPECT_EQ(files.Resolve("C:MATH.FIL"), folder.Path() / "math.fil");
  // A new file gets the name as the program built it.
  EXPECT_EQ(files.Resolve("NEW.REC"), folder.Path() / "NEW.REC");
  // The word processor's folder is the one path, matched without regard to case too.
  std::filesystem::create_directory(folder.Path() / "exams");
  // The folder takes its spelling from the disk, while T.TXT does not exist yet and keeps the
  // spelling given. Either slash may end the folder.
  EXPECT_EQ(files.ResolveIn("EXAMS\\", "T.TXT"), folder.Path() / "exams" / "T.TXT");
  EXPECT_EQ(files.ResolveIn("EXAMS/", "T.TXT"), folder.Path() / "exams" / "T.TXT");
  EXPECT_EQ(files.ResolveIn("C:EXAMS\\", "T.TXT"), folder.Path() / "exams" / "T.TXT");
  EXPECT_EQ(files.ResolveIn("EXAMS", "T.TXT"), folder.Path() / "EXAMST.TXT");  // joined as it stands
}

TEST(Files, NamesDosWouldRefuseFail64) {
  TempFolder folder;
  FileTable files(folder.Path());
  // In turn: no base name, nine characters before the dot, four after it, a blank, the two
  // wildcards, and a folder with no file name.
  for (const char* name : {".TXT", "NINECHARS.FIL", "A.TEXT", "A B.TXT", "A*.TXT", "A?.TXT", "DIR\\"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FailureNumberOf([&] { files.OpenOutput(1, name); }), 64);
  }
}

TEST(Files, OperatingSystemErrorsBecomeFailureNumbers) {
  TempFolder folder;
  FileTable files(folder.Path());
  EXPECT_EQ(FailureNumberOf([&] { files.OpenOutputAtomic(1, "TEST.TXT", "NOWHERE\\"); }), 76);
  std::filesystem::create_directory(folder.Path() / "SUB.FIL");
  EXPECT_EQ(FailureNumberOf([&] { files.OpenRandom(2, "SUB.FIL", 642); }), 75);
  // Root is not held back by permission bits, so the refusal could not be provoked when running as
  // root.
  if (::geteuid() != 0) {
    std::filesystem::create_directory(folder.Path() / "locked");
    // Read and execute without write: the folder can be searched, but no new file can be made in
    // it.
    std::filesystem::permissions(folder.Path() / "locked", std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
    EXPECT_EQ(FailureNumberOf([&] { files.OpenOutputAtomic(1, "T.TXT", "LOCKED\\"); }), 75);
  }
  // These errors are hard to bring about on a real disk, so the mapping from errno is checked
  // directly.
  EXPECT_EQ(FailureForErrno(ENOSPC), 61);
  EXPECT_EQ(FailureForErrno(EROFS), 70);
  EXPECT_EQ(FailureForErrno(EIO), 57);
  EXPECT_EQ(FailureForErrno(EMFILE), 67);
}

TEST(Files, AtomicReplacementKeepsTheOldFileUntilClosed) {
  TempFolder folder;
  folder.Write("M.REC", " 7 \r\n");
  FileTable files(folder.Path());
  files.OpenOutputAtomic(4, "M.REC");
  files.WriteLine(4, " 8 ");
  EXPECT_EQ(folder.Read("M.REC"), " 7 \r\n");
  files.Close(4);
  EXPECT_EQ(folder.Read("M.REC"), " 8 \r\n");

  files.OpenOutputAtomic(4, "M.REC");
  files.Write(4, "half");
  files.AbandonAll();  // a failure abandoned the activity
  EXPECT_EQ(folder.Read("M.REC"), " 8 \r\n");
  // The one entry is M.REC itself, so the half-written temporary is gone as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(Files, InPlaceOutputExistsFromItsOpening) {
  TempFolder folder;
  folder.Write("T.TXT", "old contents");
  FileTable files(folder.Path());
  files.OpenOutput(1, "T.TXT");
  // Unlike the atomic opening, this one empties the old file at once, and a written line shows
  // before the channel is closed.
  EXPECT_EQ(folder.Read("T.TXT"), "");
  files.WriteLine(1, "line");
  EXPECT_EQ(folder.Read("T.TXT"), "line\r\n");
}

TEST(Files, SequentialReadsOfNumbersLinesAndQuotedItems) {
  TempFolder folder;
  folder.Write("IN.TXT", "  42 \r\nC:\\WP\\\r\n\"  X\"\r\n  \"    T   \"\r\nplain, rest\r\n\"open\r\n");
  FileTable files(folder.Path());
  files.OpenInput(3, "IN.TXT");
  // Reading the number also consumes its line end; otherwise the next ReadLine would return an
  // empty line.
  EXPECT_EQ(files.ReadNumber(3), 42);
  EXPECT_EQ(files.ReadLine(3), "C:\\WP\\");
  // Blanks inside quotes are kept and those before the opening quote are skipped. An unquoted item
  // ends at a comma, and the blank after that comma is skipped too.
  EXPECT_EQ(files.ReadQuotedItem(3), "  X");
  EXPECT_EQ(files.ReadQuotedItem(3), "    T   ");
  EXPECT_EQ(files.ReadQuotedItem(3), "plain");
  EXPECT_EQ(files.ReadQuotedItem(3), "rest");
  EXPECT_EQ(files.ReadQuotedItem(3), "open");  // an unclosed quote ends at its line end
  EXPECT_TRUE(files.AtEnd(3));
  EXPECT_EQ(FailureNumberOf([&] { files.ReadQuotedItem(3); }), 62);
}

TEST(Files, DosPatterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // A question mark stands for one character or for none at the end of the name: X?.ANS takes
  // X7.ANS and X.ANS but not X12.ANS. Case does not matter on either side.
  const Case cases[] = {
      {"X?.ANS", "X7.ANS", true},  {"X?.ANS", "X.ANS", true},    {"X?.ANS", "X12.ANS", false},
      {"*.FIL", "math.fil", true}, {"*.fil", "MATH.FIL", true},  {"*.FIL", "MATH.REC", false},
      {"*.FIL", "A.FI", false},  {"X?.ANS", "Y7.ANS", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.name);
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name), c.matches);
  }
}

TEST(Files, FindListsDosNamesSortedAndSkipsOthers) {
  TempFolder folder;
  folder.Write("math.fil", "");
  folder.Write("ALGEBRA.FIL", "");
  // Too long for the eight characters of a DOS name, so the listing passes it over although the
  // pattern fits.
  folder.Write("a-very-long-name.fil", "");
  folder.Write("MATH.REC", "");
  std::filesystem::create_directory(folder.Path() / "OLD.FIL");
  FileTable files(folder.Path());
  auto found = files.Find("*.FIL");
  // Stops the test here if entries are lacking, because the lines below index into the result.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].name, "ALGEBRA");
  EXPECT_EQ(found[1].name, "MATH");
  EXPECT_EQ(found[1].extension, "FIL");
  EXPECT_EQ(found[2].name, "OLD");
  EXPECT_TRUE(found[2].isDirectory);
}

}  // namespace
}  // namespace kwz
