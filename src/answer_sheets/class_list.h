#pragma once
// A class list as a school system or a gradebook exports it: CSV with a
// header row naming at least the columns `id` and `name` (in any case and
// order); every other column is kept, to be passed through to the marks.
#include <string>
#include <string_view>
#include <vector>

namespace kwz {

// The most characters of an id: it travels in the sheet's QR code.
inline constexpr std::size_t kMaxStudentId = 32;
// The largest class list read: a school's whole roll fits many times over.
inline constexpr std::size_t kMaxClassListBytes = 4 * 1024 * 1024;

struct ClassStudent {
  std::string id;    // UTF-8, as in the file
  std::string name;  // UTF-8
  std::vector<std::string> others;  // the other columns' values, in the order of ClassList::otherColumns
};

struct ClassList {
  std::vector<std::string> otherColumns;  // the header's names of the columns kept
  std::vector<ClassStudent> students;     // in the file's order
};

// The list in `text` (UTF-8, its byte-order mark already taken off), read
// from `file` (named in the reasons). Fails with 5 and the file and line when
// the header lacks `id` or `name`, or a student's id is empty, holds "|",
// is longer than kMaxStudentId or was given to a student before. Empty lines
// and rows of separators alone are passed over.
ClassList ParseClassList(std::string_view text, const std::string& file);

// "NAME.CLS": the class list a print of test NAME was given, kept in the
// program's folder for grading.
std::string ClassListFileName(const std::string& testName);

// The id digits an unnamed sheet's grid needs for this class: as many as its
// longest id, or the default when that is fewer or there is no list.
int IdDigitsFor(const ClassList* list);

}  // namespace kwz
