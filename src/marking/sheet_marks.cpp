/*
 * Turns page reads into each student's marks. MarkSheets first sorts the reads into sheets, by the
 * student each page names or has bubbled, and passes over those it cannot place. It then walks
 * each sheet's booklet question by question, marking from the teacher's correction if there is one
 * and from the bubbles otherwise. Bubbles carry no labels of their own: the page's layout is built
 * again from the booklet, and the two lists are paired by position, so their lengths must agree
 * first. Notes and the doubtful flag gather in the one Marking that is returned.
 */
#include "marking/sheet_marks.h"

#include <algorithm>
#include <cctype>

#include "answer_sheets/booklet_sheet_plan.h"
#include "kernel/program_state.h"

namespace kwz {
namespace {

// Points into the layouts and the reads, so neither vector may be resized while these are in use.
struct MarkedBubble {
  const SheetBubble* bubble;
  const BubbleRead* read;
  std::size_t page;  // the read it is on
};

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 may have.
std::string Upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// The letters that are right for `q`: its key, or those the teacher took in its place.
std::set<std::string> RightLetters(const BookletQuestion& q, const MarkingDecisions& decisions) {
  // The teacher's set replaces the key altogether, even when it is empty. Without one, a key that
  // is not exactly one character gives no right letters.
  const auto taken = decisions.rightLetters.find(q.bankRecord);
  if (taken != decisions.rightLetters.end()) return taken->second;
  if (q.key.size() == 1) return {Upper(q.key)};
  return {};
}

// Holds references only, and lives for one student's turn of the loop in MarkSheets.
struct Context {
  const std::vector<PageRead>& reads;
  const MarkingDecisions& decisions;
  Marking& marking;
  const std::string& id;
};

void Note(Context& c, const PageRead& read, int question, const std::string& why) {
  c.marking.notes.push_back(PlaceOf(read) + ": student " + c.id + " question " + std::to_string(question) + ": " +
                            why);
  c.marking.doubtful = true;
}

// The letters as the teacher set them in a correction: "B", "BD", "" (none).
void MarkLetters(QuestionMark& m, const BookletQuestion& q, const std::vector<std::string>& filled,
                 bool doubtful, const MarkingDecisions& decisions) {
  // Doubt outweighs the rest: B filled with D doubtful is Doubtful, not B. Two filled letters are
  // Several and earn nothing, even if the teacher accepts both of them, because only a single
  // letter is looked up among the right ones.
  m.letters = filled;
  if (doubtful)
    m.status = AnswerStatus::Doubtful;
  else if (filled.empty())
    m.status = AnswerStatus::Blank;
  else if (filled.size() > 1)
    m.status = AnswerStatus::Several;
  else
    m.status = RightLetters(q, decisions).count(filled.front()) ? AnswerStatus::Right : AnswerStatus::Wrong;
  m.points = m.status == AnswerStatus::Right ? q.points : 0;
}

void MarkFromCorrection(Context& c, QuestionMark& m, const BookletQuestion& q,
                        const std::vector<MarkedBubble>& cells, const std::string& answer) {
  const std::string upper = Upper(answer);
  m.text = upper;
  // A question on a page that was not scanned has no cells, and its notes then name "corrections"
  // as their place.
  const PageRead* where = cells.empty() ? nullptr : &c.reads[cells.front().page];
  // A refused correction does not fall back on the bubbles: the question becomes doubtful with no
  // points, and m.text keeps the refused answer for the teacher to see.
  auto refuse = [&](const std::string& why) {
    m.status = AnswerStatus::Doubtful;
    m.points = 0;
    const std::string place = where != nullptr ? PlaceOf(*where) : std::string("corrections");
    c.marking.notes.push_back(place + ": student " + c.id + " question " + std::to_string(q.number) + ": " + why);
    c.marking.doubtful = true;
  };
  switch (q.type) {
    case QuestionType::TrueFalse:
    case QuestionType::MultipleChoice: {
      const std::vector<std::string> offered = LettersOf(q);
      std::vector<std::string> filled;
      // Each character is one letter, so "BD" is marked as two filled bubbles would be, and an
      // empty correction becomes Blank.
      for (char ch : upper) {
        const std::string letter(1, ch);
        if (std::find(offered.begin(), offered.end(), letter) == offered.end())
          return refuse("the correction \"" + answer + "\" is not among the question's letters");
        filled.push_back(letter);
      }
      MarkLetters(m, q, filled, false, c.decisions);
      return;
    }
    case QuestionType::FillInTheBlank:
      if (upper != "R" && !upper.empty()) return refuse("the correction \"" + answer + "\" is neither R nor empty");
      m.status = upper.empty() ? AnswerStatus::Blank : AnswerStatus::Right;
      m.points = upper.empty() ? 0 : q.points;
      return;
    case QuestionType::ShortAnswer: {
      if (upper.empty()) {
        m.status = AnswerStatus::Blank;
        m.points = 0;
        return;
      }
      // The order of these tests matters: stol runs only on one to six digits, so it can neither
      // throw nor overflow. A negative worth of the question counts as 0.
      if (upper.size() > 6 || upper.find_first_not_of("0123456789") != std::string::npos ||
          std::stol(upper) > std::max(q.points, 0))
        return refuse("the correction \"" + answer + "\" is not a number of points 0 to " +
                      std::to_string(std::max(q.points, 0)));
      m.points = std::stol(upper);
      // Right here means full points. 3 points of 5 are kept as 3, with the status Wrong.
      m.status = m.points == q.points ? AnswerStatus::Right : AnswerStatus::Wrong;
      return;
    }
  }
}

void MarkFromReads(Context& c, QuestionMark& m, const BookletQuestion& q, const std::vector<MarkedBubble>& cells) {
  std::vector<std::string> filled;
  std::vector<std::string> doubts;  // why each doubtful mark is one
  // The text follows the layout's order, a doubtful mark with its question mark: B filled and D
  // doubtful give "BD?". Each doubtful mark also gets its own note.
  for (const MarkedBubble& b : cells) {
    if (b.read->state == MarkState::Empty) continue;
    const bool doubtful = b.read->state == MarkState::Doubtful;
    m.text += b.bubble->label + (doubtful ? "?" : "");
    if (doubtful) {
      Note(c, c.reads[b.page], q.number, b.bubble->label + "? " + (b.read->why.empty() ? "doubtful" : b.read->why));
      doubts.push_back(b.bubble->label);
    } else {
      filled.push_back(b.bubble->label);
    }
  }
  switch (q.type) {
    case QuestionType::TrueFalse:
    case QuestionType::MultipleChoice: MarkLetters(m, q, filled, !doubts.empty(), c.decisions); return;
    case QuestionType::FillInTheBlank:
      // The filled bubble is itself the award, so no key is looked at.
      m.status = !doubts.empty() ? AnswerStatus::Doubtful : filled.empty() ? AnswerStatus::Blank : AnswerStatus::Right;
      m.points = m.status == AnswerStatus::Right ? q.points : 0;
      return;
    case QuestionType::ShortAnswer: break;
  }
  // Points: one value a cell (digit by digit, a cell a decimal place), added up.
  std::map<int, std::vector<int>> valuesOf;
  // Only filled bubbles are grouped by cell, so a cell left empty has no entry and adds nothing to
  // the total.
  for (const MarkedBubble& b : cells)
    if (b.read->state == MarkState::Filled) valuesOf[b.bubble->cell].push_back(b.bubble->value);
  long total = 0;
  bool several = false;
  for (const auto& [cell, values] : valuesOf) {
    // With two values in a cell the total would rest on the first alone, but it is thrown away
    // below when `several` is set.
    several = several || values.size() > 1;
    if (!values.empty()) total += values.front();
  }
  m.points = 0;
  // Doubts are tested before blankness, because a question whose only mark is doubtful has no
  // values either and would otherwise pass for unanswered.
  if (!doubts.empty()) {
    m.status = AnswerStatus::Doubtful;
    return;
  }
  if (valuesOf.empty()) {
    m.status = AnswerStatus::Blank;
    return;
  }
  // Unlike several letters, several points in one cell are Doubtful, and the note sets the
  // marking's doubtful flag.
  if (several) {
    m.status = AnswerStatus::Doubtful;
    Note(c, c.reads[cells.front().page], q.number, "several points are bubbled (" + m.text + ")");
    return;
  }
  // The text so far is the cells' labels run together. Filled values of 20 and 3 in two cells make
  // it "23".
  if (valuesOf.size() > 1) m.text = std::to_string(total);  // the digits make one number
  // 7 points bubbled for a question worth 5 are not cut down to 5: the question stays at 0 and is
  // noted.
  if (total > q.points) {
    m.status = AnswerStatus::Doubtful;
    Note(c, c.reads[cells.front().page], q.number,
         std::to_string(total) + " points are bubbled, more than the question's " + std::to_string(q.points));
    return;
  }
  m.points = total;
  m.status = total == q.points ? AnswerStatus::Right : AnswerStatus::Wrong;
}

// One student's pages. The map is ordered by page number, so its first entry is the lowest page
// scanned, and `pageCount` is what the first accepted page's code said.
struct Sheet {
  std::string id;
  const Booklet* booklet = nullptr;
  std::map<int, std::size_t> pages;  // page number -> read
  int pageCount = 0;
};

}  // namespace

// The pointer is into `booklets` and is null when no number matches. MarkSheets compares these
// pointers to tell booklets apart, so the vector must stay as it is meanwhile.
const Booklet* FindBooklet(const std::vector<Booklet>& booklets, const std::string& bookletNumber) {
  for (const Booklet& b : booklets)
    if (b.bookletNumber == bookletNumber) return &b;
  return nullptr;
}

SheetPageLayout LayoutOfRead(const PageRead& read, const Booklet& booklet) {
  std::optional<SheetStudent> student;
  if (!read.code.studentId.empty()) student = SheetStudent{read.code.studentId, ""};
  const SheetPlan plan = SheetPlanOf(booklet, booklet.testName, student, read.code.idDigits);
  std::vector<SheetPageLayout> pages = LayOutSheet(plan);
  // A page number outside the sheet gives an empty layout instead of an error; callers compare the
  // number of bubbles with the read's before they use it.
  if (read.code.page < 1 || read.code.page > static_cast<int>(pages.size())) return SheetPageLayout{};
  return std::move(pages[static_cast<std::size_t>(read.code.page - 1)]);
}

// A student id in the page's code wins over any bubbles. Otherwise the digits are put together
// column by column, and `why` tells the reason when no id comes out. Empty columns may follow the
// number but not come before or within it: 4, 2, empty gives "42", while 4, 2, empty, 7 is refused
// at column 4.
PageStudent StudentOfPage(const PageRead& read, const SheetPageLayout& layout) {
  if (!read.code.studentId.empty()) return {read.code.studentId, ""};
  std::map<int, std::vector<std::size_t>> filledOf;  // column -> the bubbles filled in it
  int columns = 0;
  for (std::size_t i = 0; i < layout.bubbles.size() && i < read.bubbles.size(); ++i) {
    const SheetBubble& b = layout.bubbles[i];
    if (b.role != BubbleRole::IdDigit) continue;
    // Columns are counted from the layout, filled or not, so that the loop below meets the empty
    // ones and can see a gap.
    columns = std::max(columns, b.cell + 1);
    if (read.bubbles[i].state == MarkState::Doubtful)
      return {std::nullopt, "the student number's column " + std::to_string(b.cell + 1) + " holds a doubtful mark (" +
                                read.bubbles[i].why + ")"};
    if (read.bubbles[i].state == MarkState::Filled) filledOf[b.cell].push_back(i);
  }
  std::string id;
  bool ended = false;
  for (int column = 0; column < columns; ++column) {
    const auto found = filledOf.find(column);
    if (found == filledOf.end()) {
      ended = true;
      continue;
    }
    // Closing up the gap would give a different, shorter number, perhaps another student's.
    if (ended)
      return {std::nullopt, "the student number has an empty column before column " + std::to_string(column + 1)};
    if (found->second.size() > 1)
      return {std::nullopt, "the student number's column " + std::to_string(column + 1) + " holds several marks"};
    id += layout.bubbles[found->second.front()].label;
  }
  // Reached with no digit when every column is empty, or when the layout has no columns for a
  // number.
  if (id.empty()) return {std::nullopt, "no student number is bubbled on this unnamed sheet"};
  return {id, ""};
}

// The result points into `booklets` and holds indices into `reads`, so both must outlive it
// unchanged.
Marking MarkSheets(const std::vector<PageRead>& reads, const std::vector<Booklet>& booklets,
                   const ClassList* classList, const MarkingDecisions& decisions) {
  Marking marking;
  std::map<std::string, Sheet> sheets;
  std::vector<std::string> seen;  // ids in the order their first page came
  // Sized once, with layouts[i] belonging to reads[i], because the marked bubbles later keep
  // pointers into it.
  std::vector<SheetPageLayout> layouts(reads.size());
  auto passOver = [&marking](const PageRead& read, const std::string& why) {
    marking.notes.push_back(PlaceOf(read) + ": " + why + ": passed over");
    marking.doubtful = true;
  };
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const PageRead& read = reads[i];
    const Booklet* booklet = FindBooklet(booklets, read.code.bookletNumber);
    if (booklet == nullptr) {
      passOver(read, "booklet " + read.code.bookletNumber + " of test " + read.code.testName + " has no record (" +
                         "X" + read.code.bookletNumber + ".BKL)");
      continue;
    }
    layouts[i] = LayoutOfRead(read, *booklet);
    // Marking pairs bubbles by position alone, so a page laid out differently would give marks to
    // the wrong letters. The page count is compared as well as the bubbles.
    if (layouts[i].pages != read.code.pages || layouts[i].bubbles.size() != read.bubbles.size()) {
      passOver(read, "the page does not match booklet " + read.code.bookletNumber +
                         "'s record: was the booklet printed again since?");
      continue;
    }
    const PageStudent student = StudentOfPage(read, layouts[i]);
    if (!student.id) {
      passOver(read, student.why);
      continue;
    }
    // The first page accepted for a student fixes the sheet's booklet and page count, and later
    // pages must be of the same booklet.
    auto [at, fresh] = sheets.try_emplace(*student.id);
    Sheet& sheet = at->second;
    if (fresh) {
      sheet.id = *student.id;
      sheet.booklet = booklet;
      sheet.pageCount = read.code.pages;
      seen.push_back(sheet.id);
    } else if (sheet.booklet != booklet) {
      passOver(read, "student " + sheet.id + " has a sheet of booklet " + sheet.booklet->bookletNumber +
                         " already, this one is of booklet " + booklet->bookletNumber);
      continue;
    }
    // The first read of a page wins. A failed try_emplace leaves the earlier index in place, which
    // the note then uses to name that scan.
    if (!sheet.pages.try_emplace(read.code.page, i).second) {
      passOver(read, "student " + sheet.id + "'s page " + std::to_string(read.code.page) + " was read before from " +
                         PlaceOf(reads[sheet.pages[read.code.page]]));
      continue;
    }
  }

