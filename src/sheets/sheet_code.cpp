/*
 * Writes and reads back the text that a sheet's QR code carries. BuildSheetCode joins the fields
 * as they come, without checking them; ParseSheetCode splits the text at the same separator,
 * checks the pieces and gives either a whole SheetCode or none. The two agree on the fields only
 * by their order, so a change to one needs the same change in the other.
 */
#include "sheets/sheet_code.h"

#include <charconv>
#include <vector>

#include "sheets/sheet_plan.h"

namespace kwz {
namespace {

constexpr char kSeparator = '|';
constexpr int kCodeFields = 6;
constexpr int kMaxBookletDigits = 2;
constexpr int kMaxPages = 9999;

// Empty fields are kept, since an unnamed sheet has an empty id: "a||b" gives three fields, and an
// empty text gives one empty field.
std::vector<std::string_view> FieldsOf(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = text.find(kSeparator, start);
    fields.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return fields;
    start = bar + 1;
  }
}

// A whole number of digits only, no sign or blank.
std::optional<int> NumberOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing stops at the first character that is no digit, so without the test of the end "12a"
  // would pass as 12.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool AllDigits(std::string_view text) {
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

}  // namespace

std::string BuildSheetCode(const SheetCode& code) {
  std::string text(kSheetCodeMark);
  for (const std::string& field :
       {code.testName, code.bookletNumber, std::to_string(code.page) + "/" + std::to_string(code.pages),
        code.studentId, std::to_string(code.idDigits)}) {
    text += kSeparator;
    text += field;
  }
  return text;
}

std::optional<SheetCode> ParseSheetCode(std::string_view text) {
  const std::vector<std::string_view> fields = FieldsOf(text);
  // A separator inside a name makes a seventh field, so the text is refused here instead of being
  // read with its fields shifted.
  if (fields.size() != kCodeFields || fields[0] != kSheetCodeMark) return std::nullopt;
  SheetCode code;
  code.testName = fields[1];
  code.bookletNumber = fields[2];
  code.studentId = fields[4];
  if (code.testName.empty() || code.bookletNumber.size() > kMaxBookletDigits || !AllDigits(code.bookletNumber))
    return std::nullopt;
  const std::string_view place = fields[3];
  const std::size_t slash = place.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto page = NumberOf(place.substr(0, slash));
  // A second slash stays in this part: "1/2/3" leaves "2/3", which NumberOf refuses.
  const auto pages = NumberOf(place.substr(slash + 1));
  const auto digits = NumberOf(fields[5]);
  if (!page || !pages || !digits) return std::nullopt;
  if (*page < 1 || *page > *pages || *pages > kMaxPages || *digits > kMaxIdDigits) return std::nullopt;
  // A named sheet has its student's id and no grid; an unnamed one a grid and no id.
  if (code.studentId.empty() != (*digits > 0)) return std::nullopt;
  code.page = *page;
  code.pages = *pages;
  code.idDigits = *digits;
  return code;
}

}  // namespace kwz
