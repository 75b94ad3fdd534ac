// The physical rules of the scannable sheet, which the writer and the reader
// both rely on, hold on A4 and Letter for sheets of every shape: everything
// inside the marks and the printable area, bubbles wide enough and apart,
// nothing over the code, every question once in order with the bubbles its
// kind asks for, and a code on every page naming its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sheets/sheet_code.h"
#include "sheets/sheet_layout.h"

namespace kwz {
namespace {

// The points stay 0 here and for a tick: the checks below read them for the Points kind alone.
SheetQuestion Letters(int number, std::vector<std::string> letters) {
  return {number, SheetAnswerKind::Letters, std::move(letters), 0};
}
SheetQuestion Tick(int number) { return {number, SheetAnswerKind::Tick, {}, 0}; }
SheetQuestion Points(int number, int points) { return {number, SheetAnswerKind::Points, {}, points}; }

// A booklet as P makes them: true/false first, then multiple choice, fill-in, short answer.
std::vector<SheetQuestion> Booklet(int trueFalse, int choices, int fillIns, int shortAnswers, int points) {
  // One counter runs through all four loops, so the questions are numbered from 1 without a gap
  // whatever mix is asked for. The order tests compare against these numbers.
  std::vector<SheetQuestion> qs;
  int n = 0;
  for (int i = 0; i < trueFalse; ++i) qs.push_back(Letters(++n, {"T", "F"}));
  const std::vector<std::string> abcde = {"A", "B", "C", "D", "E"};
  // The number of choices cycles through 2, 3, 4 and 5: question i = 0 gets A and B, i = 3 gets A
  // to E, i = 4 starts again at two. The remainder is at most 3, so the end never passes the five
  // letters.
  for (int i = 0; i < choices; ++i)
    qs.push_back(Letters(++n, std::vector<std::string>(abcde.begin(), abcde.begin() + 2 + i % 4)));
  for (int i = 0; i < fillIns; ++i) qs.push_back(Tick(++n));
  // Each short answer is worth one point more than the one before, so a single booklet covers a
  // range of scores: 30 of them from 9 points run from 9 to 38.
  for (int i = 0; i < shortAnswers; ++i) qs.push_back(Points(++n, points + i));
  return qs;
}

// One sheet to lay out, with the name that failures are reported under. The idDigits go into the
// plan of a named sheet too, where the tests expect no grid to come of them.
struct Case {
  const char* name;
  SheetPaper paper;
  bool named;
  std::vector<SheetQuestion> questions;
  int idDigits;
};

// The test name, booklet number and student are fixed, because the tests of the page code and of
// the name line compare with these very values.
SheetPlan PlanOf(const Case& c) {
  SheetPlan plan;
  plan.testName = "BIOLOGY";
  plan.bookletNumber = "12";
  plan.paper = c.paper;
  plan.questions = c.questions;
  plan.idDigits = c.idDigits;
  // Leaving the student unset is what makes a sheet unnamed. The name has letters outside ASCII,
  // so its line must come through with its UTF-8 bytes unchanged.
  if (c.named) plan.student = SheetStudent{"20231234", "Zoë Åkesson-Llewellyn"};
  return plan;
}

// Seven shapes of sheet, each on both papers and both named and unnamed: 28 cases, which the tests
// that loop over them all share.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (SheetPaper paper : {SheetPaper::A4, SheetPaper::Letter}) {
    for (bool named : {true, false}) {
      cases.push_back({"one question", paper, named, {Letters(1, {"T", "F"})}, 6});
      cases.push_back({"five choices", paper, named, Booklet(0, 12, 0, 0, 0), 6});
      cases.push_back({"a full booklet", paper, named, Booklet(60, 150, 50, 40, 3), 6});
      cases.push_back({"big points", paper, named, Booklet(2, 2, 2, 30, 9), 6});
      // 32767 needs at least five cells of one digit each, so this case stretches a single
      // question furthest.
      cases.push_back({"huge points", paper, named, {Points(1, 33), Points(2, 150), Points(3, 32767)}, 6});
      // A sheet without questions must still come out as at least one page, with its marks and
      // code.
      cases.push_back({"no questions", paper, named, {}, 6});
      cases.push_back({"long ids", paper, named, Booklet(5, 5, 5, 5, 2), kMaxIdDigits});
    }
  }
  return cases;
}

std::string Label(const Case& c) {
  return std::string(c.name) + (c.paper == SheetPaper::A4 ? " on A4" : " on Letter") +
         (c.named ? ", named" : ", unnamed");
}

