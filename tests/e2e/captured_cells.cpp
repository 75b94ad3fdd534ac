/*
 * Turns a terminal capture into a grid of cells. ParseCapture walks the bytes once with a single
 * pen: a colour escape goes through Parameters and Render to change the pen, and any other
 * character becomes a cell that copies it. The pen is not reset at a newline, so colours reach
 * into later rows.
 */
#include "e2e/captured_cells.h"

#include <algorithm>
#include <cstddef>

#include "platform/base/utf8.h"

namespace kwz::test {
namespace {

// The added ";" closes the last number. An empty parameter counts as 0, so "" gives {0}, a reset,
// and "38;5;1" gives {38, 5, 1}.
std::vector<int> Parameters(const std::string& text) {
  std::vector<int> numbers;
  std::string number;
  for (char c : text + ";") {
    if (c == ';' || c == ':') {
      numbers.push_back(number.empty() ? 0 : std::stoi(number));
      number.clear();
    } else {
      number += c;
    }
  }
  return numbers;
}

void Render(const std::vector<int>& p, CapturedCell& pen) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int n = p[i];
    if (n == 0) {
      pen = CapturedCell{};
    } else if (n == 1) {
      pen.bold = true;
    } else if (n == 22) {
      pen.bold = false;
    } else if (n == 5) {
      pen.blink = true;
    } else if (n == 25) {
      pen.blink = false;
    } else if (n == 7) {
      pen.reverse = true;
    } else if (n == 27) {
      pen.reverse = false;
    } else if (n >= 30 && n <= 37) {
      pen.foreground = n - 30;
    } else if (n >= 90 && n <= 97) {
      pen.foreground = n - 90 + 8;
    } else if (n == 39) {
      pen.foreground = -1;
    } else if (n >= 40 && n <= 47) {
      pen.background = n - 40;
    } else if (n >= 100 && n <= 107) {
      pen.background = n - 100 + 8;
    } else if (n == 49) {
      pen.background = -1;
    } else if ((n == 38 || n == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (n == 38 ? pen.foreground : pen.background) = p[i + 2];
      // Skips the 5 and the colour number; otherwise the 5 would be read again as blink.
      i += 2;
    }
  }
}

}  // namespace

CapturedScreen ParseCapture(const std::string& capture, int columns, int rows) {
  CapturedScreen screen(1);
  CapturedCell pen;
  for (std::size_t i = 0; i < capture.size();) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\n') {
      screen.emplace_back();
      ++i;
    } else if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      const std::size_t end = capture.find_first_not_of("0123456789;:", i + 2);
      // An escape cut off by the end of the capture has no final byte, so parsing stops there.
      if (end == std::string::npos) break;
      if (capture[end] == 'm') Render(Parameters(capture.substr(i + 2, end - i - 2)), pen);
      i = end + 1;
    } else {
      // A byte that is not UTF-8 stays a cell of its own.
      const std::size_t length = std::max<std::size_t>(DecodeUtf8At(capture, i).length, 1);
      CapturedCell cell = pen;
      cell.glyph = capture.substr(i, length);
      screen.back().push_back(cell);
      i += length;
    }
  }
  CapturedCell notWritten;
  notWritten.background = kNotWritten;
  // Forces the exact size: surplus rows and cells are cut, including the empty row a final newline
  // opens, and short rows are filled with the marker.
  screen.resize(static_cast<std::size_t>(rows));
  for (auto& row : screen) row.resize(static_cast<std::size_t>(columns), notWritten);
  return screen;
}

std::string Describe(const CapturedCell& cell) {
  return "'" + cell.glyph + "' ink " + std::to_string(cell.foreground) + " on " + std::to_string(cell.background) +
         (cell.bold ? " bold" : "") + (cell.blink ? " blink" : "") + (cell.reverse ? " reverse" : "");
}

}  // namespace kwz::test
