#pragma once
// Where everything of a scannable answer sheet stands on its pages, in
// millimetres from each page's top-left corner. The sheet writer draws these
// pages and the scan reader looks for their marks and bubbles: the one
// function below is the only place the sheet's geometry is decided.
//
// Every page has four solid black corner marks whose outer corners stand
// kMarkInset from the page's edges; everything else lies inside the area they
// bound, and so inside the printable area (6 mm from every edge). The QR code
// stands in the top-right inside the marks. Rows are laid out in columns, one
// row a question, numbered, top to bottom and then the next column and page.
// A named sheet prints its student's name and id on every page; an unnamed
// sheet has a name box and an id grid (one column of 0-9 bubbles a digit) on
// every page instead, so that any page of a photocopy is still read to a
// student. The geometry never depends on the student's name or id, only on
// whether the sheet is named: the reader lays out the page from its code.
#include <array>
#include <string>
#include <vector>

#include "sheets/sheet_code.h"
#include "sheets/sheet_plan.h"

namespace kwz {

inline constexpr double kMarkSide = 7.0;      // the corner marks' side
inline constexpr double kMarkInset = 8.0;     // from a page edge to a mark's outer corner
inline constexpr double kPrintableInset = 6.0;
inline constexpr double kBubbleRadius = 2.5;  // 5 mm wide
inline constexpr double kBubblePitch = 7.0;   // centre to centre along a row: 2 mm between
inline constexpr double kLinePitch = 7.0;     // centre to centre from one line of bubbles to the next
inline constexpr double kIdPitch = 6.5;       // down an id grid's column: 1.5 mm between
inline constexpr double kTickSide = 5.0;      // a fill-in's tick box
inline constexpr double kCodeSide = 30.0;     // the QR code's square, its quiet zone included
inline constexpr int kBubblesPerLine = 11;    // a short answer of 0..10 points fits one line

struct SheetRect {
  double x = 0;  // left
  double y = 0;  // top
  double width = 0;
  double height = 0;
};

enum class BubbleRole {
  Answer,   // a letter of a T/F or multiple-choice question
  Tick,     // the tick box of a fill-in (square)
  Points,   // a points bubble of a short answer
  IdDigit,  // a digit of the id grid of an unnamed sheet
};

// One place to mark. Bubbles of one cell (the same role, question and cell)
// expect one mark between them: a question's letters, its points, one digit
// column of the id.
struct SheetBubble {
  BubbleRole role = BubbleRole::Answer;
  int question = 0;   // the booklet question's number; 0 for an id digit
  int cell = 0;       // for IdDigit the digit's column from the left (0-based); for Points the
                      // decimal place of its line when the points are bubbled digit by digit
                      // (0 units, 1 tens...), else 0; 0 for the others
  std::string label;  // printed at its centre: the letter, the digit, or R for a tick box
  int value = 0;      // Points: the points it stands for; IdDigit: its digit; else 0
  double x = 0;       // centre
  double y = 0;
  double radius = kBubbleRadius;  // for a tick box, half its side
  bool square = false;            // a tick box is a square, the rest circles
};

enum class SheetTextAlign { Left, Right, Centre };

// Printed text: x is where the text begins (Left), ends (Right) or its middle
// (Centre); y is its baseline; size is the font's size in millimetres; a text
// wider than maxWidth (when above 0) is shrunk to fit.
struct SheetText {
  std::string text;
  double x = 0;
  double y = 0;
  double size = 0;
  SheetTextAlign align = SheetTextAlign::Left;
  bool bold = false;
  double maxWidth = 0;
};

struct SheetPageLayout {
  int page = 1;  // 1-based
  int pages = 1;
  double width = 0;  // the paper
  double height = 0;
  std::array<SheetRect, 4> cornerMarks{};  // top-left, top-right, bottom-left, bottom-right
  SheetRect code;                          // the QR code, its quiet zone included
  std::string codeText;                    // the code's text (sheets/sheet_code.h)
  std::vector<SheetBubble> bubbles;        // in reading order: id grid, then by question
  std::vector<SheetText> texts;            // heading, name, labels, question numbers
  std::vector<SheetRect> boxes;            // outlines to write in: the name box, the id digits' boxes
  std::vector<int> questions;              // the numbers of the questions on this page, in order
};

// The paper's width and height in millimetres.
std::array<double, 2> SheetPaperSize(SheetPaper paper);

// The pages of one student's sheet (or an unnamed sheet), at least one.
std::vector<SheetPageLayout> LayOutSheet(const SheetPlan& plan);

}  // namespace kwz
