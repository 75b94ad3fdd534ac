// NAME-sheets.pdf: the class's named sheets with the booklets handed out in
// turn, then one unnamed sheet a booklet; every number, letter and name is
// text a search finds, each letter printed at its bubble's centre.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "answer_sheets/answer_sheets_file.h"
#include "answer_sheets/booklet_sheet_plan.h"
#include "answer_sheets/sheet_booklets.h"
#include "sheets/sheet_layout.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::SmallBooklet;

// A point is 1/72 inch and an inch is 25.4 mm, so layout millimetres times this give PDF points:
// the 210 mm width of A4 becomes about 595.3.
constexpr double kPointsPerMm = 72.0 / 25.4;

TEST(BookletSheetPlan, AsksEachQuestionAsItsKindIsAnswered) {
  // The booklet calls itself "BIO3" while the plan is asked for under "BIO"; the sheet has to
  // carry the name passed in, not the booklet's own.
  const SheetPlan plan = SheetPlanOf(SmallBooklet("BIO3", "3", "Letter"), "BIO", std::nullopt, 7);
  EXPECT_EQ(plan.testName, "BIO");
  EXPECT_EQ(plan.bookletNumber, "3");
  EXPECT_EQ(plan.paper, SheetPaper::Letter);
  EXPECT_EQ(plan.idDigits, 7);
  EXPECT_FALSE(plan.student);
  ASSERT_EQ(plan.questions.size(), 7u);
  // Question 5 has the choices a, b, blank and d, yet its letters run A to D: a blank choice
  // inside the row keeps its letter, so D does not slide into C's place. The last two questions
  // have no letters, as their kinds are Tick and Points.
  const std::vector<std::vector<std::string>> letters = {
      {"T", "F"}, {"T", "F"}, {"A", "B"}, {"A", "B", "C", "D", "E"}, {"A", "B", "C", "D"}, {}, {}};
  for (std::size_t i = 0; i < letters.size(); ++i) {
    EXPECT_EQ(plan.questions[i].number, static_cast<int>(i) + 1);
    EXPECT_EQ(plan.questions[i].letters, letters[i]) << "question " << i + 1;
  }
  EXPECT_EQ(plan.questions[0].kind, SheetAnswerKind::Letters);
  EXPECT_EQ(plan.questions[5].kind, SheetAnswerKind::Tick);
  EXPECT_EQ(plan.questions[6].kind, SheetAnswerKind::Points);
  EXPECT_EQ(plan.questions[6].points, 4);
}

// The ids are eight digits long, 20240001 to 20240005, so a plan made from this list must have
// idDigits 8 and not the default.
ClassList FiveStudents() {
  ClassList list;
  list.otherColumns = {"email"};
  for (int i = 1; i <= 5; ++i)
    list.students.push_back({"2024000" + std::to_string(i), "Student Number" + std::to_string(i), {"x"}});
  return list;
}

// A name matches as it stands, or with the booklet's own number added at its end. So "BIO3" is a
// booklet of BIO when its number is 3 but not when it is 4, and "BIOLOGY" does not match merely
// because it begins with BIO.
TEST(BookletSheetPlan, TakesTheBookletsOfATestWithOrWithoutTheirNumber) {
  EXPECT_TRUE(BookletOfTest(SmallBooklet("BIO", "", "A4"), "BIO"));
  EXPECT_TRUE(BookletOfTest(SmallBooklet("BIO", "3", "A4"), "BIO"));
  EXPECT_TRUE(BookletOfTest(SmallBooklet("BIO3", "3", "A4"), "BIO"));
  EXPECT_FALSE(BookletOfTest(SmallBooklet("BIO3", "4", "A4"), "BIO"));
  EXPECT_FALSE(BookletOfTest(SmallBooklet("BIOLOGY", "1", "A4"), "BIO"));
}

TEST(AnswerSheetPlans, HandsTheBookletsOutInTurnThenOneUnnamedSheetEach) {
  const std::vector<Booklet> booklets = {SmallBooklet("BIO", "1"), SmallBooklet("BIO", "2")};
  const ClassList list = FiveStudents();
  const std::vector<SheetPlan> plans = AnswerSheetPlans("BIO", booklets, &list);
  ASSERT_EQ(plans.size(), 7u);
  // Five students over two booklets take 1, 2, 1, 2, 1; the last two entries are the unnamed
  // sheets, one for each booklet, which start again from the first.
  const char* expected[] = {"1", "2", "1", "2", "1", "1", "2"};
  for (std::size_t i = 0; i < plans.size(); ++i) {
    EXPECT_EQ(plans[i].bookletNumber, expected[i]) << "sheet " << i + 1;
    EXPECT_EQ(static_cast<bool>(plans[i].student), i < 5) << "sheet " << i + 1;
    EXPECT_EQ(plans[i].idDigits, 8);
  }
  EXPECT_EQ(plans[3].student->id, "20240004");
  EXPECT_EQ(plans[3].student->name, "Student Number4");

  // Without a class list only the unnamed sheets remain, and with no ids to measure the grid falls
  // back to its default width.
  const std::vector<SheetPlan> unnamed = AnswerSheetPlans("BIO", booklets, nullptr);
  ASSERT_EQ(unnamed.size(), 2u);
  EXPECT_FALSE(unnamed[0].student);
  EXPECT_EQ(unnamed[1].bookletNumber, "2");
  EXPECT_EQ(unnamed[1].idDigits, kDefaultIdDigits);
}

