/*
 * Checks how the questions of a bank are sorted into four types, counted and given points, both in
 * the returned Tallies and on the screen. Each test writes a bank, scripts one points line for
 * each type that occurs, and runs DivideIntoTypes. The types keep a fixed order, true/false,
 * multiple choice, fill-in and short answer, which sets the array index, the screen row from 6 to
 * 9 and the order of the points questions. The total is the sum of count times points over the
 * types.
 */
#include "assembly/tallies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "bank/bank_files.h"
#include "support/screen_picture.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::Record;
using test::TestRig;
using test::WithChoiceAAndAnswer;

// The equal width matters for the table: a label that starts in column 20 ends in column 39, and
// the count follows directly in column 40.
TEST(Tallies, LabelsAreTwentyCharactersWithTheirSignsLinedUp) {
  for (int type = 0; type < kQuestionTypes; ++type) {
    std::string label = TallyLabel(static_cast<QuestionType>(type));
    EXPECT_EQ(label.size(), 20u) << label;
    EXPECT_EQ(label.substr(18), "= ") << label;
  }
}

// A screen row as text placed at the given columns (from 1), blanks between.
std::string RowOf(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string row;
  for (const auto& [column, text] : pieces) {
    // Columns count from 1, so a piece for column 50 needs 49 characters before it.
    row.resize(static_cast<std::size_t>(column - 1), ' ');
    row += text;
  }
  return row;
}

// A bank QUIZ in the rig's folder, and the set-up answers asking for `requested` of its questions.
BookletSetup OpenTestBank(TestRig& rig, const std::vector<QuestionRecord>& records, int requested) {
  test::WriteBank(rig.folder, "QUIZ.FIL", records);
  BookletSetup setup;
  setup.bankName = "QUIZ";
  setup.requestedCount = requested;
  return setup;
}

TEST(Tallies, TypeListsHoldRecordNumbersInRecordOrder) {
  TestRig rig;
  const BookletSetup setup = OpenTestBank(rig, test::NoTrueFalseBank(), 12);
  rig.Line("2").Line("0").Line("5");
  const Tallies tallies = DivideIntoTypes(rig.context, setup);
  const Tallies& t = tallies;
  EXPECT_EQ(t.count[0], 0);
  ASSERT_EQ(t.count[1], 7);
  ASSERT_EQ(t.count[2], 3);
  ASSERT_EQ(t.count[3], 2);
  const int mc[] = {1, 2, 3, 4, 5, 8, 12};
  // The lists are filled from entry 1 on; entry 0 holds no record number.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t.typeList[1][i + 1], mc[i]);
  EXPECT_EQ(t.typeList[2][1], 6);
  EXPECT_EQ(t.typeList[2][2], 9);
  EXPECT_EQ(t.typeList[2][3], 11);
  EXPECT_EQ(t.typeList[3][1], 7);
  EXPECT_EQ(t.typeList[3][2], 10);
  EXPECT_EQ(t.pointsEach[1], 2);
  EXPECT_EQ(t.pointsEach[2], 0);
  EXPECT_EQ(t.pointsEach[3], 5);
  // 7 questions at 2 points, 3 at 0 and 2 at 5 make 14 + 0 + 10 = 24.
  EXPECT_EQ(t.totalPoints, 24);
}

TEST(Tallies, PleaseWaitIsShownBeforeTheBankIsRead) {
  TestRig rig;
  const BookletSetup setup = OpenTestBank(rig, test::NoTrueFalseBank(), 12);
  rig.Line("2").Line("0").Line("5");
  const Tallies tallies = DivideIntoTypes(rig.context, setup);
  ASSERT_FALSE(rig.display.shown.empty());
  // The first recorded screen must have the message but not yet the heading of the table, which
  // shows that the teacher sees it before the work is done.
  const std::string& first = rig.display.shown.front();
  EXPECT_EQ(test::ShownRow(first, 2), "Dividing file into four types of questions...please wait...") << first;
  EXPECT_EQ(test::ShownRow(first, 4), "") << "shown only once the bank was read:\n" << first;
}

TEST(Tallies, TheTableAsTheTeacherSeesIt) {
  TestRig rig;
  std::vector<QuestionRecord> bank;
  for (int i = 0; i < 10; ++i) bank.push_back(WithChoiceAAndAnswer("+", "T"));
  for (int i = 0; i < 5; ++i) bank.push_back(WithChoiceAAndAnswer("", "X"));
  const BookletSetup setup = OpenTestBank(rig, bank, 15);
  rig.Line("2").Line("4");
  const Tallies tallies = DivideIntoTypes(rig.context, setup);
  EXPECT_EQ(rig.Row(1), "");
  EXPECT_EQ(rig.Row(2), "Dividing file into four types of questions...please wait...");
  EXPECT_EQ(rig.Row(3), "");
  EXPECT_EQ(rig.Row(4), "Questions of the following types have been found in your file...");
  EXPECT_EQ(rig.Row(5), "");
  EXPECT_EQ(rig.Row(6), RowOf({{20, "True / False      = "}, {40, " 10"}, {50, "Pts each? 2"}}));
  // The rows of the two types that do not occur stay empty; Short Answer is not moved up from row
  // 9.
  EXPECT_EQ(rig.Row(7), "");
  EXPECT_EQ(rig.Row(8), "");
  EXPECT_EQ(rig.Row(9), RowOf({{20, "Short Answer      = "}, {40, " 5"}, {50, "Pts each? 4"}}));
  EXPECT_EQ(rig.Row(10), std::string(65, '='));
  EXPECT_EQ(rig.Row(11), std::string(49, ' ') + "Total pts 40");
  EXPECT_EQ(rig.Row(12), "");
  EXPECT_EQ(tallies.pointsEach[0], 2);
  EXPECT_EQ(tallies.pointsEach[3], 4);
  // 10 questions at 2 points and 5 at 4 make 20 + 20 = 40.
  EXPECT_EQ(tallies.totalPoints, 40);
}

