// Marking hand-made reads against a booklet's record: what each student's
// sheet shows, what is right, the points, and every doubt and page passed
// over named for the teacher, never guessed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "answer_sheets/sheet_booklets.h"
#include "marking/hand_reads.h"
#include "marking/marks_csv.h"
#include "marking/sheet_marks.h"

namespace kwz {
namespace {

using test::HandMarks;
using test::HandRead;
using test::SmallBooklet;

// Gives the answers in question order, so that a whole sheet can be compared in one expectation.
std::vector<std::string> TextsOf(const StudentMarks& s) {
  std::vector<std::string> texts;
  for (const QuestionMark& m : s.questions) texts.push_back(m.text);
  return texts;
}

// Goes with TextsOf: the text is what the sheet shows, the status is what the marking made of it,
// and the two can differ, as when everyone is given the points of a blank question.
std::vector<AnswerStatus> StatusesOf(const StudentMarks& s) {
  std::vector<AnswerStatus> statuses;
  for (const QuestionMark& m : s.questions) statuses.push_back(m.status);
  return statuses;
}

// Worth the full 15 points. The 4 is the points bubble of the short answer, not a letter.
const HandMarks kAllRight{{{1, {"T"}}, {2, {"F"}}, {3, {"B"}}, {4, {"E"}}, {5, {"D"}}, {6, {"R"}}, {7, {"4"}}}, ""};
// One sheet with each trouble: question 2 has two bubbles filled, question 3 a doubtful one,
// questions 4 and 6 are missing and so blank, and question 7 has half its points.
const HandMarks kMixed{{{1, {"F"}}, {2, {"T", "F"}}, {3, {"B?"}}, {5, {"D"}}, {7, {"2"}}}, ""};

using S = AnswerStatus;

TEST(MarkSheets, MarksEachQuestionAsItsKindIsAnsweredAndAddsThePoints) {
  const std::vector<Booklet> booklets = {SmallBooklet("BIO", "1")};
  const std::vector<PageRead> reads = {HandRead(booklets[0], "1001", 1, kAllRight, "a.pdf", 1),
                                       HandRead(booklets[0], "1002", 1, kMixed, "a.pdf", 2)};
  const Marking marking = MarkSheets(reads, booklets, nullptr, {});
  // Stops the test here if a student is missing, since the lines below index both.
  ASSERT_EQ(marking.students.size(), 2u);
  const StudentMarks& best = marking.students[0];
  EXPECT_EQ(best.id, "1001");
  EXPECT_EQ(best.points, 15);
  EXPECT_EQ(best.outOf, 15);
  EXPECT_EQ(TextsOf(best), (std::vector<std::string>{"T", "F", "B", "E", "D", "R", "4"}));
  EXPECT_EQ(StatusesOf(best), std::vector<S>(7, S::Right));

  const StudentMarks& mixed = marking.students[1];
  EXPECT_EQ(mixed.points, 4);  // question 5 (2) and two of question 7's four
  // Several letters are joined in one text, and a doubtful one keeps its question mark.
  EXPECT_EQ(TextsOf(mixed), (std::vector<std::string>{"F", "TF", "B?", "", "D", "", "2"}));
  // Question 7 is Wrong although its 2 points count: a short answer is Right only with all its
  // points, so the status alone does not tell the points.
  EXPECT_EQ(StatusesOf(mixed),
            (std::vector<S>{S::Wrong, S::Several, S::Doubtful, S::Blank, S::Right, S::Blank, S::Wrong}));
  // The doubtful mark is listed at its page and counted as no answer.
  EXPECT_EQ(marking.notes, (std::vector<std::string>{"a.pdf:page 2: student 1002 question 3: B? faint"}));
  EXPECT_TRUE(marking.doubtful);
}

TEST(MarkSheets, ReadsAnUnnamedSheetToTheIdInItsGrid) {
  const std::vector<Booklet> booklets = {SmallBooklet("BIO", "1")};
  HandMarks marks = kAllRight;
  // Four digits in a grid of six columns: the two empty columns at the end are no fault and do not
  // become part of the id.
  marks.gridId = "4711";
  const Marking marking = MarkSheets({HandRead(booklets[0], "", 1, marks)}, booklets, nullptr, {});
  ASSERT_EQ(marking.students.size(), 1u);
  EXPECT_EQ(marking.students[0].id, "4711");
  EXPECT_EQ(marking.students[0].points, 15);
  EXPECT_FALSE(marking.doubtful);
  EXPECT_TRUE(marking.notes.empty());
}

TEST(MarkSheets, PassesOverAPageItCannotPutToAStudentOrABooklet) {
  const std::vector<Booklet> booklets = {SmallBooklet("BIO", "1")};
  // Booklet 9 is laid out for its read but never put among the booklets, so its page has no record
  // to be marked against.
  const Booklet other = SmallBooklet("BIO", "9");
  HandMarks gap = kAllRight;
  gap.gridId = "1";
  std::vector<PageRead> reads = {HandRead(booklets[0], "", 1, kAllRight, "s.pdf", 1),
                                 HandRead(other, "1001", 1, kAllRight, "s.pdf", 2),
                                 HandRead(booklets[0], "", 1, gap, "s.pdf", 3)};
  // Column 2 holds two marks on the third page.
  const SheetPageLayout layout = LayoutOfRead(reads[2], booklets[0]);
  for (std::size_t i = 0; i < reads[2].bubbles.size(); ++i) {
    const SheetBubble& b = layout.bubbles[i];
    // Cells count from 0, so cell 1 is what the note calls column 2. Column 1 already holds the 1
    // from gridId, which leaves the double mark as the only trouble.
    if (b.role == BubbleRole::IdDigit && b.cell == 1 && (b.value == 2 || b.value == 5))
      reads[2].bubbles[i].state = MarkState::Filled;
  }
  const Marking marking = MarkSheets(reads, booklets, nullptr, {});
  // Each of the three pages gets its note, in the order read, and none of them leaves a half-known
  // student behind.
  EXPECT_TRUE(marking.students.empty());
  EXPECT_EQ(marking.notes,
            (std::vector<std::string>{
                "s.pdf:page 1: no student number is bubbled on this unnamed sheet: passed over",
                "s.pdf:page 2: booklet 9 of test BIO has no record (X9.BKL): passed over",
                "s.pdf:page 3: the student number's column 2 holds several marks: passed over"}));
  EXPECT_TRUE(marking.doubtful);
}

TEST(MarkSheets, CountsTheQuestionsOfAPageNotScannedAsNotAnswered) {
  Booklet booklet = SmallBooklet("BIO", "1");
  // Adds 93 questions of one point each, enough to push the sheet onto a second page.
  for (int n = 8; n <= 100; ++n)
    booklet.questions.push_back(test::SheetQuestionOf(n, QuestionType::TrueFalse, {"+"}, "T", 1));
  const std::vector<Booklet> booklets = {booklet};
  // The test means something only if there is a second page to leave out, so a layout that fits
  // all on one page stops it here.
  ASSERT_EQ(LayOutSheet(SheetPlanOf(booklet, "BIO", SheetStudent{"1001", ""}, 6)).size(), 2u);
  const Marking marking = MarkSheets({HandRead(booklet, "1001", 1, kAllRight)}, booklets, nullptr, {});
  ASSERT_EQ(marking.students.size(), 1u);
  const StudentMarks& s = marking.students[0];
  EXPECT_EQ(s.points, 15);
  // The missing page's points stay in the total: 15 + 93 = 108. Leaving them out would make an
  // incomplete scan look like a full mark.
  EXPECT_EQ(s.outOf, 15 + 93);
  // Kept apart from Blank, so that a page never scanned is not taken for questions the student
  // left empty.
  EXPECT_EQ(s.questions.back().status, S::NotScanned);
  // One note for the page, not one for each question on it.
  ASSERT_EQ(marking.notes.size(), 1u);
  EXPECT_EQ(marking.notes[0], "student 1001: page 2 of 2 was not scanned; its questions count as not answered");
}

TEST(MarkSheets, TakesTheTeachersDecisionsOverTheKeyAndTheReads) {
  const std::vector<Booklet> booklets = {SmallBooklet("BIO", "1")};
  MarkingDecisions decisions;
  // Key decisions go by bank record, corrections by student id and question number: record 103 is
  // question 3 of this booklet.
  decisions.rightLetters[103] = {"A", "B"};  // question 3: A taken too
  decisions.everyoneRight.insert(104);       // question 4: points to all
  decisions.corrections[{"1002", 3}] = "a";  // the doubtful B was an A
  decisions.corrections[{"1002", 6}] = "R";  // the fill-in was right after all
  const Marking marking = MarkSheets({HandRead(booklets[0], "1002", 1, kMixed)}, booklets, nullptr, decisions);
  const StudentMarks& s = marking.students[0];
  // The lower-case a comes back as A. Question 4 keeps its empty text although its status becomes
  // Right.
  EXPECT_EQ(TextsOf(s), (std::vector<std::string>{"F", "TF", "A", "", "D", "R", "2"}));
  EXPECT_EQ(StatusesOf(s), (std::vector<S>{S::Wrong, S::Several, S::Right, S::Right, S::Right, S::Right, S::Wrong}));
  // Questions 3 to 7 in order; question 7 brings its 2 of 4 points, questions 1 and 2 bring
  // nothing.
  EXPECT_EQ(s.points, 2 + 2 + 2 + 3 + 2);
  // The correction settles question 3's doubt, so the note that the same sheet gets without
  // decisions is gone.
  EXPECT_TRUE(marking.notes.empty());
}

TEST(MarkSheets, ListsAShortAnswerBubbledTwiceAndACorrectionThatIsNoAnswer) {
  const std::vector<Booklet> booklets = {SmallBooklet("BIO", "1")};
  MarkingDecisions decisions;
  // The sheet's T would be right, but a correction that cannot be used does not fall back to it:
  // the question becomes doubtful and earns nothing until the teacher settles it.
  decisions.corrections[{"1001", 1}] = "Q";
  const HandMarks marks{{{1, {"T"}}, {7, {"1", "3"}}}, ""};
  const Marking marking = MarkSheets({HandRead(booklets[0], "1001", 1, marks)}, booklets, nullptr, decisions);
  const StudentMarks& s = marking.students[0];
  EXPECT_EQ(s.questions[0].status, S::Doubtful);
  EXPECT_EQ(s.questions[6].status, S::Doubtful);
  // Question 7 gets neither 1 nor 3 nor their sum; the note shows both bubbles side by side as 13.
  EXPECT_EQ(s.points, 0);
  EXPECT_EQ(marking.notes,
            (std::vector<std::string>{
                "scan.pdf:page 1: student 1001 question 1: the correction \"Q\" is not among the question's letters",
                "scan.pdf:page 1: student 1001 question 7: several points are bubbled (13)"}));
}

TEST(MarksCsv, WritesTheColumnsOfTheMarksAndShowsFormulasAsText) {
  const std::vector<Booklet> booklets = {SmallBooklet("BIO", "1")};
  ClassList list;
  list.otherColumns = {"email", "@section"};
  // The list puts 1002 first and the scan puts 1001 first; the rows must follow the list.
  list.students = {{"1002", "-Bob", {"=HYPERLINK(\"http://x\")", "B"}}, {"1001", "Ann Ek", {"ann@x.org", "A"}}};
  const std::vector<PageRead> reads = {HandRead(booklets[0], "1001", 1, kAllRight, "a.pdf", 1),
                                       HandRead(booklets[0], "1002", 1, kMixed, "a.pdf", 2)};
  const Marking marking = MarkSheets(reads, booklets, &list, {});
  // The apostrophe goes in before the quoting, so the link's text starts with it inside the quotes
  // and its own quotes are doubled. The column heading from the class list is treated like the
  // cells. 4 of 15 is written 26.7.
  EXPECT_EQ(MarksCsv(marking, reads, &list),
            "id,name,booklet,points,out of,percent,1,2,3,4,5,6,7,email,'@section,scan\r\n"
            "1002,'-Bob,1,4,15,26.7,F,TF,B?,,D,,2,\"'=HYPERLINK(\"\"http://x\"\")\",B,a.pdf:page 2\r\n"
            "1001,Ann Ek,1,15,15,100.0,T,F,B,E,D,R,4,ann@x.org,A,a.pdf:page 1\r\n");
}

TEST(SpreadsheetText, PutsAnApostropheBeforeWhatASpreadsheetWouldRun) {
  for (const char* formula : {"=1+1", "+1", "-1", "@SUM(A1)", "\tx", "\rx"})
    EXPECT_EQ(SpreadsheetText(formula), std::string("'") + formula);
  // Only the first character decides: a minus further in, or an equals sign after a space, leaves
  // the text as it is.
  for (const char* text : {"", "Ann", "1-2", " =x", "'x"}) EXPECT_EQ(SpreadsheetText(text), text);
}

}  // namespace
}  // namespace kwz
