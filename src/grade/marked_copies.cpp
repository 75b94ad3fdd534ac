/*
 * Builds one student's marked copy: a heading with the score, then each page with its image and
 * marks. The layout is rebuilt from the read and the booklet, and its bubbles are paired by index
 * with the bubble reads, each pair giving at most one mark. The image is fetched before the marks,
 * because its scale decides their unit.
 */
#include "grade/marked_copies.h"

#include <cmath>
#include <map>

#include "marking/marks_csv.h"

namespace kwz {
namespace {

struct Point {
  double x;
  double y;
};

// toScan is a 3 by 3 matrix stored row by row, and dividing by w applies its perspective. With
// rows 2 0 10, 0 2 20 and 0 0 1, the point (3, 4) becomes (16, 28).
Point OnScan(const PageRead& read, double x, double y) {
  const auto& h = read.toScan;
  const double w = h[6] * x + h[7] * y + h[8];
  return {(h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w};
}

// The mark a bubble gets on the copy, if any.
std::optional<MarkShape> ShapeOf(const SheetBubble& bubble, const BubbleRead& read, const QuestionMark& mark) {
  // Tested first, so a doubtful bubble gets its ring even where it is the right answer.
  if (read.state == MarkState::Doubtful) return MarkShape::DoubtRing;
  if (bubble.role == BubbleRole::Answer) {
    // The fill is not looked at here, so a right answer the student left empty is crossed too.
    if (mark.right.count(bubble.label)) return MarkShape::Cross;
    if (read.state == MarkState::Filled) return MarkShape::WrongRing;
  }
  if (bubble.role == BubbleRole::Tick && mark.status == AnswerStatus::Right) return MarkShape::Cross;
  return std::nullopt;
}

}  // namespace

MarkedCopy MarkedCopyOf(const StudentMarks& student, const std::vector<PageRead>& reads, ScanPages& scans) {
  MarkedCopy copy;
  copy.heading = (student.name.empty() ? student.id : student.name + " (" + student.id + ")") + ", booklet " +
                 student.booklet->bookletNumber + ": " + std::to_string(student.points) + " of " +
                 std::to_string(student.outOf) + " points";
  const std::string percent = PercentText(student.points, student.outOf);
  if (!percent.empty()) copy.heading += " (" + percent + "%)";
  std::map<int, const QuestionMark*> markOf;
  for (const QuestionMark& m : student.questions) markOf[m.number] = &m;
  for (std::size_t index : student.pages) {
    const PageRead& read = reads[index];
    MarkedPage page;
    page.layout = LayoutOfRead(read, *student.booklet);
    page.scan = scans.Image(read, page.layout);
    if (!page.scan) copy.fromLayout = true;
    for (std::size_t b = 0; b < page.layout.bubbles.size() && b < read.bubbles.size(); ++b) {
      const SheetBubble& bubble = page.layout.bubbles[b];
      if (bubble.role == BubbleRole::IdDigit) continue;
      const auto mark = markOf.find(bubble.question);
      if (mark == markOf.end()) continue;
      const auto shape = ShapeOf(bubble, read.bubbles[b], *mark->second);
      if (!shape) continue;
      MarkOnPage on{*shape, bubble.x, bubble.y, bubble.radius};
      // A straightened image needs only scaling: at 150 / 25.4 pixels per mm, x = 20 mm lands near
      // pixel 118. Without an image the marks stay in layout units.
      if (page.scan && page.scan->pixelsPerMm > 0) {
        const double f = page.scan->pixelsPerMm;
        on = {*shape, bubble.x * f, bubble.y * f, bubble.radius * f};
      } else if (page.scan) {
        const Point centre = OnScan(read, bubble.x, bubble.y);
        // The radius is measured between two mapped points, so it stays right on a turned page.
        const Point edge = OnScan(read, bubble.x + bubble.radius, bubble.y);
        on = {*shape, centre.x, centre.y, std::hypot(edge.x - centre.x, edge.y - centre.y)};
      }
      page.marks.push_back(on);
    }
    copy.pages.push_back(std::move(page));
  }
  return copy;
}

std::string MarkedCopyName(const StudentMarks& student) {
  std::string name = student.name.empty() ? student.id : student.id + " " + student.name;
  // The cast keeps UTF-8 bytes above 127, negative where char is signed, from counting as control
  // characters.
  for (char& ch : name)
    if (ch == '/' || ch == '\\' || ch == ':' || static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '_';
  if (!name.empty() && name.front() == '.') name.front() = '_';
  return name + ".pdf";
}

}  // namespace kwz