TEST(Tallies, AllCountsAreShownBeforeTheFirstPointsQuestion) {
  TestRig rig;
  const BookletSetup setup = OpenTestBank(rig, test::EveryTypeBank(), 5);
  // No keys: the first points question runs out of script, with the counts already shown.
  EXPECT_THROW(DivideIntoTypes(rig.context, setup), test::ScriptExhausted);
  EXPECT_EQ(rig.Row(6), RowOf({{20, "True / False      = "}, {40, " 2"}, {50, "Pts each?"}}));
  EXPECT_EQ(rig.Row(7), std::string(19, ' ') + "Multiple Choice   =  1");
  EXPECT_EQ(rig.Row(8), std::string(19, ' ') + "Fill-in-the-Blank =  1");
  EXPECT_EQ(rig.Row(9), std::string(19, ' ') + "Short Answer      =  1");
  // The count's leading blank in column 40, its digits from column 41.
  EXPECT_EQ(rig.screen.At(6, 40).character, ' ');
  EXPECT_EQ(rig.screen.At(6, 41).character, '2');
}

TEST(Tallies, NoQuestionsAsksNoPointsAndTotalsZero) {
  // A negative request is treated like zero: no type rows, no questions asked and no key taken,
  // but the rule and a total of 0 still appear.
  for (int requested : {0, -3}) {
    TestRig rig;
    const BookletSetup setup = OpenTestBank(rig, test::EveryTypeBank(), requested);
    const Tallies tallies = DivideIntoTypes(rig.context, setup);
    for (int row = 6; row <= 9; ++row) EXPECT_EQ(rig.Row(row), "") << requested;
    EXPECT_EQ(rig.Row(10), std::string(65, '='));
    EXPECT_EQ(rig.Row(11), std::string(49, ' ') + "Total pts 0");
    EXPECT_EQ(tallies.totalPoints, 0);
    EXPECT_EQ(tallies.pointsEach, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(rig.keyboard.Taken(), 0u);
  }
}

TEST(Tallies, PointsAreRoundedAndANonNumberIsZero) {
  TestRig rig;
  const BookletSetup setup = OpenTestBank(rig, test::EveryTypeBank(), 5);
  // Halves go to the even neighbour, so 2.5 becomes 2 but 3.5 becomes 4. "many" counts as 0, and a
  // negative entry is kept.
  rig.Line("2.5").Line("many").Line("-3").Line("3.5");
  const Tallies tallies = DivideIntoTypes(rig.context, setup);
  const Tallies& t = tallies;
  EXPECT_EQ(t.pointsEach, (std::array<int, 4>{2, 0, -3, 4}));
  // Only true/false has two questions; the other types have one each, so the sum is 4 + 0 - 3 + 4
  // = 5.
  EXPECT_EQ(t.totalPoints, 2 * 2 + 0 - 3 + 4);
  EXPECT_EQ(rig.Row(11), std::string(49, ' ') + "Total pts 5");
}

// After each entry its row shows the whole number that counts, not what was
// typed; a long entry that ran on into the next row leaves no trace there.
TEST(Tallies, TheRowShowsThePointsThatCount) {
  TestRig rig;
  const BookletSetup setup = OpenTestBank(rig, test::EveryTypeBank(), 5);
  // The first entry is 46 characters long and starts in column 60, which carries it past the end
  // of its row. It still counts as 1.5 and is shown as 2.
  rig.Line("1.5" + std::string(30, ' ') + "points, or so").Line("2.5").Line("many").Line(" -3");
  const Tallies tallies = DivideIntoTypes(rig.context, setup);
  EXPECT_TRUE(test::ScreenShows(rig.screen, R"(

Dividing file into four types of questions...please wait...

Questions of the following types have been found in your file...

                   True / False      =  2        Pts each? 2
                   Multiple Choice   =  1        Pts each? 2
                   Fill-in-the-Blank =  1        Pts each? 0
                   Short Answer      =  1        Pts each? -3
=================================================================
                                                 Total pts 3














)"));
  // The total on the screen follows from these rounded values: 2 x 2 + 2 + 0 - 3 = 3.
  EXPECT_EQ(tallies.pointsEach, (std::array<int, 4>{2, 2, 0, -3}));
}

TEST(Tallies, ALargeTotalDoesNotWrapAround) {
  TestRig rig;
  std::vector<QuestionRecord> bank(300, WithChoiceAAndAnswer("Paris", "A"));
  const BookletSetup setup = OpenTestBank(rig, bank, 300);
  // The largest signed 16-bit number, so with 300 questions the total of 9830100 is far beyond
  // what 16 bits can hold.
  rig.Line("32767");
  const Tallies tallies = DivideIntoTypes(rig.context, setup);
  EXPECT_EQ(tallies.totalPoints, 300L * 32767);
  EXPECT_EQ(rig.Row(11), std::string(49, ' ') + "Total pts 9830100");
}

}  // namespace
}  // namespace kwz
