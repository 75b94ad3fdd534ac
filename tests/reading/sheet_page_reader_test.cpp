// Reading made scans of a sheet: every clear mark read on its own bubble,
// whatever the copier or the phone did to the page, and no mark ever read
// on another bubble; doubtful marks flagged, not guessed.
#include "reading/sheet_page_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include <opencv2/imgcodecs.hpp>

#include "platform/base/failure.h"
#include "reading/sheet_scans.h"
#include "support/scan_sheet.h"
#include "support/made_scans.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::Pen;

struct Marked {
  int question;  // 0: the id grid
  std::string label;
  Pen pen;
  int cell = 0;
};

// One of each way of marking, on its own question; a tick on question 15's
// box; the id 402173 bubbled in the grid.
const std::vector<Marked> kMarks = {
    {1, "A", Pen::Full},     {2, "C", Pen::Pencil},     {3, "E", Pen::Overrun},  {4, "B", Pen::Faint},
    {5, "D", Pen::Half},     {6, "B", Pen::Cross},      {7, "C", Pen::StrayLine}, {8, "B", Pen::Full},
    {8, "D", Pen::Full},     {9, "E", Pen::Pencil},     {11, "A", Pen::Overrun}, {12, "B", Pen::Full},
    {15, "R", Pen::Tick},    {17, "2", Pen::Full},      {0, "4", Pen::Full, 0},  {0, "0", Pen::Pencil, 1},
    {0, "2", Pen::Full, 2},  {0, "1", Pen::Full, 3},    {0, "7", Pen::Overrun, 4}, {0, "3", Pen::Full, 5},
};

bool Clear(Pen pen) { return pen == Pen::Full || pen == Pen::Pencil || pen == Pen::Overrun || pen == Pen::Tick; }

// An unnamed sheet of 14 questions A to E, two fill-ins and a short answer of 3 points.
SheetPlan Plan() {
  SheetPlan plan = test::LettersPlan("HIST", "3", 14, {"A", "B", "C", "D", "E"});
  plan.questions.push_back({15, SheetAnswerKind::Tick, {}, 1});
  plan.questions.push_back({16, SheetAnswerKind::Tick, {}, 1});
  plan.questions.push_back({17, SheetAnswerKind::Points, {}, 3});
  return plan;
}

class MadeSheet {
 public:
  MadeSheet() : layout(LayOutSheet(Plan()).at(0)), targets(TargetsOfPage(layout)) {
    pdf = folder.Path() / "sheet.pdf";
    test::WriteSheetPdf({layout}, pdf);
  }
  cv::Mat Filled(double dpi) const {
    cv::Mat page = test::RenderPdfPage(pdf, 1, dpi);
    std::uint32_t seed = 1;
    for (const Marked& m : kMarks) {
      const SheetBubble& b = layout.bubbles[test::BubbleOf(layout, m.question, m.label, m.cell)];
      test::MarkWithPen(page, dpi, {b.x, b.y}, b.radius, m.pen, seed++);
    }
    return page;
  }
  SheetPageRead Read(const cv::Mat& picture) const {
    return ReadSheetPage(picture, [&](const std::string& code) {
      if (code != layout.codeText) Fail(FAIL_MEDIA_ERROR, "not this sheet");
      return targets;
    });
  }
  test::TempFolder folder;
  SheetPageLayout layout;
  SheetTargets targets;
  std::filesystem::path pdf;
};

struct Case {
  double dotsPerInch;
  test::Spoiling spoiling;
};

// From the flatbed's clean scan to a phone's photograph of a crumpled desk.
const std::vector<Case> kCases = {
    {300, {"straight at 300 dpi"}},
    {150, {"150 dpi turned a quarter, JPEG of quality 30", 1, 0, false, 0, 0, false, 30}},
    {200, {"200 dpi upside down, skewed, noisy", 2, 2.5, false, 0, 6}},
    {200, {"200 dpi turned three quarters, blurred", 3, 0, false, 1.2}},
    {200, {"a phone's photograph on a desk, with a shadow", 0, 0, true, 0.8, 4, true, 40}},
    {200, {"black and white, skewed", 0, -1.5, false, 0, 0, false, 0, true}},
    {300, {"300 dpi shadowed, JPEG of quality 25", 0, 1, false, 0, 3, true, 25}},
    {150, {"150 dpi black and white, turned a quarter", 1, 0.7, false, 0, 0, false, 0, true}},
    {200, {"a phone's photograph upside down, blurred", 2, 0, true, 1.5, 5, false, 35}},
    {600, {"600 dpi skewed, JPEG of quality 50", 0, -3, false, 0, 2, false, 50}},
    {150, {"150 dpi skewed far, turned a quarter back", 3, 6, false, 0.6, 4, false, 40}},
};

std::string CaseName(const Case& c) {
  std::string name;
  for (char ch : c.spoiling.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

class SheetPageReaderOnScans : public testing::TestWithParam<Case> {};

TEST_P(SheetPageReaderOnScans, ReadsEveryClearMarkOnItsBubbleAndFlagsTheDoubtful) {
  static const MadeSheet made;
  static std::map<double, cv::Mat> filled;
  const Case& c = GetParam();
  if (!filled.count(c.dotsPerInch)) filled[c.dotsPerInch] = made.Filled(c.dotsPerInch);
  const cv::Mat scan = test::Spoil(filled[c.dotsPerInch], c.spoiling, 7);
  const SheetPageRead read = made.Read(scan);
  ASSERT_EQ(read.outcome, PageOutcome::Sheet) << read.why;
  EXPECT_EQ(read.code, made.layout.codeText);
  ASSERT_EQ(read.marks.size(), made.layout.bubbles.size());
  std::map<std::size_t, Pen> pens;
  for (const Marked& m : kMarks) pens[test::BubbleOf(made.layout, m.question, m.label, m.cell)] = m.pen;
  for (std::size_t i = 0; i < read.marks.size(); ++i) {
    const MarkVerdict& v = read.marks[i].verdict;
    const SheetBubble& b = made.layout.bubbles[i];
    const std::string where = "question " + std::to_string(b.question) + " cell " + std::to_string(b.cell) + " " +
                              b.label + " (" + v.reason + ")";
    const auto pen = pens.find(i);
    if (pen == pens.end() || pen->second == Pen::StrayLine) {
      EXPECT_EQ(v.state, MarkState::Empty) << where;
    } else if (Clear(pen->second)) {
      EXPECT_EQ(v.state, MarkState::Filled) << where;
    } else {
      EXPECT_NE(v.state, MarkState::Filled) << where;
      // A copier's black and white leaves nothing of a faint pencil.
      if (!(c.spoiling.blackAndWhite && pen->second == Pen::Faint)) {
        EXPECT_EQ(v.state, MarkState::Doubtful) << where;
      }
    }
  }
}

std::string TestNameOf(const testing::TestParamInfo<Case>& info) { return CaseName(info.param); }

INSTANTIATE_TEST_SUITE_P(Spoilings, SheetPageReaderOnScans, testing::ValuesIn(kCases), TestNameOf);

}  // namespace
}  // namespace kwz
