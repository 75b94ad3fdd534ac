// The item analysis and the class summary of four students, against figures
// worked out apart from the code (difficulty, point-biserial discrimination
// against the rest of the score, KR-20), and the key flagged when the best
// students chose another letter.
#include <gtest/gtest.h>

#include <string>

#include "answer_sheets/sheet_booklets.h"
#include "marking/hand_reads.h"
#include "marking/item_analysis.h"

namespace kwz {
namespace {

using test::HandMarks;
using test::HandRead;

// The four sheets come to 13, 8, 3 and 7 points of 15. Every expected figure in the first two
// tests rests on these marks, so a changed answer here means working those figures out again. A
// question left out of the map is a blank.
Marking FourStudents(const std::vector<Booklet>& booklets) {
  const Booklet& b = booklets[0];
  const std::vector<PageRead> reads = {
      HandRead(b, "s1", 1, {{{1, {"T"}}, {2, {"F"}}, {3, {"A"}}, {4, {"E"}}, {5, {"D"}}, {6, {"R"}}, {7, {"4"}}}, ""}),
      HandRead(b, "s2", 1, {{{1, {"T"}}, {2, {"F"}}, {3, {"A"}}, {4, {"E"}}, {5, {"D"}}, {7, {"2"}}}, ""}),
      HandRead(b, "s3", 1, {{{1, {"F"}}, {2, {"F"}}, {3, {"B"}}, {7, {"0"}}}, ""}),
      HandRead(b, "s4", 1, {{{1, {"T"}}, {2, {"T"}}, {4, {"A"}}, {5, {"D"}}, {6, {"R"}}, {7, {"1"}}}, ""}),
  };
  // No class list and no decisions are passed, so only the reads and the booklet's key count.
  return MarkSheets(reads, booklets, nullptr, {});
}

TEST(ItemAnalysis, CountsTheAnswersAndMeasuresEachQuestion) {
  const std::vector<Booklet> booklets = {test::SmallBooklet("BIO", "1")};
  const Marking marking = FourStudents(booklets);
  const std::vector<ItemRow> items = AnalyseItems(marking);
  ASSERT_EQ(items.size(), 7u);
  const ItemRow& q3 = items[2];
  // Rows follow the booklet's questions, so index 2 is question 3. It is known by its bank record,
  // 103, and its place is written booklet:question.
  EXPECT_EQ(q3.record, 103);
  EXPECT_EQ(q3.places, (std::vector<std::string>{"1:3"}));
  EXPECT_EQ(q3.keys, (std::vector<std::string>{"B"}));
  EXPECT_EQ(q3.answered, 3);
  EXPECT_EQ(q3.blank, 1);
  EXPECT_EQ(q3.right, 1);
  EXPECT_EQ(q3.chosen, (std::map<std::string, int>{{"A", 2}, {"B", 1}}));
  EXPECT_NEAR(*q3.difficulty, 0.25, 1e-12);
  // The question's own points are taken off each total first: the rest scores are 13, 8, 1 and 7,
  // and the one student who got it right has the lowest, hence the strong negative figure.
  EXPECT_NEAR(*q3.discrimination, -0.8461218042780159, 1e-12);
  // The two best students both chose A.
  EXPECT_TRUE(q3.keyLooksWrong);
  EXPECT_EQ(q3.betterLetter, "A");

  const ItemRow& q4 = items[3];
  EXPECT_EQ(q4.answered, 3);
  EXPECT_EQ(q4.blank, 1);
  EXPECT_FALSE(q4.keyLooksWrong);
  const ItemRow& q7 = items[6];  // a short answer: the share of its points won
  // The four won 4, 2, 0 and 1 of 4 points: 7 / 16 = 0.4375.
  EXPECT_NEAR(*q7.difficulty, 0.4375, 1e-12);
  EXPECT_NEAR(*q7.discrimination, 0.956182887467515, 1e-12);

  const ClassSummary summary = SummariseClass(marking, items);
  EXPECT_EQ(summary.count, 4);
  EXPECT_DOUBLE_EQ(summary.mean, 7.75);
  EXPECT_DOUBLE_EQ(summary.median, 7.5);
  // The spread divides by one less than the count: the squared distances from 7.75 add up to
  // 50.75, and the root of 50.75 / 3 is 4.113.
  EXPECT_NEAR(summary.spread, 4.112987559751022, 1e-12);
  EXPECT_EQ(summary.lowest, 3);
  EXPECT_EQ(summary.highest, 13);
  EXPECT_EQ(summary.outOf, 15);
  ASSERT_TRUE(summary.kr20);
  // All seven questions count here as right or wrong, the short answer as right only with full
  // points: 7/6 * (1 - 1.4375 / 2.1875) = 0.4.
  EXPECT_NEAR(*summary.kr20, 0.4, 1e-12);
}

TEST(ItemAnalysis, WritesOneRowABankQuestion) {
  const std::vector<Booklet> booklets = {test::SmallBooklet("BIO", "1")};
  const std::string csv = ItemsCsv(AnalyseItems(FourStudents(booklets)));
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "record,questions,key,students,answered,right,A,B,C,D,E,T,F,blank,several,difficulty,discrimination,flag");
  // The line breaks at both ends make the match a whole row, not a part of one.
  EXPECT_NE(csv.find("\r\n103,1:3,B,4,3,1,2,1,0,0,0,0,0,1,0,0.25,-0.85,key? the best chose A\r\n"), std::string::npos)
      << csv;
  // A fill-in's R adds to answered and right but to none of the letter columns, which stay 0.
  EXPECT_NE(csv.find("\r\n106,1:6,mitochondria,4,2,2,0,0,0,0,0,0,0,2,0,0.50,"), std::string::npos) << csv;
}

TEST(ItemAnalysis, LeavesOutWhatOneStudentCannotMeasure) {
  const std::vector<Booklet> booklets = {test::SmallBooklet("BIO", "1")};
  const Marking one = MarkSheets({HandRead(booklets[0], "s1", 1, {{{1, {"T"}}}, ""})}, booklets, nullptr, {});
  const std::vector<ItemRow> items = AnalyseItems(one);
  // With one student there is nothing to compare, so discrimination and KR-20 are left empty
  // rather than given as 0; the spread, a plain number, is 0.
  EXPECT_FALSE(items[0].discrimination);
  const ClassSummary summary = SummariseClass(one, items);
  EXPECT_EQ(summary.count, 1);
  EXPECT_FALSE(summary.kr20);
  EXPECT_EQ(summary.spread, 0);
}

}  // namespace
}  // namespace kwz
