#pragma once
// The text of a sheet's QR code, which names the test, the booklet, the page
// and the student of each scanned page:
//   KWZ1|<test name>|<booklet number>|<page>/<pages>|<student id or empty>|<id digits>
// "|" never appears in a DOS name, a booklet number or an id (the class list
// refuses ids that hold one), so the fields need no quoting.
#include <optional>
#include <string>
#include <string_view>

namespace kwz {

inline constexpr std::string_view kSheetCodeMark = "KWZ1";

struct SheetCode {
  std::string testName;
  std::string bookletNumber;
  int page = 1;   // 1-based
  int pages = 1;
  std::string studentId;  // empty on an unnamed sheet
  int idDigits = 0;       // columns of the page's id grid; 0 on a named sheet

  bool operator==(const SheetCode&) const = default;
};

std::string BuildSheetCode(const SheetCode& code);

// The code of a page, or none when the text is not one this program wrote:
// another program's QR code, a damaged or cut text, a page outside 1..pages.
std::optional<SheetCode> ParseSheetCode(std::string_view text);

}  // namespace kwz