  // The class list's order first, then those it does not name in the order they came.
  std::vector<std::string> order;
  std::map<std::string, const ClassStudent*> listed;
  if (classList != nullptr)
    for (const ClassStudent& s : classList->students) {
      // A listed student without a sheet is left out of the order and so gets no marks at all.
      listed[s.id] = &s;
      if (sheets.count(s.id)) order.push_back(s.id);
    }
  // Without a class list nothing is in `listed`, and all students come in the order of their first
  // page.
  for (const std::string& id : seen)
    if (!listed.count(id)) order.push_back(id);

  for (const std::string& id : order) {
    const Sheet& sheet = sheets.at(id);
    StudentMarks student;
    student.id = id;
    student.booklet = sheet.booklet;
    const auto entry = listed.find(id);
    if (entry != listed.end()) {
      student.name = entry->second->name;
      student.others = entry->second->others;
    } else if (classList != nullptr) {
      // One empty text a column keeps these students in line with the listed ones. This note does
      // not set the doubtful flag.
      student.others.assign(classList->otherColumns.size(), "");
      // A sheet always has at least one page, since it is made only when its first page is about
      // to be entered.
      const PageRead& first = reads[sheet.pages.begin()->second];
      marking.notes.push_back(PlaceOf(first) + ": student " + id + " is not in the class list");
    }
    std::map<int, std::vector<MarkedBubble>> cellsOf;
    // A question's bubbles are gathered from all the sheet's pages, the lowest page first; the
    // student number's bubbles belong to no question.
    for (const auto& [page, index] : sheet.pages) {
      student.pages.push_back(index);
      const SheetPageLayout& layout = layouts[index];
      for (std::size_t b = 0; b < layout.bubbles.size(); ++b)
        if (layout.bubbles[b].role != BubbleRole::IdDigit)
          cellsOf[layout.bubbles[b].question].push_back({&layout.bubbles[b], &reads[index].bubbles[b], index});
    }
    for (int page = 1; page <= sheet.pageCount; ++page)
      if (!sheet.pages.count(page)) {
        marking.notes.push_back("student " + id + ": page " + std::to_string(page) + " of " +
                                std::to_string(sheet.pageCount) + " was not scanned; its questions count as not answered");
        marking.doubtful = true;
      }
    Context c{reads, decisions, marking, id};
    for (const BookletQuestion& q : sheet.booklet->questions) {
      QuestionMark m;
      m.number = q.number;
      m.bankRecord = q.bankRecord;
      m.outOf = q.points;
      m.right = RightLetters(q, decisions);
      // The lookup creates an empty list for a question with no bubbles on the scanned pages,
      // which is how a missing page shows below.
      const std::vector<MarkedBubble>& cells = cellsOf[q.number];
      // A correction comes before the bubbles, and it also counts for a question whose page was
      // not scanned.
      const auto correction = decisions.corrections.find({id, q.number});
      if (correction != decisions.corrections.end()) {
        MarkFromCorrection(c, m, q, cells, correction->second);
      } else if (cells.empty()) {
        m.status = AnswerStatus::NotScanned;
      } else {
        MarkFromReads(c, m, q, cells);
      }
      // This comes last so that it overrides every outcome, even NotScanned or Doubtful. The text
      // read and the notes already made stay as they were.
      if (decisions.everyoneRight.count(q.bankRecord)) {
        m.points = q.points;
        m.status = AnswerStatus::Right;
      }
      // Added up only after that override, so the total holds the points given to everyone;
      // `outOf` grows by the question's worth whether or not it was answered.
      student.points += m.points;
      student.outOf += m.outOf;
      student.questions.push_back(std::move(m));
    }
    marking.students.push_back(std::move(student));
  }
  return marking;
}

}  // namespace kwz
