/*
 * Turns both a written picture and a Screen into a list of row strings and compares the lists.
 * ScreenShows does this for the text, ColoursShow for the attributes, and both hand over to
 * RowsMatch, which builds the numbered diff. The two sides must lose the same trailing character,
 * or equal screens would differ. GoldenPicture and WithRow prepare the picture beforehand.
 */
#include "support/screen_picture.h"

#include <fstream>
#include <sstream>

namespace kwz::test {
namespace {

std::string Trimmed(std::string row, char trailing) {
  while (!row.empty() && row.back() == trailing) row.pop_back();
  return row;
}

// One row a line; a last line end closes the last row. A raw string that
// starts with a line break has one line more than the screen has rows.
std::vector<std::string> SplitLines(std::string_view picture) {
  // Without this, 25 lines each ended by a line break would split into 26 rows. An empty picture
  // still gives one empty row, so it cannot match a screen.
  if (!picture.empty() && picture.back() == '\n') picture.remove_suffix(1);
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = picture.find('\n', start);
    rows.emplace_back(picture.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The first row goes only when there is exactly one too many and it is empty; a picture of 25
  // rows keeps a blank first row.
  if (rows.size() == kScreenRows + 1 && rows.front().empty()) rows.erase(rows.begin());
  return rows;
}

std::string Numbered(int row) { return (row < 10 ? " " : "") + std::to_string(row); }

}  // namespace

std::vector<std::string> PictureRows(std::string_view picture, char trailing) {
  std::vector<std::string> rows = SplitLines(picture);
  for (std::string& row : rows) row = Trimmed(std::move(row), trailing);
  return rows;
}

std::vector<std::string> TextPicture(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(screen.RowText(row));
  return rows;
}

// The whole attribute byte has to match: yellow on blue (0x1E) gives '?', although its foreground
// is that of 'h'.
char ColourLetter(std::uint8_t attribute) {
  switch (attribute) {
    case 3: return '.';
    case 14: return 'h';
    case 4: return 'r';
    case 112: return 'f';
    case 0x80 + 14: return 'B';
    case 0x80 + 15: return 'W';
    case 7: return 'w';
  }
  return '?';
}

std::vector<std::string> ColourPicture(const Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string letters;
    for (int column = 1; column <= kScreenColumns; ++column) letters += ColourLetter(screen.At(row, column).attribute);
    // A row wholly in the normal colours becomes an empty string, so a blank line in the picture
    // matches it.
    rows.push_back(Trimmed(std::move(letters), '.'));
  }
  return rows;
}

::testing::AssertionResult RowsMatch(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::ostringstream diff;
  diff << "the screen differs from the picture (- picture, + screen):\n";
  // Running to the longer list shows surplus or absent rows in the diff as well, with "<no row>"
  // on the shorter side.
  const std::size_t rows = std::max(expected.size(), actual.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string want = i < expected.size() ? expected[i] : "<no row>";
    const std::string got = i < actual.size() ? actual[i] : "<no row>";
    if (want == got) continue;
    const std::string number = Numbered(static_cast<int>(i) + 1);
    diff << number << "-|" << want << "|\n" << number << "+|" << got << "|\n";
  }
  if (expected.size() != actual.size())
    diff << "the picture has " << expected.size() << " rows, the screen " << actual.size() << "\n";
  return ::testing::AssertionFailure() << diff.str();
}

::testing::AssertionResult ScreenShows(const Screen& screen, std::string_view picture) {
  return RowsMatch(PictureRows(picture), TextPicture(screen));
}

::testing::AssertionResult ColoursShow(const Screen& screen, std::string_view picture) {
  ::testing::AssertionResult result = RowsMatch(PictureRows(picture, '.'), ColourPicture(screen));
  if (!result)
    result << "colours: . normal, h highlighted, r frame, f field, B failure, W warning, w untouched, ? other\n";
  return result;
}

std::string GoldenPicture(const std::string& name) {
  // A file that cannot be opened yields an empty string, which then shows up as a mismatch in the
  // number of rows.
  std::ifstream in(std::string(KWIZ_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string WithRow(std::string_view picture, int row, std::string_view text) {
  std::vector<std::string> rows = SplitLines(picture);
  // A row number outside the picture changes nothing. Rows are counted after SplitLines has
  // dropped a raw string's leading line break, so row 1 is the screen's top row.
  if (row >= 1 && row <= static_cast<int>(rows.size())) rows[static_cast<std::size_t>(row - 1)] = text;
  std::string out;
  for (const std::string& r : rows) out += r + "\n";
  return out;
}

}  // namespace kwz::test
