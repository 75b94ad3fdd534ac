// kwizomatic grade from first scans to marks, again and again: what it
// writes, what it lists, its exit status, the teacher's decisions and
// corrections, a second batch and a page read twice, and nothing written at
// all when any of it cannot be.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "answer_sheets/sheet_booklets.h"
#include "booklet/booklet_record.h"
#include "grade/grade_command.h"
#include "grading/answer_key_file.h"
#include "marking/hand_reads.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"
#include "tools/command_line.h"

namespace kwz {
namespace {

using test::HandMarks;
using test::HandRead;
using test::TempFolder;

// Scans as the reader would read them: each file's pages, given by hand.
class HandPages : public ScanPages {
 public:
  // Keyed by the bare file name, because Read drops the folder from the path it is given:
  // "monday.pdf" is found whether the command passes it alone or with a folder in front.
  std::map<std::string, std::vector<PageRead>> files;

  // Stands in for reading images. A scan that is not in the map gives one outcome without a page;
  // otherwise each page is offered to planOf first, since the command decides there which sheets
  // it knows, and a refused page goes back with the reason that planOf gave. The refusals the
  // tests look for are therefore put together from both sides.
  void Read(const std::string& scan, const PlanOfCode& planOf,
            const std::function<void(ScanPageOutcome)>& take) override {
    const auto found = files.find(std::filesystem::path(scan).filename().string());
    if (found == files.end()) {
      take({std::nullopt, scan + ": no such file: passed over", true});
      return;
    }
    for (const PageRead& read : found->second) {
      const PlanOfCodeAnswer plan = planOf(read.code);
      if (!plan.plan) {
        take({std::nullopt, PlaceOf(read) + ": " + plan.why + ": passed over", true});
        continue;
      }
      take({read, "", false});
    }
  }
  // Having no image for any page makes the command draw the marked copies on the sheet as printed,
  // which is why the expected messages count 2 sheets that could not be read again.
  std::optional<ScanImage> Image(const PageRead&, const SheetPageLayout&) override { return std::nullopt; }
};

// RunToolAs is handed a plain function with no room for an extra argument, so the pages reach it
// through this pointer. SetUp sets it before any run and TearDown clears it, as the fixture that
// owns the pages is about to go.
HandPages* thePages = nullptr;

int RunWithHandPages(const ToolArguments& arguments, ToolStreams& io) { return RunGradeWith(arguments, io, *thePages); }

struct GradeRun {
  int status;
  std::string out;
  std::string err;
};

// The full marks of either booklet, 15 of 15 points: both share the same key.
const HandMarks kAllRight{{{1, {"T"}}, {2, {"F"}}, {3, {"B"}}, {4, {"E"}}, {5, {"D"}}, {6, {"R"}}, {7, {"4"}}}, ""};
// Questions 2, 5 and 6 are absent, so they come out as empty cells in the marks. The question mark
// in "E?" makes the answer a doubtful one, which is listed and keeps the exit status at 1 until
// somebody decides it.
const HandMarks kSome{{{1, {"F"}}, {3, {"A"}}, {4, {"E?"}}, {7, {"2"}}}, ""};

// Each test gets a fresh folder with two booklets on file, a class list and one scan. Runs within
// a test share that folder, so a later run sees what the earlier ones wrote.
class GradeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    thePages = &pages_;
    for (const char* number : {"1", "2"}) {
      const Booklet booklet = test::SmallBooklet("EXAM" + std::string(number), number);
      folder_.Write(BookletRecordName(number), BookletRecordText(booklet));
      folder_.Write(AnswerKeyFileName(number), AnswerKeyFileText(booklet));
    }
    folder_.Write("PATH.WP", "\\\r\n");
    // The name "=Bo" would be taken for a formula by a spreadsheet; it is here to show how the
    // marks file writes such a name.
    folder_.Write("EXAM.CLS", "id,name,email\r\n301,Ann Ek,a@x\r\n302,=Bo,b@x\r\n");
    // HandRead needs the booklets as they stand on file, so the records above must be written
    // first.
    pages_.files["monday.pdf"] = {HandRead(OnFile(1), "301", 1, kAllRight, "monday.pdf", 1),
                                  HandRead(OnFile(2), "302", 1, kSome, "monday.pdf", 2)};
  }
  void TearDown() override { thePages = nullptr; }

  // Parses the record afresh at each call, so after a run it shows what the command has written,
  // such as a changed key.
  Booklet OnFile(int number) const {
    return ParseBookletRecord(folder_.Read("X" + std::to_string(number) + ".BKL"), "X.BKL");
  }

  GradeRun Grade(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "grade");
    std::ostringstream out, err;
    const int status = RunToolAs(arguments, folder_.Path(), out, err, RunWithHandPages);
    return {status, out.str(), err.str()};
  }

  TempFolder folder_;
  HandPages pages_;
};

