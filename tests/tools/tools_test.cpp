// The tools as the teacher runs them, in a folder of their own: the bank
// files they leave are checked byte for byte.
#include "tools/command_line.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "bank/awkward_bank.h"
#include "interchange/csv_questions.h"
#include "interchange/import_bounds.h"
#include "platform/files/bank_lock.h"
#include "support/test_rig.h"
#include "tools/tool_run.h"

namespace kwz {
namespace {

using test::AwkwardBank;
using test::Record;
using test::TempFolder;
using test::Tool;
using test::ToolRun;

// The records are joined with nothing between them, which is just how a bank file holds them, so
// the result can be both written as a bank and compared with one.
std::string Bytes(const std::vector<QuestionRecord>& records) {
  std::string bytes;
  for (const QuestionRecord& r : records) bytes += r.Bytes();
  return bytes;
}

// A record takes 642 bytes in the file, so Blanks(3) is 1926 blanks: three empty records.
std::string Blanks(long records) { return std::string(static_cast<std::size_t>(records) * 642, ' '); }

// The heading line export writes, also used to begin the CSV files to import. On its own it is the
// whole export of a bank without questions.
const std::string kHeader = "number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer\r\n";

TEST(Tools, ImportGoesAfterTheActiveRecordsOfABankAndGrowsItByWholeRecords) {
  TempFolder folder;
  const std::vector<QuestionRecord> old = test::EveryTypeBank();
  // Five records in use of a bank of six, and a sixth record that is past the count.
  folder.Write("QUIZ.FIL", Bytes(old) + Record({{1, "past the count"}}).Bytes());
  // The count, not the size of the file, says where the new questions go. With 5 in use, the first
  // lands on record 6, over the old text there, and the second makes the file one record longer.
  folder.Write("QUIZ.REC", " 5 \r\n");
  folder.Write("new.csv", kHeader + "1,,First new,,,,,,,,,one\r\n2,,Second new,,,,,,,,,X\r\n");
  // Both names are typed in another case than on disk, "quiz" for QUIZ.FIL and "NEW.CSV" for
  // new.csv, and must still be found. The message repeats the bank name as typed.
  const ToolRun run = Tool(folder, {"import", "quiz", "NEW.CSV"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "Imported 2 questions into quiz as records 6 to 7\n");
  EXPECT_EQ(folder.Read("QUIZ.FIL"), Bytes(old) + Record({{1, "First new"}, {10, "one"}}).Bytes() +
                                         Record({{1, "Second new"}, {10, "X"}}).Bytes());
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 7 \r\n");
}

TEST(Tools, ImportIntoABankAnotherProgramUsesWritesNothing) {
  TempFolder folder;
  const std::vector<QuestionRecord> old = test::EveryTypeBank();
  folder.Write("QUIZ.FIL", Bytes(old));
  folder.Write("QUIZ.REC", " 5 \r\n");
  folder.Write("new.csv", kHeader + "1,,First new,,,,,,,,,one\r\n");
  // The other program (a child process: the lock is between processes) holds
  // the bank until it is told to let go.
  int ready[2], done[2];
  // Two pipes keep the processes in step: on ready the child tells what became of its lock, and on
  // done the parent tells it to let go.
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t other = ::fork();
  if (other == 0) {
    BankLock lock(folder.Path() / "QUIZ.FIL", BankLock::Absent::LockNothing);
    // The child cannot use the test's assertions for the parent, so it sends L or N. It leaves
    // through _exit, which skips the cleanup and the remaining tests inherited from the parent.
    char byte = lock.Held() ? 'L' : 'N';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(done[0], &byte, 1);
    ::_exit(0);
  }
  char held = 0;
  // This read waits until the child has tried for the lock, so the import below cannot get there
  // first.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'L');
  const ToolRun refused = Tool(folder, {"import", "quiz", "new.csv"});
  (void)!::write(done[1], "x", 1);
  // Waiting for the child to end makes sure that the lock is gone before the import is tried
  // again.
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("in use"), std::string::npos) << refused.err;
  // Both files are compared, because a bank with new records and an old count, or the other way
  // round, would also be damaged.
  EXPECT_EQ(folder.Read("QUIZ.FIL"), Bytes(old));
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 5 \r\n");
  // Once the other program is done, the same import goes through.
  EXPECT_EQ(Tool(folder, {"import", "quiz", "new.csv"}).status, 0);
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 6 \r\n");
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(Tools, ImportIntoABankWhoseCountFileIsDamagedWritesNothing) {
  // The list goes beyond plain text: strtod would accept " 0x1A ", "inf" and "nan" as numbers, and
  // "-5" is a number but no count. All are refused instead of being read as some value.
  for (const char* count : {"abc\r\n", " -5 \r\n", "\xff\xfe", " 0x1A \r\n", "inf\r\n", "nan\r\n"}) {
    TempFolder folder;
    const std::vector<QuestionRecord> old = test::EveryTypeBank();
    folder.Write("QUIZ.FIL", Bytes(old));
    folder.Write("QUIZ.REC", count);
    folder.Write("new.csv", kHeader + "1,,First new,,,,,,,,,one\r\n");
    const ToolRun run = Tool(folder, {"import", "quiz", "new.csv"});
    EXPECT_EQ(run.status, 1) << count;
    EXPECT_EQ(run.out, "") << count;
    EXPECT_NE(run.err.find("Bank count file is damaged: "), std::string::npos) << count << run.err;
    EXPECT_EQ(folder.Read("QUIZ.FIL"), Bytes(old)) << count;
    // The damaged count must be kept as it was, since replacing it with a guess would decide which
    // records are in use.
    EXPECT_EQ(folder.Read("QUIZ.REC"), count);
    // Export reads the same count, and refuses the same way.
    EXPECT_EQ(Tool(folder, {"export", "quiz"}).status, 1) << count;
  }
}

TEST(Tools, ANewBankIsMadeAsInitializeMakesOneAndPathWpIsLeftAlone) {
  TempFolder folder;
  // The path differs from the one the other test folders use, so a PATH.WP written anew would be
  // noticed.
  folder.Write("PATH.WP", "C:\\WP\\\r\n");
  folder.Write("q.csv", QuestionsToCsv(AwkwardBank()));
  const ToolRun run = Tool(folder, {"import", "Unit4", "q.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  // A new bank has room for 300 records: 7 hold questions and the other 293 are blank.
  EXPECT_EQ(folder.Read("Unit4.FIL"), Bytes(AwkwardBank()) + Blanks(300 - 7));
  EXPECT_EQ(folder.Read("Unit4.REC"), " 7 \r\n");
  EXPECT_EQ(folder.Read("PATH.WP"), "C:\\WP\\\r\n");
}

TEST(Tools, ABankWhoseOnlyActiveRecordIsBlankCountsAsEmpty) {
  TempFolder folder;
  // The count says 1 although that record is blank. The import must treat the bank as empty and
  // put the question into record 1; starting at record 2 would leave an empty question in front.
  folder.Write("FRESH.FIL", Blanks(10));
  folder.Write("FRESH.REC", " 1 \r\n");
  folder.Write("q.gift", "Fish can fly.{F}\n");
  const ToolRun run = Tool(folder, {"import", "FRESH", "q.gift"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The one question replaces the first of the ten blank records, so nine remain and the file
  // keeps its length. The count is 1 before and after.
  EXPECT_EQ(folder.Read("FRESH.FIL"), Record({{1, "Fish can fly."}, {5, "+"}, {6, "-"}, {10, "F"}}).Bytes() + Blanks(9));
  EXPECT_EQ(folder.Read("FRESH.REC"), " 1 \r\n");
  // Exported, a fresh bank holds no question.
  folder.Write("EMPTY.FIL", Blanks(3));
  folder.Write("EMPTY.REC", " 1 \r\n");
  EXPECT_EQ(Tool(folder, {"export", "EMPTY"}).out, kHeader);
}

TEST(Tools, TheQuestionsInUseAreNoMoreThanTheBankFileHolds) {
  TempFolder folder;
  const std::vector<QuestionRecord> two = {test::EveryTypeBank()[0], test::EveryTypeBank()[1]};
  folder.Write("SHORT.FIL", Bytes(two));
  folder.Write("SHORT.REC", " 9 \r\n");  // more than the file holds
  EXPECT_EQ(Tool(folder, {"export", "SHORT"}).out, QuestionsToCsv(two));
  folder.Write("one.csv", kHeader + "1,,Third,,,,,,,,,X\r\n");
  EXPECT_EQ(Tool(folder, {"import", "SHORT", "one.csv"}).status, 0);
  // The count of 9 is cut to the 2 records the file holds, so the new question becomes record 3
  // and the count is put right at 3. Taken at its word, 9 would have left a gap of seven records.
  EXPECT_EQ(folder.Read("SHORT.FIL"), Bytes(two) + Record({{1, "Third"}, {10, "X"}}).Bytes());
  EXPECT_EQ(folder.Read("SHORT.REC"), " 3 \r\n");
  folder.Write("NONE.FIL", Bytes(two));
  // A count of 0 is valid: the two records in the file are not in use, and the export gives the
  // heading line alone.
  folder.Write("NONE.REC", " 0 \r\n");
  EXPECT_EQ(Tool(folder, {"export", "NONE"}).out, kHeader);
}

TEST(Tools, ImportIsAllOrNothing) {
  TempFolder folder;
  const std::string before = Bytes(test::EveryTypeBank());
  folder.Write("QUIZ.FIL", before);
  folder.Write("QUIZ.REC", " 5 \r\n");
  folder.Write("bad.gift", "One {T}\n\nTwo {F}\n\nThree {=a =b ~c}\n");
  ToolRun run = Tool(folder, {"import", "QUIZ", "bad.gift"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "kwizomatic: bad.gift:5:7: more than one right answer: the bank keeps one\n"
            "kwizomatic: nothing was imported into QUIZ\n"
            "kwizomatic: with --partial, 2 of the 3 questions would be imported\n");
  // Neither good question was added: one refused question keeps back the whole file unless
  // --partial is given.
  EXPECT_EQ(folder.Read("QUIZ.FIL"), before);
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 5 \r\n");
  // Nor is a new bank made from a bad file.
  run = Tool(folder, {"import", "OTHER", "bad.gift"});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(folder.Exists("OTHER.FIL"));
  EXPECT_FALSE(folder.Exists("OTHER.REC"));
}

TEST(Tools, PartialImportTakesWhatFitsAndListsEveryProblemOfWhatDoesNot) {
  TempFolder folder;
  folder.Write("QUIZ.FIL", Bytes(test::EveryTypeBank()));
  folder.Write("QUIZ.REC", " 5 \r\n");
  // This file uses semicolons, has a column the bank does not know, lacks the type column and
  // contains an empty row. The third line has two problems, and both must be listed with their own
  // columns.
  folder.Write("mixed.csv", "points;line 1;line 2;line 3;line 4;A;B;C;D;E;answer\r\n"
                            "1;First;;;;;;;;;one\r\n"
                            "2;\xE2\x98\x83;;;;;;;;;THIRTEEN CHARS\r\n"
                            ";;;;;;;;;;\r\n"
                            "3;Second;;;;;;;;;two\r\n");
  ToolRun run = Tool(folder, {"import", "QUIZ", "mixed.csv"});
  EXPECT_EQ(run.status, 1);
  // Columns are counted in characters: the snowman takes three bytes but one column, so the answer
  // after it starts at 13. The empty row is not a question, which makes the total 3 and not 4.
  EXPECT_EQ(run.err,
            "kwizomatic: warning: mixed.csv:1:1: column \"points\" is not read: the bank has no field for it\n"
            "kwizomatic: mixed.csv:3:3: the character \xE2\x98\x83 (U+2603) is not in code page 437, which the bank holds\n"
            "kwizomatic: mixed.csv:3:13: answer is 14 characters long; it holds 12\n"
            "kwizomatic: nothing was imported into QUIZ\n"
            "kwizomatic: with --partial, 2 of the 3 questions would be imported\n");
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 5 \r\n");
  run = Tool(folder, {"import", "QUIZ", "mixed.csv", "--partial"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 2 questions into QUIZ as records 6 to 7; 1 question was left out\n");
  EXPECT_NE(run.err.find("mixed.csv:3:13: answer is 14"), std::string::npos) << run.err;
  // The old five records are skipped. The refused question leaves no gap: the one after it moves
  // up to record 7.
  EXPECT_EQ(folder.Read("QUIZ.FIL").substr(5 * 642),
            Record({{1, "First"}, {10, "one"}}).Bytes() + Record({{1, "Second"}, {10, "two"}}).Bytes());
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 7 \r\n");
  // When nothing fits, --partial writes nothing either.
  folder.Write("none.gift", "One {=a =b ~c}\n");
  // --partial does not turn a file without a single usable question into a success; the status is
  // 1 and the count stays at 7.
  run = Tool(folder, {"import", "QUIZ", "none.gift", "--partial"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nothing was imported into QUIZ"), std::string::npos) << run.err;
  EXPECT_EQ(folder.Read("QUIZ.REC"), " 7 \r\n");
}

TEST(Tools, GiftAsPlatformsWriteItComesInWithItsNotesAndWarnings) {
  TempFolder folder;
  // The text covers what needs care: a comment, a category, a description without an answer, a gap
  // inside a sentence and curly apostrophes. Q2 has right answers only, so it is a short answer
  // question that keeps the first and warns, unlike a multiple choice question with two right
  // answers, which is refused.
  folder.Write("platform.gift",
               "// exported\n$CATEGORY: $course$/top\n\n::Intro::[html]<p>Read the map first.</p>\n\n"
               "::Q1::[html]<p>The {=Nile} is the longest river.</p>\n\n"
               "::Q2::Who\u2019s buried in Grant\u2019s tomb?{=no one =nobody}\n");
  const ToolRun run = Tool(folder, {"import", "GEO", "platform.gift"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 2 questions into the new bank GEO as records 1 to 2\n");
  EXPECT_EQ(run.err,
            "kwizomatic: note: platform.gift:4:1: no answer in braces {...}: a description or an instruction, passed "
            "over\n"
            "kwizomatic: warning: platform.gift:8:36: the answer is \"no one\"; the other answers the file accepts are "
            "not kept: \"nobody\"\n");
  // The gap becomes five underscores, the paragraph tags are gone and the curly apostrophes are
  // plain ones, since the bank holds code page 437.
  EXPECT_EQ(folder.Read("GEO.FIL").substr(0, 2 * 642),
            Record({{1, "The _____ is the longest river."}, {10, "Nile"}}).Bytes() +
                Record({{1, "Who's buried in Grant's tomb?"}, {10, "no one"}}).Bytes());
}

TEST(Tools, RefusalsPastTheCapAreCounted) {
  TempFolder folder;
  std::string text = kHeader;
  // The rows stop after three of the twelve fields, so each is refused. With kListedAtMost at 100
  // this makes 107 refusals, seven more than are listed.
  for (std::size_t k = 0; k < kListedAtMost + 7; ++k) text += "1,,q\r\n";
  folder.Write("bad.csv", text);
  const ToolRun run = Tool(folder, {"import", "NEW", "bad.csv"});
  EXPECT_EQ(run.status, 1);
  std::size_t lines = 0;
  for (char c : run.err) lines += c == '\n';
  // Three lines follow the listed refusals: "and 7 more", "nothing was imported" and the one about
  // --partial.
  EXPECT_EQ(lines, kListedAtMost + 3);
  EXPECT_NE(run.err.find("kwizomatic: bad.csv: and 7 more\nkwizomatic: nothing was imported into NEW\n"
                         "kwizomatic: with --partial, 0 of the 107 questions would be imported\n"),
            std::string::npos)
      << run.err;
}

TEST(Tools, ANamedEncodingIsReadAndAnUnknownOneIsBadUsage) {
  TempFolder folder;
  // The byte E9 is an accented e in windows-1252. In UTF-8 it would have to be followed by
  // continuation bytes, and the question mark is none, so the default reading fails at column 7.
  folder.Write("latin.csv", kHeader + "1,,Caf\xE9?,,,,,,,,,X\r\n");
  ToolRun run = Tool(folder, {"import", "CAFE", "latin.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("latin.csv:2:7: the text is not UTF-8 here: give the file's encoding with --encoding NAME"),
            std::string::npos)
      << run.err;
  run = Tool(folder, {"import", "CAFE", "latin.csv", "--encoding=windows-1252"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The letter arrives as byte 82, its place in code page 437: the text was converted and not
  // copied byte for byte.
  EXPECT_EQ(folder.Read("CAFE.FIL").substr(0, 642), Record({{1, "Caf\x82?"}, {10, "X"}}).Bytes());
  run = Tool(folder, {"import", "CAFE", "latin.csv", "--encoding", "klingon"});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("unknown encoding \"klingon\""), std::string::npos) << run.err;
  // --partial belongs to import, so export refuses it as an unknown option.
  EXPECT_EQ(Tool(folder, {"export", "CAFE", "--partial"}).status, 2);
}

TEST(Tools, AFileOfMoreQuestionsThanAnyBankHoldsIsRefusedAtItsQuestion301) {
  TempFolder folder;
  std::string csv = kHeader;
  for (int k = 0; k < 1000; ++k) csv += "1,,q" + std::to_string(k) + ",,,,,,,,,x\r\n";
  std::string gift = "// a bank and more\n\n";
  for (int k = 0; k < 1000; ++k) gift += "Question " + std::to_string(k) + " {}\n\n";
  folder.Write("many.csv", csv);
  folder.Write("many.gift", gift);
  const struct {
    const char* file;
    const char* place;  // of question 301: the reading stops there
  } files[] = {{"many.csv", "many.csv:302:1"}, {"many.gift", "many.gift:603:1"}};
  for (const auto& f : files) {
    // The limit holds with --partial too: the first 300 questions are not taken. The encoding
    // option merely fills the same place in the command line and changes nothing, as UTF-8 is the
    // default.
    for (const char* partial : {"--partial", "--encoding=utf-8"}) {
      const ToolRun run = Tool(folder, {"import", "MANY", f.file, partial});
      EXPECT_EQ(run.status, 1) << f.file << partial;
      EXPECT_EQ(run.err, std::string("kwizomatic: ") + f.place +
                             ": question 301: a bank holds at most 300 questions, so the file is read no further\n"
                             "kwizomatic: nothing was imported into MANY\n")
          << f.file << partial;
    }
  }
  EXPECT_FALSE(folder.Exists("MANY.FIL"));
  // 300 questions are a whole bank.
  csv.resize(csv.find("\r\n1,,q300,") + 2);
  // The text was cut just after the line end of q299, which leaves q0 to q299: exactly 300
  // questions, the largest file that may go in.
  folder.Write("full.csv", csv);
  EXPECT_EQ(Tool(folder, {"import", "FULL", "full.csv"}).status, 0);
  EXPECT_EQ(folder.Read("FULL.REC"), " 300 \r\n");
}

// A file far larger than a bank's questions is refused by its size before
// it is read: a sparse file of 100 MB takes no time and no memory.
TEST(Tools, AFileOverTheImportSizeIsRefusedUnread) {
  TempFolder folder;
  folder.Write("huge.csv", kHeader);
  // 100u << 20 is 104857600 bytes, the number the message must show. The part added beyond the
  // heading reads as zero bytes.
  std::filesystem::resize_file(folder.Path() / "huge.csv", 100u << 20);
  ToolRun run = Tool(folder, {"import", "HUGE", "huge.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kwizomatic: huge.csv holds 104857600 bytes, too many for a file of questions (at most 67108864, 64 MB)\n");
  EXPECT_FALSE(folder.Exists("HUGE.FIL"));
  // At the bound it is read (and refused for what it holds, not for its size).
  std::filesystem::resize_file(folder.Path() / "huge.csv", kMaxImportBytes);
  // A file of exactly 67108864 bytes passes the size check, so the limit itself is allowed; one
  // byte more, below, is refused.
  run = Tool(folder, {"import", "HUGE", "huge.csv"});
  EXPECT_EQ(run.status, 1);
  // The message is cut to 300 characters because complaints about such a file's contents could be
  // very long.
  EXPECT_EQ(run.err.find("too many for a file"), std::string::npos) << run.err.substr(0, 300);
  std::filesystem::resize_file(folder.Path() / "huge.csv", kMaxImportBytes + 1);
  EXPECT_NE(Tool(folder, {"import", "HUGE", "huge.csv"}).err.find("holds 67108865 bytes, too many"), std::string::npos);
}

TEST(Tools, ABankNeverGrowsPast300Records) {
  TempFolder folder;
  // With 299 records there is room for one. Two more would make 301, and the refusal leaves out
  // both instead of taking the first.
  std::vector<QuestionRecord> many(299, Record({{1, "Q"}, {10, "X"}}));
  folder.Write("FULL.FIL", Bytes(many));
  folder.Write("FULL.REC", " 299 \r\n");
  folder.Write("two.csv", kHeader + "1,,a,,,,,,,,,X\r\n2,,b,,,,,,,,,X\r\n");
  const ToolRun run = Tool(folder, {"import", "FULL", "two.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kwizomatic: FULL would hold 301 questions; a bank holds at most 300\n");
  EXPECT_EQ(folder.Read("FULL.FIL"), Bytes(many));
  EXPECT_EQ(folder.Read("FULL.REC"), " 299 \r\n");
  folder.Write("one.csv", kHeader + "1,,a,,,,,,,,,X\r\n");
  EXPECT_EQ(Tool(folder, {"import", "FULL", "one.csv"}).status, 0);
  EXPECT_EQ(folder.Read("FULL.REC"), " 300 \r\n");
  // 300 records of 642 bytes are 192600, so the bank grew by exactly one record to its limit.
  EXPECT_EQ(folder.Read("FULL.FIL").size(), 192600u);
}

TEST(Tools, ExportThenImportGivesTheSameRecordsAndCountInBothFormats) {
  for (const std::string format : {"csv", "gift", "xml"}) {
    TempFolder folder;
    // Three blank records lie beyond the count of 7. They must not be exported, or the copy's
    // count would be 10.
    folder.Write("ORIG.FIL", Bytes(AwkwardBank()) + Blanks(3));
    folder.Write("ORIG.REC", " 7 \r\n");
    const ToolRun exported = Tool(folder, {"export", "orig", "--format", format, "--output", "orig." + format});
    EXPECT_EQ(exported.status, 0) << format << ": " << exported.err;
    EXPECT_EQ(exported.err, "") << format;
    EXPECT_EQ(exported.out, "") << format;
    // No --format is given here: import takes the format from the ending of the file name, which
    // is the same word as the format.
    const ToolRun imported = Tool(folder, {"import", "COPY", "orig." + format});
    EXPECT_EQ(imported.status, 0) << format << ": " << imported.err;
    // A new bank is filled up with blank records, so only the first seven are compared; the count
    // file covers the rest.
    EXPECT_EQ(folder.Read("COPY.FIL").substr(0, 7 * 642), Bytes(AwkwardBank())) << format;
    EXPECT_EQ(folder.Read("COPY.REC"), " 7 \r\n") << format;
  }
}

TEST(Tools, AikenCarriesTheMultipleChoiceRecordsAndListsTheOthers) {
  TempFolder folder;
  folder.Write("ALL.FIL", Bytes(test::EveryTypeBank()));
  folder.Write("ALL.REC", " 5 \r\n");
  const ToolRun exported = Tool(folder, {"export", "ALL", "--format", "aiken", "--output", "all.txt"});
  // Questions that the format cannot hold are listed but do not make the export fail, so the
  // status stays 0.
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err,
            "kwizomatic: left out: ALL record 1: a true/false question: Aiken holds multiple choice only\n"
            "kwizomatic: left out: ALL record 3: a fill-in question: Aiken holds multiple choice only\n"
            "kwizomatic: left out: ALL record 4: a short answer question: Aiken holds multiple choice only\n"
            "kwizomatic: left out: ALL record 5: a true/false question: Aiken holds multiple choice only\n");
  const ToolRun imported = Tool(folder, {"import", "MC", "all.txt", "--format", "aiken"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  // Index 1 is record 2, the one multiple choice question of the five, and it comes back byte for
  // byte as the new bank's first record.
  EXPECT_EQ(folder.Read("MC.FIL").substr(0, 642), test::EveryTypeBank()[1].Bytes());
  EXPECT_EQ(folder.Read("MC.REC"), " 1 \r\n");
}

TEST(Tools, ExportWritesToStandardOutputOrAFileAndWarnsOfWhatGiftLoses) {
  TempFolder folder;
  // The first record has words after its "+" and "-", and the second is entirely blank. CSV can
  // carry both, GIFT neither in full.
  folder.Write("MIX.FIL", Bytes({Record({{1, "Q"}, {5, "+True"}, {6, "-False"}, {10, "T"}}), QuestionRecord()}));
  folder.Write("MIX.REC", " 2 \r\n");
  ToolRun run = Tool(folder, {"export", "MIX"});
  EXPECT_EQ(run.status, 0);
  // Choices that a spreadsheet would take for formulas are written as text (after an apostrophe).
  EXPECT_EQ(run.out, kHeader + "1,true/false,Q,,,,'+True,'-False,,,,T\r\n2,fill-in,,,,,,,,,,\r\n");
  run = Tool(folder, {"export", "MIX", "--output", "mix.gift"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
  // GIFT's {T} has no place for "+True" and "-False", and the blank record is dropped. Each loss
  // gets a warning of its own, while the export still succeeds.
  EXPECT_EQ(folder.Read("mix.gift"), "::Q1:: Q {T}\n\n");
  EXPECT_EQ(run.err,
            "kwizomatic: warning: MIX record 1: choice A does not come back as it is in GIFT\n"
            "kwizomatic: warning: MIX record 2: an empty record: left out in GIFT\n");
}

TEST(Tools, CheckListsEachFindingAndFailsWhenThereIsOne) {
  TempFolder folder;
  folder.Write("GOOD.FIL", Bytes(test::EveryTypeBank()));
  folder.Write("GOOD.REC", " 5 \r\n");
  ToolRun run = Tool(folder, {"check", "good"});
  EXPECT_EQ(run.status, 0);
  // A bank with nothing wrong produces no output, so a script can go by either the status or the
  // silence.
  EXPECT_EQ(run.out, "");
  // The sound record stands between two bad ones. This shows that the check goes on after a
  // finding and that the record numbers in the messages stay right.
  folder.Write("BAD.FIL", Bytes({Record({{1, "Q"}, {5, "+"}, {6, "-"}, {10, "Y"}}), Record({{1, "Fine"}, {10, "X"}}),
                                 QuestionRecord()}));
  folder.Write("BAD.REC", " 3 \r\n");
  run = Tool(folder, {"check", "BAD"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "BAD record 1: true/false answer \"Y\" is not T or F: the key shows no mark for it and grading marks "
            "nothing\n"
            "BAD record 3: empty record inside the active count: it prints as an empty fill-in question\n");
}

TEST(Tools, CheckTakesSmallLettersAsTheKeyAndGradingDo) {
  TempFolder folder;
  // The small "t" and "b" are good answers and give no finding. The third record's "c" is
  // understood as C too, but its choice C is empty, and that alone is reported.
  folder.Write("SMALL.FIL", Bytes({Record({{1, "Q"}, {5, "+"}, {6, "-"}, {10, "t"}}),
                                   Record({{1, "Q2"}, {5, "one"}, {6, "two"}, {10, "b"}}),
                                   Record({{1, "Q3"}, {5, "one"}, {6, "two"}, {10, "c"}})}));
  folder.Write("SMALL.REC", " 3 \r\n");
  const ToolRun run = Tool(folder, {"check", "SMALL"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "SMALL record 3: the answer is C but choice C is empty: it is not printed\n");
}

TEST(Tools, ExportWritesTheNameAsTypedAndNeverInPlaceOfWhatIsNoPlainFile) {
  TempFolder folder;
  folder.Write("GEO.FIL", Bytes({Record({{1, "Capital of France?"}, {10, "Paris"}})}));
  folder.Write("GEO.REC", " 1 \r\n");
  // Another file whose name differs only in case is left alone.
  folder.Write("GEO.CSV", "the teacher's own file");
  // A file to read is found whatever its case, but a file to write gets the name exactly as typed,
  // so GEO.CSV must not be taken for geo.csv.
  ToolRun run = Tool(folder, {"export", "GEO", "--output", "geo.csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.Read("GEO.CSV"), "the teacher's own file");
  EXPECT_EQ(folder.Read("geo.csv"), kHeader + "1,fill-in,Capital of France?,,,,,,,,,Paris\r\n");

  const std::filesystem::path dir = folder.Path();
  // The four obstacles are a named pipe, a folder, a link to a device and a read-only file.
  // Writing through or replacing one of the first three would block, fail or destroy something
  // that is not an export.
  ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.csv");
  std::filesystem::create_symlink("/dev/null", dir / "device.csv");
  folder.Write("kept.csv", "read-only");
  ::chmod((dir / "kept.csv").c_str(), 0444);
  struct Refused {
    std::string name;
    std::string reason;
  };
  const Refused refused[] = {
      {"pipe.csv", "Not a file but a named pipe: pipe.csv"},
      {"folder.csv", "Not a file but a folder: folder.csv"},
      {"device.csv", "Not a file but a device: device.csv"},
      {"kept.csv", "Read-only file, not replaced: kept.csv"},
  };
  for (const Refused& r : refused) {
    run = Tool(folder, {"export", "GEO", "--output", r.name});
    EXPECT_EQ(run.status, 1) << r.name;
    // The whole message is compared, so the reason must be named for each kind and nothing else
    // may be said.
    EXPECT_EQ(run.err, "kwizomatic: " + r.reason + "\n");
  }
  // The word struct is needed because stat is also the name of a function.
  struct stat status {};
  ASSERT_EQ(::stat((dir / "pipe.csv").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
  // The link itself must still be there. An export that renames a finished file over the name
  // would have put a plain file in its place.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "device.csv"));
  EXPECT_EQ(folder.Read("kept.csv"), "read-only");
}

TEST(Tools, ImportRefusesAPipeAFolderOrADeviceAtOnce) {
  TempFolder folder;
  const std::filesystem::path dir = folder.Path();
  // Nobody writes into the pipe: an import that opened it would wait for ever.
  ASSERT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.gift");
  // /dev/zero gives bytes without end, so an import that began to read it through the link would
  // not reach an end of file. The kind of file has to be checked before opening or reading it.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.csv");
  for (const std::string name : {"pipe.csv", "folder.gift", "zero.csv"}) {
    const ToolRun run = Tool(folder, {"import", "NEW", name});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_NE(run.err.find("Not a file but"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
  }
  EXPECT_FALSE(folder.Exists("NEW.FIL"));
}

// Status 2 is for a command line that is wrong in itself; 1 is for one that is well formed but
// fails on the files. errPart is a piece of the message, so the rest of the wording is free to
// change.
struct UsageCase {
  std::vector<std::string> arguments;
  int status;
  std::string errPart;
};

TEST(Tools, BadUsageAndMissingFiles) {
  TempFolder folder;
  folder.Write("Q.FIL", Blanks(1));
  folder.Write("Q.REC", " 1 \r\n");
  // The file has a heading and no questions, which import accepts. The last line of the test
  // depends on that for its status 0.
  folder.Write("q.csv", kHeader);
  const UsageCase cases[] = {
      {{"export"}, 2, "needs one bank name"},
      {{"import", "Q"}, 2, "needs a bank name and a file"},
      {{"check", "Q", "R"}, 2, "needs one bank name"},
      {{"export", "Q", "--format", "qti"}, 2, "unknown format"},
      {{"export", "Q", "--colour"}, 2, "unknown option"},
      {{"import", "Q", "q.csv", "--output", "x"}, 2, "unknown option --output"},
      {{"import", "Q", "questions.dat"}, 2, "give --format"},
      {{"export", "TOOLONGNAME"}, 2, "not a bank name"},
      {{"export", "sub/Q"}, 2, "not a bank name"},
      {{"export", "Q.FIL"}, 2, "not a bank name"},
      {{"export", "NONE"}, 1, "No bank NONE here"},
      {{"import", "Q", "missing.csv"}, 1, "File not found: missing.csv"},
      {{"import", "Q", "../q.csv"}, 1, "Not a file of the current folder"},
      {{"export", "Q", "--output", "/tmp/q.csv"}, 1, "Not a file of the current folder"},
  };
  for (const UsageCase& c : cases) {
    const ToolRun run = Tool(folder, c.arguments);
    // The arguments are joined into one line so that a failing case of the table can be recognised
    // in the test's output.
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    EXPECT_EQ(run.status, c.status) << shown << run.err;
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << shown << run.err;
  }
  // Asking to export a bank that does not exist must not create it.
  EXPECT_FALSE(folder.Exists("NONE.FIL"));
  EXPECT_EQ(Tool(folder, {"import", "q", "Q.CSV"}).status, 0);  // names are found whatever their case
}

// A name with a control character in it would make a file whose name drives
// the terminal that lists it (ESC [31m), and a message naming it would too.
TEST(Tools, NamesWithControlCharactersAreRefusedAndShownEscaped) {
  TempFolder folder;
  folder.Write("Q.FIL", Blanks(1));
  folder.Write("Q.REC", " 1 \r\n");
  struct Named {
    std::string name;
    std::string shown;
  };
  // Each name is paired with the form a message must show, where the control character is written
  // as \x and two hex digits. The last literal is split in two because the escape \x9b would
  // otherwise swallow the digit 1 after it; the bytes C2 9B are U+009B in UTF-8, hence \x9B.
  const Named names[] = {
      {"\x1b[31mx.csv", "\\x1B[31mx.csv"},
      {"tab\tq.csv", "tab\\x09q.csv"},
      {"line\nq.csv", "line\\x0Aq.csv"},
      {"del\x7f.csv", "del\\x7F.csv"},
      {"\xc2\x9b" "1m.csv", "\\x9B1m.csv"},  // the C1 introducer of a terminal sequence
  };
  // Whether a message holds a control character other than its line ends.
  auto raw = [](const std::string& err) {
    // The cast matters where char is signed: bytes from 80 upwards would be negative and count as
    // less than 0x20, so ordinary UTF-8 text would be taken for control characters.
    for (char c : err)
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7F) return true;
    // U+009B is two bytes in UTF-8, neither of them below 0x20, so the loop cannot see it and it
    // is looked for as a pair.
    return err.find("\xc2\x9b") != std::string::npos;
  };
  for (const Named& n : names) {
    const ToolRun exported = Tool(folder, {"export", "Q", "--output", n.name});
    EXPECT_EQ(exported.status, 1) << n.shown;
    EXPECT_EQ(exported.err, "kwizomatic: A file name cannot hold a control character: " + n.shown + "\n");
    EXPECT_FALSE(folder.Exists(n.name)) << n.shown;
    // A file of that name that is there already is refused alike, before it is read.
    folder.Write(n.name, kHeader);
    // The format is given outright, so the refusal cannot be about an unknown file ending.
    const ToolRun imported = Tool(folder, {"import", "NEW", n.name, "--format", "csv"});
    EXPECT_EQ(imported.status, 1) << n.shown;
    EXPECT_EQ(imported.err, "kwizomatic: A file name cannot hold a control character: " + n.shown + "\n");
    EXPECT_FALSE(folder.Exists("NEW.FIL")) << n.shown;
    // Without its ending the name is tried as a bank name. That is a usage error, status 2, where
    // a bad file name gives 1, but the control character is shown in the same escaped form.
    const ToolRun bank = Tool(folder, {"check", n.name.substr(0, n.name.find('.'))});
    EXPECT_EQ(bank.status, 2) << n.shown;
    EXPECT_NE(bank.err.find("\"" + n.shown.substr(0, n.shown.find('.')) + "\" is not a bank name"), std::string::npos)
        << bank.err;
    EXPECT_FALSE(raw(exported.err) || raw(imported.err) || raw(bank.err)) << n.shown;
  }
  // The same names without the control character are taken.
  EXPECT_EQ(Tool(folder, {"export", "Q", "--output", "plain.csv"}).status, 0);
  EXPECT_TRUE(folder.Exists("plain.csv"));
}

TEST(Tools, HelpDescribesEveryTool) {
  TempFolder folder;
  // Help asked for with one command must show the others too, so the text is searched for the
  // export and check lines as well as import's own.
  const ToolRun run = Tool(folder, {"import", "--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* part : {"export BANK [--format csv|gift|xml|aiken] [--output FILE]", "import BANK FILE [--format csv|gift|xml|aiken]",
                           "check BANK"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace kwz

namespace kwz {
namespace {

// The samples are read from the source tree, whose place the build gives as KWIZ_SOURCE_DIR, so
// the test does not depend on the folder it is started in.
std::string Sample(const std::string& name) {
  return test::ReadWholeFile(std::filesystem::path(KWIZ_SOURCE_DIR) / "samples" / name);
}

TEST(Tools, TheSampleInCsvAndInGiftIsOneBankWithNothingToCheck) {
  TempFolder folder;
  folder.Write("sample.csv", Sample("sample.csv"));
  folder.Write("sample.gift", Sample("sample.gift"));
  ASSERT_EQ(Tool(folder, {"import", "FROMCSV", "sample.csv"}).status, 0);
  ASSERT_EQ(Tool(folder, {"import", "FROMGIFT", "sample.gift"}).status, 0);
  // The two banks are compared with each other byte for byte. Together with the count of 20 this
  // rules out that both imports came to nothing.
  EXPECT_EQ(folder.Read("FROMCSV.FIL"), folder.Read("FROMGIFT.FIL"));
  EXPECT_EQ(folder.Read("FROMCSV.REC"), " 20 \r\n");
  const ToolRun check = Tool(folder, {"check", "FROMCSV"});
  EXPECT_EQ(check.status, 0) << check.out;
  // Both files are what export writes of the bank, so neither drifts from the other.
  EXPECT_EQ(Tool(folder, {"export", "FROMGIFT"}).out, Sample("sample.csv"));
  // The formats are crossed: the bank made from CSV must give the GIFT sample, and the one made
  // from GIFT the CSV sample. A change to one sample therefore needs the matching change in the
  // other.
  EXPECT_EQ(Tool(folder, {"export", "FROMCSV", "--format", "gift"}).out, Sample("sample.gift"));
}

}  // namespace
}  // namespace kwz
