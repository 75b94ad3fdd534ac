/*
 * Turns a SheetPlan into pages of marks, bubbles, boxes and texts with fixed places in
 * millimetres. LayOutSheet opens a page through NewPage, which also sets the height where rows
 * begin, then asks LinesOf for each question's bubbles and gives them their places column by
 * column. Once the last question is placed the page count is known, and a second pass fills in
 * each page's number and code text. The result depends on the plan alone, so equal plans give
 * equal pages.
 */
#include "sheets/sheet_layout.h"

#include <algorithm>
#include <cctype>

namespace kwz {
namespace {

constexpr double kA4Width = 210.0, kA4Height = 297.0;
constexpr double kLetterWidth = 215.9, kLetterHeight = 279.4;

constexpr double kGap = 3.0;              // between the marks, the code and the heading
constexpr double kContentInset = 12.0;    // the rows' columns from the left and right edges
// The bottom marks begin 15 mm above the paper's edge (kMarkInset + kMarkSide), so this leaves 2
// mm between them and the rows.
constexpr double kRowsBottomInset = 17.0; // the rows end above the bottom marks
constexpr int kRowColumns = 2;
constexpr double kNumberWidth = 9.0;      // a row's number, right-aligned in it
constexpr double kNumberToBubble = 4.5;   // from the number's end to its first bubble's centre
constexpr double kTitleSize = 5.0;
constexpr double kSmallSize = 3.5;
constexpr double kNameSize = 4.5;
constexpr double kLabelSize = 3.0;
constexpr double kNumberSize = 3.5;
constexpr double kNumberBaselineDrop = 1.25;  // a number's baseline below its line's centre
constexpr double kNameBoxHeight = 11.0;
constexpr double kDigitBoxWidth = 6.0;
constexpr double kDigitBoxHeight = 7.0;
constexpr int kIdDigitValues = 10;
// A short answer of more points than this is bubbled digit by digit: three
// lines of 0..points would be the most a row should take.
constexpr int kMostPointsInLines = 3 * kBubblesPerLine - 1;

// Decimal places of a number of at least 1: 1 for 1..9, 2 for 10..99...
int PlacesOf(int n) {
  int places = 1;
  while (n >= 10) {
    n /= 10;
    ++places;
  }
  return places;
}

int PowerOfTen(int place) {
  int power = 1;
  for (int i = 0; i < place; ++i) power *= 10;
  return power;
}

// The bubble lines of one question: each line's bubbles, their labels, values and cell.
struct Line {
  std::vector<SheetBubble> bubbles;  // x and y set when placed
  std::string placeLabel;            // "x10" after a line of tens, else empty
};

// Splits a question into lines of at most kBubblesPerLine bubbles, still without places; the
// number of lines is what LayOutSheet uses to see whether the question fits.
std::vector<Line> LinesOf(const SheetQuestion& q) {
  std::vector<Line> lines;
  auto bubble = [&q](BubbleRole role, std::string label, int value, int cell) {
    SheetBubble b;
    b.role = role;
    b.question = q.number;
    b.cell = cell;
    b.label = std::move(label);
    b.value = value;
    return b;
  };
  switch (q.kind) {
    case SheetAnswerKind::Letters:
      for (std::size_t i = 0; i < q.letters.size(); ++i) {
        if (i % kBubblesPerLine == 0) lines.emplace_back();
        lines.back().bubbles.push_back(bubble(BubbleRole::Answer, q.letters[i], 0, 0));
      }
      // A question without letters still gets one empty line, so that its number is printed and
      // takes up a row.
      if (lines.empty()) lines.emplace_back();
      break;
    case SheetAnswerKind::Tick: {
      SheetBubble box = bubble(BubbleRole::Tick, "R", 0, 0);
      box.radius = kTickSide / 2;
      box.square = true;
      lines.push_back(Line{{box}, ""});
      break;
    }
    case SheetAnswerKind::Points: {
      // Negative points count as 0, which gives a single bubble "0".
      const int points = std::max(q.points, 0);
      // The limit is 32: the values 0 to 32 are 33 bubbles, exactly three full lines.
      if (points <= kMostPointsInLines) {
        for (int v = 0; v <= points; ++v) {
          if (v % kBubblesPerLine == 0) lines.emplace_back();
          lines.back().bubbles.push_back(bubble(BubbleRole::Points, std::to_string(v), v, 0));
        }
        break;
      }
      // Digit by digit, the highest place first; its line goes only as far as the points' own digit.
      const int places = PlacesOf(points);
      for (int place = places - 1; place >= 0; --place) {
        const int power = PowerOfTen(place);
        const int top = place == places - 1 ? points / power : 9;
        Line line;
        line.placeLabel = "x" + std::to_string(power);
        for (int d = 0; d <= top; ++d)
          line.bubbles.push_back(bubble(BubbleRole::Points, std::to_string(d), d * power, place));
        lines.push_back(std::move(line));
      }
      break;
    }
  }
  return lines;
}

// The measures shared by the pages of one sheet. LayOutSheet sets all but contentTop, which
// NewPage fills in.
struct Frame {
  double width = 0;
  double height = 0;
  double codeLeft = 0;
  double contentTop = 0;  // below the heading (and the id grid)
};

std::string TitleOf(const SheetPlan& plan) {
  std::string title = plan.testName;
  if (!plan.bookletNumber.empty()) title += "   booklet " + plan.bookletNumber;
  return title;
}

// The heading, the name and the id grid of one page; returns where the rows may begin.
double LayOutHeading(const SheetPlan& plan, const Frame& frame, SheetPageLayout& page) {
  // On A4 the heading runs from 18 mm to 159 mm, between the left mark and the code. Longer texts
  // are shrunk to this width, so a long name moves nothing else.
  const double left = kMarkInset + kMarkSide + kGap;
  const double headingWidth = frame.codeLeft - kGap - left;
  page.texts.push_back({TitleOf(plan), left, 13.5, kTitleSize, SheetTextAlign::Left, true, headingWidth});
  // The page's place is set once the pages are counted (LayOutSheet).
  page.texts.push_back({"", left, 19.5, kSmallSize, SheetTextAlign::Left, false, headingWidth});
  const double codeBottom = kMarkInset + kCodeSide;
  if (plan.student) {
    page.texts.push_back({"Name: " + plan.student->name, left, 28.0, kNameSize, SheetTextAlign::Left, true,
                          headingWidth});
    page.texts.push_back({"Student number: " + plan.student->id, left, 34.5, kSmallSize, SheetTextAlign::Left,
                          false, headingWidth});
    // Rows of a named sheet begin at 42 mm, 4 mm below the code.
    return codeBottom + 4.0;
  }
  page.texts.push_back({"Name", left, 24.0, kLabelSize, SheetTextAlign::Left, false, 0});
  page.boxes.push_back({left, 25.5, headingWidth, kNameBoxHeight});
  // LayOutSheet clamps the digits in the same way for the code text; the two must agree, or the
  // code would tell of another grid than the one drawn.
  const int digits = std::clamp(plan.idDigits, 1, kMaxIdDigits);
  const double gridTop = codeBottom + 4.0;
  page.texts.push_back({"Student number: write it in the boxes, then fill one bubble in each column", left,
                        gridTop + 2.5, kLabelSize, SheetTextAlign::Left, false, 0});
  const double boxTop = gridTop + 4.0;
  // With the grid's top at 42 mm the boxes begin at 46 mm and the centres of the zeros lie at 57
  // mm.
  const double firstCentreY = boxTop + kDigitBoxHeight + 1.5 + kBubbleRadius;
  for (int column = 0; column < digits; ++column) {
    const double x = left + kBubbleRadius + column * kBubblePitch;
    page.boxes.push_back({x - kDigitBoxWidth / 2, boxTop, kDigitBoxWidth, kDigitBoxHeight});
    for (int digit = 0; digit < kIdDigitValues; ++digit) {
      SheetBubble b;
      b.role = BubbleRole::IdDigit;
      b.cell = column;
      b.label = std::to_string(digit);
      b.value = digit;
      b.x = x;
      b.y = firstCentreY + digit * kIdPitch;
      page.bubbles.push_back(b);
    }
  }
  // The nines are centred at 115.5 mm, so the rows of an unnamed sheet begin at 123 mm.
  return firstCentreY + (kIdDigitValues - 1) * kIdPitch + kBubbleRadius + 5.0;
}

// Starts a page with everything but its questions, and sets frame.contentTop, which has to be read
// after this call.
SheetPageLayout NewPage(const SheetPlan& plan, Frame& frame) {
  SheetPageLayout page;
  page.width = frame.width;
  page.height = frame.height;
  const double far = frame.width - kMarkInset - kMarkSide;
  const double low = frame.height - kMarkInset - kMarkSide;
  // The marks go row by row, not clockwise as in SheetTargets::marksMm; copied straight across,
  // the bottom two would change places.
  page.cornerMarks = {SheetRect{kMarkInset, kMarkInset, kMarkSide, kMarkSide},
                      SheetRect{far, kMarkInset, kMarkSide, kMarkSide},
                      SheetRect{kMarkInset, low, kMarkSide, kMarkSide}, SheetRect{far, low, kMarkSide, kMarkSide}};
  page.code = {frame.codeLeft, kMarkInset, kCodeSide, kCodeSide};
  frame.contentTop = LayOutHeading(plan, frame, page);
  page.texts.push_back({"Fill the bubble of each answer completely with a dark pen or pencil.", frame.width / 2,
                        frame.height - kMarkInset - 2.0, kLabelSize, SheetTextAlign::Centre, false,
                        frame.width - 2 * (kMarkInset + kMarkSide + kGap)});
  return page;
}

}  // namespace

SheetPaper SheetPaperNamed(const std::string& name) {
  std::string lower;
  // The cast matters for bytes above 127: tolower is undefined for a negative char.
  for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower == "letter" ? SheetPaper::Letter : SheetPaper::A4;
}

std::array<double, 2> SheetPaperSize(SheetPaper paper) {
  if (paper == SheetPaper::Letter) return {kLetterWidth, kLetterHeight};
  return {kA4Width, kA4Height};
}

std::vector<SheetPageLayout> LayOutSheet(const SheetPlan& plan) {
  const auto [width, height] = SheetPaperSize(plan.paper);
  Frame frame;
  frame.width = width;
  frame.height = height;
  // On A4 the code's left edge is at 162 mm, 3 mm clear of the top-right mark.
  frame.codeLeft = width - kMarkInset - kMarkSide - kGap - kCodeSide;
  const double columnWidth = (width - 2 * kContentInset) / kRowColumns;
  const double bottom = height - kRowsBottomInset;

  std::vector<SheetPageLayout> pages;
  pages.push_back(NewPage(plan, frame));
  int column = 0;
  double y = frame.contentTop;  // the top of the next line
  for (const SheetQuestion& q : plan.questions) {
    std::vector<Line> lines = LinesOf(q);
    const double needed = static_cast<double>(lines.size()) * kLinePitch;
    // A question is never split: if its lines do not all fit, it moves whole to the next column.
    // On a named A4 sheet the rows run from 42 to 280 mm, which holds exactly 34 lines a column;
    // an unnamed one holds 22.
    if (y + needed > bottom) {
      if (++column == kRowColumns) {
        pages.push_back(NewPage(plan, frame));
        column = 0;
      }
      // The second column begins below the heading too, at the same height as the first.
      y = frame.contentTop;
    }
    // Taken only after a page may have been added, because push_back can move the pages and leave
    // an older reference dangling.
    SheetPageLayout& page = pages.back();
    const double columnLeft = kContentInset + column * columnWidth;
    const double numberRight = columnLeft + kNumberWidth;
    page.texts.push_back({std::to_string(q.number), numberRight, y + kLinePitch / 2 + kNumberBaselineDrop,
                          kNumberSize, SheetTextAlign::Right, true, 0});
    page.questions.push_back(q.number);
    for (Line& line : lines) {
      const double centreY = y + kLinePitch / 2;
      // In the first column the bubbles begin at 25.5 mm, and a full line of 11 ends at 98 mm,
      // short of the second column at 105 mm.
      double x = numberRight + kNumberToBubble;
      for (SheetBubble& b : line.bubbles) {
        b.x = x;
        b.y = centreY;
        page.bubbles.push_back(b);
        x += kBubblePitch;
      }
      // By now x is one pitch past the last bubble's centre; going back half a pitch puts the
      // label 1 mm after that bubble's edge.
      if (!line.placeLabel.empty())
        page.texts.push_back({line.placeLabel, x - kBubblePitch / 2, centreY + kNumberBaselineDrop, kLabelSize,
                              SheetTextAlign::Left, false, 0});
      y += kLinePitch;
    }
  }

  const int count = static_cast<int>(pages.size());
  for (int i = 0; i < count; ++i) {
    SheetPageLayout& page = pages[i];
    page.page = i + 1;
    page.pages = count;
    // Index 1 is the empty text that LayOutHeading adds second, so the order of its first two
    // texts must not change.
    page.texts[1].text = "page " + std::to_string(page.page) + " of " + std::to_string(count);
    SheetCode code;
    code.testName = plan.testName;
    code.bookletNumber = plan.bookletNumber;
    code.page = page.page;
    code.pages = count;
    code.studentId = plan.student ? plan.student->id : "";
    // A named sheet carries its id and 0 digits, an unnamed one no id and at least 1 digit;
    // ParseSheetCode refuses an empty id with 0 digits, and an id together with a grid.
    code.idDigits = plan.student ? 0 : std::clamp(plan.idDigits, 1, kMaxIdDigits);
    page.codeText = BuildSheetCode(code);
  }
  return pages;
}

}  // namespace kwz