TEST_F(GradeCommand, MarksTheScansAndWritesTheMarksTheItemsTheReportAndTheMarkedCopies) {
  const GradeRun run = Grade({"EXAM", "monday.pdf"});
  EXPECT_EQ(run.status, 1) << run.err;  // question 4 of 302 is doubtful
  // These scans cannot be read again (the hand-made reader has no images): the copies show the sheets as printed.
  EXPECT_EQ(run.err,
            "monday.pdf:page 2: student 302 question 4: E? faint\n"
            "kwizomatic: the scans of 2 sheets could not be read again: their marked copies show the sheet as printed\n");
  // With 15 and 2 points the mean is 17 / 2 = 8.5, and with two students the median is the same.
  EXPECT_NE(run.out.find("2 pages read, 2 students marked: mean 8.5, median 8.5 of 15 points"), std::string::npos)
      << run.out;
  // The apostrophe before =Bo keeps a spreadsheet from computing the name. 2 of 15 points is 13.3
  // percent.
  EXPECT_EQ(folder_.Read("EXAM-marks.csv"),
            "id,name,booklet,points,out of,percent,1,2,3,4,5,6,7,email,scan\r\n"
            "301,Ann Ek,1,15,15,100.0,T,F,B,E,D,R,4,a@x,monday.pdf:page 1\r\n"
            "302,'=Bo,2,2,15,13.3,F,,A,E?,,,2,b@x,monday.pdf:page 2\r\n");
  // Record 103 is question 3 of both booklets, so one row gathers the answers from both. The line
  // end in front ties the match to the start of a row.
  EXPECT_NE(folder_.Read("EXAM-items.csv").find("\r\n103,1:3 2:3,B,2,2,1,1,1,"), std::string::npos)
      << folder_.Read("EXAM-items.csv");
  EXPECT_TRUE(folder_.Exists("EXAM.RDS"));
  EXPECT_TRUE(folder_.Exists("EXAM-marked/301 Ann Ek.pdf"));
  // The apostrophe belongs to the marks file alone: the file name and the text of the copy keep
  // the name as the class list has it.
  EXPECT_TRUE(folder_.Exists("EXAM-marked/302 =Bo.pdf"));
  // Only the text inside the PDFs depends on pdftotext; everything above is checked without it.
  if (test::HavePdftotext()) {
    const auto report = test::PdfWordBoxes(folder_.Path() / "EXAM-report.pdf");
    ASSERT_FALSE(report.empty());
    const std::string text = test::ReadingText(report[0]);
    EXPECT_NE(text.find("Test EXAM: the class at a glance"), std::string::npos) << text;
    EXPECT_NE(text.find("Reliability (KR-20)"), std::string::npos) << text;
    const auto copy = test::PdfWordBoxes(folder_.Path() / "EXAM-marked/302 =Bo.pdf");
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_NE(test::ReadingText(copy[0]).find("=Bo (302), booklet 2: 2 of 15 points (13.3%)"), std::string::npos)
        << test::ReadingText(copy[0]);
  }
}

TEST_F(GradeCommand, AddsASecondBatchAndKeepsTheEarlierReadOfAPageReadTwice) {
  ASSERT_EQ(Grade({"EXAM", "monday.pdf"}).status, 1);
  // The first page repeats a sheet already read, now with all answers right, so the points tell
  // which read was used: 2 for the earlier, 15 for the new one. Student 303 is not in the class
  // list and is still marked, with an empty name.
  pages_.files["tuesday.pdf"] = {HandRead(OnFile(2), "302", 1, kAllRight, "tuesday.pdf", 1),
                                 HandRead(OnFile(1), "303", 1, kAllRight, "tuesday.pdf", 2)};
  const GradeRun second = Grade({"EXAM", "tuesday.pdf"});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("tuesday.pdf:page 1: student 302 page 1 was read before from monday.pdf:page 2: the "
                            "earlier read is kept (--replace takes the new one)"),
            std::string::npos)
      << second.err;
  const std::string marks = folder_.Read("EXAM-marks.csv");
  EXPECT_NE(marks.find("\r\n302,'=Bo,2,2,15,"), std::string::npos) << marks;
  EXPECT_NE(marks.find("\r\n303,,1,15,15,"), std::string::npos) << marks;

  const GradeRun replaced = Grade({"EXAM", "tuesday.pdf", "--replace"});
  EXPECT_NE(folder_.Read("EXAM-marks.csv").find("\r\n302,'=Bo,2,15,15,"), std::string::npos)
      << folder_.Read("EXAM-marks.csv");
}