// Strict comparisons, so rectangles that only touch do not overlap: one from x = 0 with width 5
// and one from x = 5 fail the test 5 < 5.
bool Overlap(const SheetRect& a, const SheetRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// A bubble's x and y are its centre. For a circle the bounding square also takes in the corners,
// which makes the checks using it slightly stricter than the outline needs.
SheetRect BoundsOf(const SheetBubble& b) { return {b.x - b.radius, b.y - b.radius, 2 * b.radius, 2 * b.radius}; }

// The area the corner marks bound, less the marks themselves.
bool InsideMarks(const SheetRect& r, const SheetPageLayout& page) {
  // The marks are ordered top left, top right, bottom left, bottom right, so the first and the
  // last span the whole area. The strips between two marks count as inside; only the marks
  // themselves are cut out.
  const SheetRect& topLeft = page.cornerMarks[0];
  const SheetRect& bottomRight = page.cornerMarks[3];
  if (r.x < topLeft.x || r.y < topLeft.y) return false;
  if (r.x + r.width > bottomRight.x + bottomRight.width || r.y + r.height > bottomRight.y + bottomRight.height)
    return false;
  for (const SheetRect& mark : page.cornerMarks)
    if (Overlap(r, mark)) return false;
  return true;
}

// The space between two bubbles' outlines: circles, or a tick box's square.
double Gap(const SheetBubble& a, const SheetBubble& b) {
  // Centre distance less both radii: two circles of radius 2 with centres 6 apart leave 2. The
  // result is negative when they overlap.
  if (!a.square && !b.square) return std::hypot(a.x - b.x, a.y - b.y) - a.radius - b.radius;
  if (a.square && b.square) {
    const double dx = std::abs(a.x - b.x) - a.radius - b.radius, dy = std::abs(a.y - b.y) - a.radius - b.radius;
    // Boxes apart both ways are nearest at their corners; otherwise the larger difference is the
    // gap, negative if they overlap. With radii of 2, centres 7 and 8 apart give dx 3, dy 4 and a
    // gap of 5; centres 7 and 0 apart give dx 3, dy -4 and a gap of 3.
    return dx > 0 && dy > 0 ? std::hypot(dx, dy) : std::max(dx, dy);
  }
  const SheetBubble& box = a.square ? a : b;
  const SheetBubble& circle = a.square ? b : a;
  // The distance from the circle's centre to the nearest point of the box, taken as 0 along an
  // axis where the centre lies within the box's span. With both radii 2 and the centre 5 and 6
  // away, dx is 3, dy is 4 and the gap is 5 - 2 = 3.
  const double dx = std::max(std::abs(circle.x - box.x) - box.radius, 0.0);
  const double dy = std::max(std::abs(circle.y - box.y) - box.radius, 0.0);
  return std::hypot(dx, dy) - circle.radius;
}

TEST(SheetLayout, KeepsThePhysicalRulesOnEveryPage) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Label(c));
    const std::vector<SheetPageLayout> pages = LayOutSheet(PlanOf(c));
    // Without this an empty layout would pass, since every check below sits inside the loop over
    // the pages.
    ASSERT_FALSE(pages.empty());
    const auto [width, height] = SheetPaperSize(c.paper);
    for (const SheetPageLayout& page : pages) {
      SCOPED_TRACE("page " + std::to_string(page.page));
      EXPECT_EQ(page.width, width);
      EXPECT_EQ(page.height, height);
      // Four identical marks, their outer corners 8 mm from the edges.
      for (const SheetRect& mark : page.cornerMarks) {
        EXPECT_EQ(mark.width, kMarkSide);
        EXPECT_EQ(mark.height, kMarkSide);
      }
      EXPECT_NEAR(page.cornerMarks[0].x, kMarkInset, 1e-9);
      EXPECT_NEAR(page.cornerMarks[0].y, kMarkInset, 1e-9);
      // A mark's x and y are its top left corner, so its side is added to reach the outer corner
      // at the bottom right.
      EXPECT_NEAR(width - (page.cornerMarks[3].x + kMarkSide), kMarkInset, 1e-9);
      EXPECT_NEAR(height - (page.cornerMarks[3].y + kMarkSide), kMarkInset, 1e-9);
      EXPECT_NEAR(page.cornerMarks[1].y, page.cornerMarks[0].y, 1e-9);
      EXPECT_NEAR(page.cornerMarks[2].x, page.cornerMarks[0].x, 1e-9);
      EXPECT_GE(kMarkInset, kPrintableInset);
      // The code in the top right, inside the marks.
      EXPECT_TRUE(InsideMarks(page.code, page));
      // The code's x is its left edge, so the whole of it lies in the right half, and its bottom
      // edge stays within the top quarter.
      EXPECT_GT(page.code.x, width / 2);
      EXPECT_LT(page.code.y + page.code.height, height / 4);
      for (const SheetRect& box : page.boxes) {
        EXPECT_TRUE(InsideMarks(box, page));
        EXPECT_FALSE(Overlap(box, page.code));
      }
      for (const SheetText& text : page.texts) {
        // Sideways it is the anchor point that is held within the margins. Upwards the text is
        // taken to reach its size above y.
        EXPECT_GT(text.x, kMarkInset);
        EXPECT_LT(text.x, width - kMarkInset);
        EXPECT_GT(text.y - text.size, kMarkInset);
        EXPECT_LT(text.y, height - kMarkInset);
      }
      for (std::size_t i = 0; i < page.bubbles.size(); ++i) {
        const SheetBubble& a = page.bubbles[i];
        EXPECT_GE(2 * a.radius, 4.0);
        EXPECT_TRUE(InsideMarks(BoundsOf(a), page)) << a.question << a.label;
        EXPECT_FALSE(Overlap(BoundsOf(a), page.code)) << a.question << a.label;
        for (const SheetRect& box : page.boxes) EXPECT_FALSE(Overlap(BoundsOf(a), box)) << a.question << a.label;
        // Starting at i + 1 compares each pair once, digits of the id grid included. The 1e-9 lets
        // a gap laid out as exactly 1.5 pass after rounding. The assertion ends the test at the
        // first pair too close, so one bad spacing is not reported for every pair.
        for (std::size_t j = i + 1; j < page.bubbles.size(); ++j)
          ASSERT_GE(Gap(a, page.bubbles[j]), 1.5 - 1e-9)
              << "question " << a.question << " " << a.label << " and " << page.bubbles[j].question << " "
              << page.bubbles[j].label;
      }
    }
  }
}