TEST(AnswerSheetsPdf, PrintsEveryLetterAsTextAtItsBubblesCentreAndTheNameOnEveryPage) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  test::TempFolder folder;
  // Enough questions for two pages, on both papers.
  for (const char* paper : {"A4", "Letter"}) {
    SCOPED_TRACE(paper);
    Booklet booklet = SmallBooklet("BIO", "1", paper);
    // Adds questions 8 to 150 to the seven of the small booklet. The page count asserted below
    // depends on there being this many.
    for (int n = 8; n <= 150; ++n)
      booklet.questions.push_back(test::SheetQuestionOf(n, QuestionType::MultipleChoice, {"a", "b", "c"}, "A", 1));
    ClassList list;
    list.students.push_back({"77", "Zoë Åkesson", {}});
    const std::filesystem::path path = folder.Path() / "BIO-sheets.pdf";
    WriteAnswerSheets(path, "BIO", {booklet}, &list);

    // The same plans are laid out again in the order they are written, so page p of the PDF can be
    // compared with expected[p].
    std::vector<SheetPageLayout> expected;
    for (const SheetPlan& plan : AnswerSheetPlans("BIO", {booklet}, &list))
      for (const SheetPageLayout& page : LayOutSheet(plan)) expected.push_back(page);
    const std::vector<test::PdfPage> pages = test::PdfWordBoxes(path);
    ASSERT_EQ(pages.size(), expected.size());
    ASSERT_GE(expected.size(), 4u);  // two pages named, two unnamed
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      const test::PdfPage& page = pages[p];
      const SheetPageLayout& layout = expected[p];
      EXPECT_NEAR(page.width, layout.width * kPointsPerMm, 0.5);
      EXPECT_NEAR(page.height, layout.height * kPointsPerMm, 0.5);
      const std::string text = test::ReadingText(page);
      // The id stands between bars in the code text of a named sheet. Comparing the two searches
      // as booleans checks both directions: a named page must show the name, and an unnamed page
      // must not.
      EXPECT_EQ(text.find("Name: Zoë Åkesson") != std::string::npos, layout.codeText.find("|77|") != std::string::npos)
          << text;
      // Every bubble's letter is a word whose box has the bubble's centre.
      std::multimap<std::string, const test::PdfWord*> words;
      // The same letter occurs many times on a page, hence a multimap. It points into page.words,
      // which outlives it within this pass of the loop.
      for (const test::PdfWord& w : page.words) words.insert({w.text, &w});
      for (const SheetBubble& b : layout.bubbles) {
        bool found = false;
        const auto [from, to] = words.equal_range(b.label);
        for (auto it = from; it != to && !found; ++it) {
          const test::PdfWord& w = *it->second;
          // Only position tells one "A" from another, so the middle of the word's box must lie
          // within 0.8 mm of the bubble's centre both across and down.
          found = std::abs((w.xMin + w.xMax) / 2 - b.x * kPointsPerMm) < 0.8 * kPointsPerMm &&
                  std::abs((w.yMin + w.yMax) / 2 - b.y * kPointsPerMm) < 0.8 * kPointsPerMm;
        }
        EXPECT_TRUE(found) << "question " << b.question << " letter " << b.label;
      }
      // Each question's number stands at the left of its row, on its line.
      for (int number : layout.questions) {
        const SheetBubble* first = nullptr;
        // Takes the first bubble of the question in layout order, leaving out those of the id grid
        // so that a digit there is not mistaken for an answer.
        for (const SheetBubble& b : layout.bubbles)
          if (first == nullptr && b.role != BubbleRole::IdDigit && b.question == number) first = &b;
        ASSERT_NE(first, nullptr);
        const auto [from, to] = words.equal_range(std::to_string(number));
        bool found = false;
        for (auto it = from; it != to; ++it) {
          const test::PdfWord& w = *it->second;
          // The same digits may be printed elsewhere on the page, so a match must end left of the
          // bubble's edge, but within three bubble pitches of its centre, and stand on its line to
          // within 1.5 mm.
          found = found || (w.xMax < (first->x - first->radius) * kPointsPerMm &&
                            w.xMax > (first->x - 3 * kBubblePitch) * kPointsPerMm &&
                            std::abs((w.yMin + w.yMax) / 2 - first->y * kPointsPerMm) < 1.5 * kPointsPerMm);
        }
        EXPECT_TRUE(found) << "question " << number;
      }
    }
  }
}

}  // namespace
}  // namespace kwz
