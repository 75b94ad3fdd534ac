/*
 * Reads the corrections table row by row into a map from student and question to the answer that
 * replaces the one read. Blank rows are skipped, a header is recognised only in the first row that
 * has content, and a bad row stops the reading with its file and line.
 */
#include "marking/corrections_file.h"

#include <algorithm>
#include <cctype>

#include "interchange/csv_table.h"
#include "platform/base/failure.h"

namespace kwz {
namespace {

std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::map<std::pair<std::string, int>, std::string> ParseCorrections(std::string_view text, const std::string& file) {
  std::map<std::pair<std::string, int>, std::string> corrections;
  CsvReader reader(text, CsvSeparatorOf(text));
  CsvRow row;
  bool first = true;
  while (reader.Next(row)) {
    if (row.emptyLine || row.Blank()) continue;
    // Counting the newlines before the row's start gives the line in the file, even when blank
    // rows were skipped.
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(row.start), '\n'));
    // A missing column reads as empty, so a row with only an id and a question records an empty
    // answer.
    auto field = [&row](std::size_t i) { return i < row.fields.size() ? Trimmed(row.fields[i].text) : std::string(); };
    std::string id = field(0), question = field(1);
    if (first) {
      first = false;
      std::string lower = id;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (lower == "id") continue;
    }
    if (id.empty()) Fail(FAIL_ILLEGAL_VALUE, file + ":" + std::to_string(line) + ": a correction without a student id");
    // Three digits at most keep std::stoi within range.
    if (question.empty() || question.size() > 3 || question.find_first_not_of("0123456789") != std::string::npos)
      Fail(FAIL_ILLEGAL_VALUE,
           file + ":" + std::to_string(line) + ": \"" + question + "\" is no question number");
    // A later row for the same student and question replaces the earlier one.
    corrections[{id, std::stoi(question)}] = field(2);
  }
  return corrections;
}

}  // namespace kwz