TEST_F(GradeCommand, MarksAgainWithoutScansWithTheTeachersDecisionsAndCorrections) {
  ASSERT_EQ(Grade({"EXAM", "monday.pdf"}).status, 1);
  // The text of booklet 1's key file before the change, compared further down to show that the
  // file was rewritten.
  const std::string bank = folder_.Read("X1.ANS");
  folder_.Write("fix.csv", "id,question,answer\r\n302,4,E\r\n");
  // Both ways of giving an option are used; in the second, only the first equals sign parts the
  // option from its value, 107=*. No scan is named: the answers come from what the first run kept.
  const GradeRun again = Grade({"EXAM", "--again", "--answer", "103=A", "--answer=107=*", "--corrections", "fix.csv"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err,
            "kwizomatic: the scans of 2 sheets could not be read again: their marked copies show the sheet as printed\n");
  EXPECT_NE(again.out.find("Record 103 of bank SAMPLE is left as it is in the bank"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Booklet 1: key mended in"), std::string::npos) << again.out;
  // The key of record 103 is A in both booklets, in the key file and the record.
  EXPECT_EQ(OnFile(1).questions[2].key, "A");
  EXPECT_EQ(OnFile(2).questions[2].key, "A");
  EXPECT_EQ(folder_.Read("X1.ANS"), AnswerKeyFileText(OnFile(1)));
  EXPECT_NE(folder_.Read("X1.ANS"), bank);
  // Student 301 answered B to question 3 and drops from 15 to 13 now that the key is A. Student
  // 302 answered A there and also has the E settled by the correction, and rises from 2 to 8.
  EXPECT_EQ(folder_.Read("EXAM-marks.csv"),
            "id,name,booklet,points,out of,percent,1,2,3,4,5,6,7,email,scan\r\n"
            "301,Ann Ek,1,13,15,86.7,T,F,B,E,D,R,4,a@x,monday.pdf:page 1\r\n"
            "302,'=Bo,2,8,15,53.3,F,,A,E,,,2,b@x,monday.pdf:page 2\r\n");
  // What was decided is kept for the next run.
  const GradeRun later = Grade({"EXAM", "--again"});
  EXPECT_EQ(later.status, 0) << later.err;
  EXPECT_NE(folder_.Read("EXAM-marks.csv").find("302,'=Bo,2,8,15"), std::string::npos);
}

TEST_F(GradeCommand, WritesNothingWhenAnyOfItCannotBeWritten) {
  // A plain file under the folder's name makes the marked copies impossible to write, and none of
  // the other four outputs may then be left behind.
  folder_.Write("EXAM-marked", "a file where the folder of marked copies goes");
  const GradeRun run = Grade({"EXAM", "monday.pdf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("EXAM-marked"), std::string::npos) << run.err;
  for (const char* name : {"EXAM.RDS", "EXAM-marks.csv", "EXAM-items.csv", "EXAM-report.pdf"})
    EXPECT_FALSE(folder_.Exists(name)) << name;
}

TEST_F(GradeCommand, RefusesATestWithoutRecordsAndALineWithoutScans) {
  const GradeRun none = Grade({"OTHER", "monday.pdf"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("There is no record of test OTHER"), std::string::npos) << none.err;
  // Status 2 stands for a command line that is wrong in itself: no scans, an answer without its
  // equals sign, a test name that is too long. Status 1 is for a sound line that cannot be carried
  // out.
  EXPECT_EQ(Grade({"EXAM"}).status, 2);
  EXPECT_EQ(Grade({"EXAM", "--again"}).status, 1);  // nothing kept to mark again
  EXPECT_EQ(Grade({"EXAM", "--answer", "103"}).status, 2);
  EXPECT_EQ(Grade({"EXAMINATION", "a.pdf"}).status, 2);
  // Booklet number 1 is on file, but for EXAM, so the first page must be turned away by its test
  // name; the second belongs to EXAM and fails on its number.
  pages_.files["other.pdf"] = {HandRead(test::SmallBooklet("QUIZ", "1"), "301", 1, kAllRight, "other.pdf", 1),
                               HandRead(test::SmallBooklet("EXAM9", "9"), "301", 1, kAllRight, "other.pdf", 2)};
  const GradeRun strangers = Grade({"EXAM", "other.pdf"});
  EXPECT_EQ(strangers.status, 1);
  EXPECT_NE(strangers.err.find("other.pdf:page 1: a sheet of test QUIZ, not of EXAM: passed over"), std::string::npos)
      << strangers.err;
  EXPECT_NE(strangers.err.find("other.pdf:page 2: a sheet of booklet 9, which test EXAM has no record of (X9.BKL): "
                               "passed over"),
            std::string::npos)
      << strangers.err;
  const GradeRun other = Grade({"EXAM", "nothing.pdf"});
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("nothing.pdf: no such file: passed over"), std::string::npos) << other.err;
}

}  // namespace
}  // namespace kwz