TEST(SheetLayout, HoldsEveryQuestionOnceInOrderWithTheBubblesOfItsKind) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Label(c));
    const std::vector<SheetPageLayout> pages = LayOutSheet(PlanOf(c));
    std::vector<int> order;
    std::map<int, std::vector<SheetBubble>> bubblesOf;
    for (const SheetPageLayout& page : pages) {
      // The pages' lists are joined in page order, so the one comparison with the expected numbers
      // catches a question that is missing, listed twice, split over two pages or out of place.
      order.insert(order.end(), page.questions.begin(), page.questions.end());
      for (const SheetBubble& b : page.bubbles)
        if (b.role != BubbleRole::IdDigit) bubblesOf[b.question].push_back(b);
      // Each question's bubbles stand on the page that lists it.
      for (const SheetBubble& b : page.bubbles) {
        if (b.role != BubbleRole::IdDigit) {
          EXPECT_NE(std::find(page.questions.begin(), page.questions.end(), b.question), page.questions.end());
        }
      }
    }
    std::vector<int> expected;
    for (const SheetQuestion& q : c.questions) expected.push_back(q.number);
    EXPECT_EQ(order, expected);
    for (const SheetQuestion& q : c.questions) {
      SCOPED_TRACE("question " + std::to_string(q.number));
      // A question without bubbles gets an empty list here, which then fails the comparison for
      // its kind.
      const std::vector<SheetBubble>& bs = bubblesOf[q.number];
      switch (q.kind) {
        case SheetAnswerKind::Letters: {
          std::vector<std::string> labels;
          for (const SheetBubble& b : bs) {
            EXPECT_EQ(b.role, BubbleRole::Answer);
            EXPECT_FALSE(b.square);
            labels.push_back(b.label);
          }
          // Compared as a list in page order, so a missing, doubled or swapped letter fails.
          EXPECT_EQ(labels, q.letters);
          break;
        }
        case SheetAnswerKind::Tick:
          ASSERT_EQ(bs.size(), 1u);
          EXPECT_EQ(bs[0].role, BubbleRole::Tick);
          EXPECT_TRUE(bs[0].square);
          EXPECT_GE(2 * bs[0].radius, 4.0);
          break;
        case SheetAnswerKind::Points: {
          // One mark a cell: every score 0..points is bubbled one way, and no cell reaches past the points.
          std::map<int, std::set<int>> valuesOf;
          for (const SheetBubble& b : bs) {
            EXPECT_EQ(b.role, BubbleRole::Points);
            valuesOf[b.cell].insert(b.value);
          }
          if (valuesOf.size() == 1) {
            std::set<int> all;
            for (int v = 0; v <= q.points; ++v) all.insert(v);
            EXPECT_EQ(valuesOf.begin()->second, all);
          } else {
            // Split into digits, a score must find each digit's value in its cell. For 150 points
            // the samples are 0, 1, 75, 149 and 150; 75 needs 5 in cell 0, 70 in cell 1 and 0 in
            // cell 2. The map runs through the cells in ascending order, which keeps power in step
            // with the place.
            for (int v : {0, 1, q.points / 2, q.points - 1, q.points}) {
              int power = 1;
              for (const auto& [cell, values] : valuesOf) {
                EXPECT_TRUE(values.count(v / power % 10 * power)) << v << " in cell " << cell;
                power *= 10;
              }
              // After the loop power is 10 to the number of cells. It must exceed the points, or
              // the leading digit would have no cell: 150 needs three cells, as 100 is too small
              // and 1000 is enough.
              EXPECT_GT(power, q.points);
            }
            EXPECT_LE(*valuesOf.rbegin()->second.rbegin(), q.points);
          }
          // The sets above hide a value bubbled twice; the plain count does not. A question of 4
          // points must have exactly 5 bubbles, 0 to 4.
          if (q.points < kBubblesPerLine) {
            EXPECT_EQ(bs.size(), static_cast<std::size_t>(q.points) + 1);
          }
          break;
        }
      }
    }
  }
}

