/*
 * Reads a class list from CSV text with one reader: the first row that is not blank fixes the
 * columns, then each later row becomes a student once its id has passed the checks. Refuse does
 * not return, so a single bad row gives up the whole list and no partial one reaches the caller.
 * IdDigitsFor sizes the id grid from the ids read.
 */
#include "answer_sheets/class_list.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "interchange/csv_table.h"
#include "platform/base/failure.h"
#include "sheets/sheet_plan.h"

namespace kwz {
namespace {

std::string Trimmed(std::string_view text) {
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string Lower(std::string text) {
  // The cast matters for UTF-8 bytes above 127: tolower is undefined for negative values other
  // than EOF.
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The line of the text a row starts on, 1-based.
int LineAt(std::string_view text, std::size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(std::min(offset, text.size())),
                                         '\n'));
}

[[noreturn]] void Refuse(const std::string& file, int line, const std::string& why) {
  Fail(FAIL_ILLEGAL_VALUE, file + ":" + std::to_string(line) + ": " + why);
}

}  // namespace

ClassList ParseClassList(std::string_view text, const std::string& file) {
  CsvReader reader(text, CsvSeparatorOf(text));
  CsvRow row;
  // Blank rows ahead of the header are passed over; if the text ends first, header stays false and
  // the list is refused.
  bool header = false;
  while (!header && reader.Next(row)) header = !row.emptyLine && !row.Blank();
  if (!header) Refuse(file, 1, "the class list is empty: its first line names the columns, id and name among them");
  std::optional<std::size_t> idColumn, nameColumn;
  std::vector<std::size_t> kept;
  ClassList list;
  for (std::size_t i = 0; i < row.fields.size(); ++i) {
    const std::string title = Trimmed(row.fields[i].text);
    const std::string lower = Lower(title);
    // Only the first id column is taken; a second one falls through to the kept columns under its
    // own title.
    if (lower == "id" && !idColumn) {
      idColumn = i;
    } else if (lower == "name" && !nameColumn) {
      nameColumn = i;
    } else {
      kept.push_back(i);
      list.otherColumns.push_back(title);
    }
  }
  const int headerLine = LineAt(text, row.start);
  if (!idColumn) Refuse(file, headerLine, "the header has no column named id");
  if (!nameColumn) Refuse(file, headerLine, "the header has no column named name");

  std::set<std::string> ids;
  while (reader.Next(row)) {
    if (row.emptyLine || row.Blank()) continue;
    const int line = LineAt(text, row.start);
    if (!row.brokenReason.empty()) Refuse(file, line, row.brokenReason);
    // A row shorter than the header reads as empty fields: a missing id is refused below, a
    // missing name is accepted.
    auto field = [&row](std::size_t i) { return i < row.fields.size() ? row.fields[i].text : std::string(); };
    ClassStudent student;
    student.id = Trimmed(field(*idColumn));
    student.name = Trimmed(field(*nameColumn));
    // One value is pushed per kept column, even an empty one, so others stays in step with
    // otherColumns; these values are not trimmed.
    for (std::size_t i : kept) student.others.push_back(field(i));
    if (student.id.empty()) Refuse(file, line, "the student \"" + student.name + "\" has no id");
    if (student.id.find('|') != std::string::npos)
      Refuse(file, line, "the id \"" + student.id + "\" holds \"|\", which a sheet's code cannot carry");
    if (student.id.size() > kMaxStudentId)
      Refuse(file, line,
             "the id \"" + student.id + "\" is longer than " + std::to_string(kMaxStudentId) + " characters");
    // Ids are compared after trimming and with their case, so "a1" and "A1" are two students.
    if (!ids.insert(student.id).second) Refuse(file, line, "the id \"" + student.id + "\" is given twice");
    list.students.push_back(std::move(student));
  }
  return list;
}

std::string ClassListFileName(const std::string& testName) { return testName + ".CLS"; }

int IdDigitsFor(const ClassList* list) {
  int digits = kDefaultIdDigits;
  if (list != nullptr)
    for (const ClassStudent& s : list->students) digits = std::max(digits, static_cast<int>(s.id.size()));
  // The cap comes last, so it wins over a longer id in the list.
  return std::min(digits, kMaxIdDigits);
}

}  // namespace kwz
