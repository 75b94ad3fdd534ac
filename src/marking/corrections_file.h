#pragma once
// The teacher's corrections of doubtful or misread marks: CSV with the
// columns id, question, answer (a header row naming them is taken when it is
// there): the answer as the marks show it ("B", "BD", "R", "3", or empty for
// none), which stands in place of what was read.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace kwz {

// (student id, question) -> answer. Fails with 5 naming `file` and the line
// for a row without an id or with a question that is no number.
std::map<std::pair<std::string, int>, std::string> ParseCorrections(std::string_view text, const std::string& file);

}  // namespace kwz