TEST(SheetLayout, NumbersEveryRowAtItsLeft) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Label(c));
    for (const SheetPageLayout& page : LayOutSheet(PlanOf(c))) {
      for (int number : page.questions) {
        // The digits of the id grid are passed over, so the row is found by a bubble that really
        // answers the question.
        const auto first = std::find_if(page.bubbles.begin(), page.bubbles.end(), [number](const SheetBubble& b) {
          return b.role != BubbleRole::IdDigit && b.question == number;
        });
        ASSERT_NE(first, page.bubbles.end());
        // The same digits may stand elsewhere on the page, so the text must also lie within half a
        // line of the question's first bubble.
        const auto label = std::find_if(page.texts.begin(), page.texts.end(), [&](const SheetText& t) {
          return t.text == std::to_string(number) && std::abs(t.y - first->y) < kLinePitch / 2;
        });
        ASSERT_NE(label, page.texts.end()) << "question " << number;
        // Aligned right, the number ends at its x, so an x left of the bubble's outline puts the
        // whole number clear of it.
        EXPECT_EQ(label->align, SheetTextAlign::Right);
        EXPECT_LT(label->x, first->x - first->radius);
      }
    }
  }
}

TEST(SheetLayout, GivesAnUnnamedSheetAnIdGridAndANameBoxOnEveryPage) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Label(c));
    for (const SheetPageLayout& page : LayOutSheet(PlanOf(c))) {
      std::map<int, std::vector<int>> digitsOf;
      for (const SheetBubble& b : page.bubbles)
        if (b.role == BubbleRole::IdDigit) digitsOf[b.cell].push_back(b.value);
      const bool hasName = std::any_of(page.texts.begin(), page.texts.end(), [](const SheetText& t) {
        return t.text == "Name: Zoë Åkesson-Llewellyn";
      });
      if (c.named) {
        EXPECT_TRUE(digitsOf.empty());
        EXPECT_TRUE(page.boxes.empty());
        EXPECT_TRUE(hasName);
        // The rest concerns the grid and boxes, which a named sheet does not have.
        continue;
      }
      EXPECT_FALSE(hasName);
      ASSERT_EQ(digitsOf.size(), static_cast<std::size_t>(c.idDigits));
      // The digits are compared in page order, so each column must hold 0 to 9 once and ascending.
      for (const auto& [column, digits] : digitsOf)
        EXPECT_EQ(digits, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << "column " << column;
      // The name box and one box a digit to write it in.
      EXPECT_EQ(page.boxes.size(), static_cast<std::size_t>(c.idDigits) + 1);
    }
  }
}

