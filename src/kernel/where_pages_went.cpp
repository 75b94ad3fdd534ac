/*
 * Tells the teacher which file the last print job went to, on a single row.
 */
#include "kernel/where_pages_went.h"

#include "platform/base/cp437.h"
#include "platform/base/failure_words.h"
#include "platform/print/printer.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

constexpr std::size_t kRowLength = 79;  // never the 80th column: the row must not scroll

}  // namespace

std::string WherePagesWentText(std::string_view path) {
  // Converting first gives FitReason one byte for each character, so its limit counts columns.
  return FitReason(Utf8ToCp437("Printed to the file: " + std::string(path)), kRowLength);
}

void ShowWherePagesWent(Screen& s, const Printer& printer, int row) {
  const std::string& file = printer.LastJobFile();
  if (file.empty()) return;
  // Locate and Write move the cursor, so its place is noted here and restored at the end.
  const int cursorRow = s.Row();
  const int cursorColumn = s.Column();
  s.Locate(row, 1);
  s.Write(WherePagesWentText(file));
  s.Locate(cursorRow, cursorColumn);
}

}  // namespace kwz
