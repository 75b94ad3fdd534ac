#pragma once
// What a scannable answer sheet is made from: the booklet's questions as the
// sheet asks them, and the student it is for (or none, for an unnamed sheet).
// A plain value, so the writer and the scan reader lay out the same sheet.
#include <optional>
#include <string>
#include <vector>

namespace kwz {

// How a question is answered on the sheet.
enum class SheetAnswerKind {
  Letters,  // one bubble a letter: T and F, or A to the last filled choice
  Tick,     // a fill-in: a box the teacher ticks when the written answer is right
  Points,   // a short answer: the teacher bubbles the points given, 0 to the question's points
};

struct SheetQuestion {
  int number = 0;  // 1-based place in the booklet, as printed
  SheetAnswerKind kind = SheetAnswerKind::Letters;
  std::vector<std::string> letters;  // for Letters: "T", "F" or "A", "B", ...
  int points = 0;                    // for Points: the most the teacher can give
};

enum class SheetPaper { A4, Letter };

// "Letter" (any case) is Letter; anything else is A4, the booklet's default.
SheetPaper SheetPaperNamed(const std::string& name);

struct SheetStudent {
  std::string id;
  std::string name;
};

// The id digits of an unnamed sheet when no class list says more.
inline constexpr int kDefaultIdDigits = 6;
// The most id digits a sheet's grid holds: as many as fit across the page.
inline constexpr int kMaxIdDigits = 16;

struct SheetPlan {
  std::string testName;
  std::string bookletNumber;  // 0 to 2 digits, may be empty
  SheetPaper paper = SheetPaper::A4;
  std::vector<SheetQuestion> questions;  // in booklet order
  std::optional<SheetStudent> student;   // none: an unnamed sheet with a name box and an id grid
  int idDigits = kDefaultIdDigits;       // columns of the id grid of an unnamed sheet
};

}  // namespace kwz