TEST(SheetLayout, NamesEachPageInItsCode) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(Label(c));
    const std::vector<SheetPageLayout> pages = LayOutSheet(PlanOf(c));
    for (const SheetPageLayout& page : pages) {
      const auto code = ParseSheetCode(page.codeText);
      ASSERT_TRUE(code) << page.codeText;
      EXPECT_EQ(code->testName, "BIOLOGY");
      EXPECT_EQ(code->bookletNumber, "12");
      EXPECT_EQ(code->page, page.page);
      // Each page's code carries the total, so it can only be right once the whole sheet has been
      // divided into pages.
      EXPECT_EQ(code->pages, static_cast<int>(pages.size()));
      EXPECT_EQ(code->studentId, c.named ? "20231234" : "");
      // A named sheet must say 0, since the parser refuses a code that has both a student id and a
      // grid.
      EXPECT_EQ(code->idDigits, c.named ? 0 : c.idDigits);
      EXPECT_EQ(page.pages, static_cast<int>(pages.size()));
    }
  }
}

TEST(SheetLayout, TakesMorePagesForMoreQuestionsAndFewForAClassTest) {
  auto pagesFor = [](SheetPaper paper, bool named, int questions) {
    SheetPlan plan;
    plan.testName = "T";
    plan.paper = paper;
    plan.questions = Booklet(0, questions, 0, 0, 0);
    if (named) plan.student = SheetStudent{"1", "A"};
    return LayOutSheet(plan).size();
  };
  for (SheetPaper paper : {SheetPaper::A4, SheetPaper::Letter}) {
    EXPECT_EQ(pagesFor(paper, true, 40), 1u);
    EXPECT_EQ(pagesFor(paper, false, 30), 1u);
    EXPECT_GT(pagesFor(paper, true, 300), 2u);
    // The id grid and name box take room from the questions, so an unnamed sheet may need more
    // pages but never fewer.
    EXPECT_GE(pagesFor(paper, false, 300), pagesFor(paper, true, 300));
  }
  // Letter is shorter than A4: it never holds more.
  EXPECT_GE(pagesFor(SheetPaper::Letter, true, 300), pagesFor(SheetPaper::A4, true, 300));
}

// The reader lays a page out from its code, which holds the id but not the
// name: the bubbles must stand where they do whoever the sheet is for.
TEST(SheetLayout, PlacesTheBubblesWhateverTheStudentIsCalled) {
  SheetPlan plan;
  plan.testName = "HISTORY";
  plan.questions = Booklet(10, 20, 5, 5, 4);
  plan.student = SheetStudent{"1", "Al"};
  const auto first = LayOutSheet(plan);
  // An id of 14 characters and a name of 200 wide letters, against "1" and "Al", would push the
  // bubbles if either had any say in the layout.
  plan.student = SheetStudent{"98765432109876", std::string(200, 'W')};
  const auto second = LayOutSheet(plan);
  // The sizes are asserted before the loops index both layouts side by side; with different sizes
  // the second could be read past its end.
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t p = 0; p < first.size(); ++p) {
    ASSERT_EQ(first[p].bubbles.size(), second[p].bubbles.size());
    for (std::size_t i = 0; i < first[p].bubbles.size(); ++i) {
      // Compared exactly, without a tolerance: the same questions must go through the same
      // arithmetic.
      EXPECT_EQ(first[p].bubbles[i].x, second[p].bubbles[i].x);
      EXPECT_EQ(first[p].bubbles[i].y, second[p].bubbles[i].y);
    }
  }
}

TEST(SheetLayout, BubblesLargePointsDigitByDigit) {
  SheetPlan plan;
  plan.testName = "T";
  plan.questions = {Points(1, 150)};
  const auto pages = LayOutSheet(plan);
  std::map<int, std::vector<int>> valuesOf;
  // The plan has no student, so digits of an id grid may stand among the bubbles; the role keeps
  // them out of the cells.
  for (const SheetBubble& b : pages[0].bubbles)
    if (b.role == BubbleRole::Points) valuesOf[b.cell].push_back(b.value);
  // The top cell stops at the leading digit of the points, so 200 and above are not offered, while
  // the lower cells hold all ten digits.
  EXPECT_EQ(valuesOf[2], (std::vector<int>{0, 100}));
  EXPECT_EQ(valuesOf[1], (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(valuesOf[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(SheetPaperNamed, KnowsLetterInAnyCaseAndTakesA4Otherwise) {
  EXPECT_EQ(SheetPaperNamed("Letter"), SheetPaper::Letter);
  EXPECT_EQ(SheetPaperNamed("LETTER"), SheetPaper::Letter);
  EXPECT_EQ(SheetPaperNamed("A4"), SheetPaper::A4);
  EXPECT_EQ(SheetPaperNamed(""), SheetPaper::A4);
}

}  // namespace
}  // namespace kwz
