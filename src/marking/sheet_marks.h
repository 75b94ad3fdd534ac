#pragma once
// Marking the reads of a test's sheets against its booklets' records: each
// student's answer to each question as read, whether it is right, the points,
// and every doubtful mark or page passed over named for the teacher.
//
// A letter question is right when exactly one letter is filled and it is the
// key (or one the teacher takes in its place); two or more are wrong; a doubtful
// mark counts as no answer and is listed. A fill-in's tick gives its points;
// a short answer gives the points bubbled. A page's student is the id in its
// code, or on an unnamed sheet the id bubbled in its grid.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "answer_sheets/class_list.h"
#include "booklet/booklet.h"
#include "marking/page_read.h"
#include "sheets/sheet_layout.h"

namespace kwz {

enum class AnswerStatus { Right, Wrong, Blank, Several, Doubtful, NotScanned };

struct QuestionMark {
  int number = 0;
  int bankRecord = 0;
  std::string text;  // as the marks show it: "B", "BD", "B?", "R", "3", empty
  std::vector<std::string> letters;  // the letters filled, for the item analysis
  std::set<std::string> right;       // the letters that are right (the key, or the teacher's)
  long points = 0;
  long outOf = 0;
  AnswerStatus status = AnswerStatus::Blank;
};

struct StudentMarks {
  std::string id;
  std::string name;  // from the class list, else empty
  const Booklet* booklet = nullptr;
  long points = 0;
  long outOf = 0;
  std::vector<QuestionMark> questions;  // in booklet order
  std::vector<std::size_t> pages;       // the reads of the sheet, by page
  std::vector<std::string> others;      // the class list's other columns
};

// What the teacher decided beyond the booklets' keys.
struct MarkingDecisions {
  std::map<int, std::set<std::string>> rightLetters;  // bank record -> the letters right in place of the key
  std::set<int> everyoneRight;                     // bank records whose points go to everyone
  std::map<std::pair<std::string, int>, std::string> corrections;  // (id, question) -> the answer
};

struct Marking {
  std::vector<StudentMarks> students;  // in the class list's order, then by id
  std::vector<std::string> notes;      // "FILE:page N: student ID question Q: why", pages passed over
  bool doubtful = false;               // a doubtful mark or a page passed over: exit status 1
};

// The booklet of `bookletNumber` among `booklets`, or null.
const Booklet* FindBooklet(const std::vector<Booklet>& booklets, const std::string& bookletNumber);

// The layout of the page `read` was read from, on `booklet`'s sheet.
SheetPageLayout LayoutOfRead(const PageRead& read, const Booklet& booklet);

// The student of a page: the code's id, or the id bubbled in the grid of an
// unnamed sheet (blank columns after the id are allowed); none, with the
// reason, when the grid cannot be read without guessing.
struct PageStudent {
  std::optional<std::string> id;
  std::string why;
};
PageStudent StudentOfPage(const PageRead& read, const SheetPageLayout& layout);

Marking MarkSheets(const std::vector<PageRead>& reads, const std::vector<Booklet>& booklets,
                   const ClassList* classList, const MarkingDecisions& decisions);

}  // namespace kwz
