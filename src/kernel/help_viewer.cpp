/*
 * Shows a help topic as a small modal screen with its own key loop. ShowHelp copies the current
 * screen, gathers the folder and printer facts, and has the book's lines cut into pages once,
 * before the loop starts. It then redraws only when the page has changed, and puts the copy back
 * on leaving. The page cutting relies on the frame's layout, so the row constants here and the
 * limits on lines and width must be changed together.
 */
#include "kernel/help_viewer.h"

#include <string_view>

#include "kernel/screen_toolkit.h"
#include "platform/base/cp437.h"
#include "platform/files/file_table.h"
#include "platform/base/keyboard.h"
#include "platform/print/pdf_printer.h"
#include "platform/print/printer.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

// The frame takes rows 1 to 24 and columns 1 to 79: the title on row 2, a
// divider on row 3, the text from row 4 in column 3, the keys on row 25.
constexpr int kFrameTop = 1;
constexpr int kFrameLeft = 1;
constexpr int kFrameBottom = 24;
constexpr int kFrameRight = 79;
constexpr int kTitleRow = 2;
constexpr int kDividerRow = 3;
// Twenty lines from row 4 end on row 23, just above the frame's bottom edge; 75 characters from
// column 3 end in column 77, inside the right edge.
constexpr int kFirstTextRow = 4;
constexpr int kTextColumn = 3;
constexpr int kKeyRow = 25;

void WriteKey(Screen& s, std::string_view key, std::string_view caption) {
  HighlightOn(s);
  s.Write(key);
  HighlightOff(s);
  s.Write(caption);
}

void DrawPage(Screen& s, std::string_view title, const std::vector<std::string>& page, std::size_t number,
              std::size_t count) {
  HighlightOff(s);
  s.Clear();
  s.SetCursorVisible(false);
  DrawFrame(s, COLOUR_RED, COLOUR_BLACK, kFrameTop, kFrameLeft, kFrameBottom, kFrameRight);
  // Giving the same row as top and bottom makes DrawFrame draw a divider, whose ends join the
  // sides drawn just before; the outer frame must therefore come first.
  DrawFrame(s, COLOUR_RED, COLOUR_BLACK, kDividerRow, kFrameLeft, kDividerRow, kFrameRight);
  HighlightOn(s);
  CenterText(s, kTitleRow, std::string(kHelpTitlePrefix) + std::string(title));
  HighlightOff(s);
  for (std::size_t i = 0; i < page.size(); ++i) {
    s.Locate(kFirstTextRow + static_cast<int>(i), kTextColumn);
    s.Write(page[i]);
  }
  s.Locate(kKeyRow, 1);
  WriteKey(s, kHelpLeaveKeys, kHelpLeaveCaption);
  // A topic of one page shows no paging keys and no counter.
  if (count > 1) {
    WriteKey(s, kHelpPageKeys, kHelpPageCaption);
    s.Write(HelpPageNumber(number + 1, count));
  }
}

}  // namespace

std::vector<std::vector<std::string>> HelpPages(const HelpBook& book, HelpTopic topic, const HelpFacts& facts) {
  // Starting with one empty page means the result has at least one page even when the book gives
  // no lines, so ShowHelp can index page 0.
  std::vector<std::vector<std::string>> pages(1);
  for (const std::string& line : book.lines(topic, facts)) {
    if (line == kHelpPageBreak) {
      pages.emplace_back();
      continue;
    }
    // A long fact (a folder's path) goes on on the next line.
    std::string_view rest = line;
    // The body runs once even for an empty line, which keeps blank lines in the text. A line of
    // 160 characters becomes pieces of 75, 75 and 10.
    do {
      // The new page is opened only when another line needs it, so a page break right after a full
      // page does not leave an empty page between.
      if (pages.back().size() >= static_cast<std::size_t>(kHelpLinesPerPage)) pages.emplace_back();
      pages.back().emplace_back(rest.substr(0, kHelpTextWidth));
      rest.remove_prefix(std::min(rest.size(), kHelpTextWidth));
    } while (!rest.empty());
  }
  return pages;
}

HelpFacts HelpFactsOf(const FileTable& files, const Printer& printer) {
  HelpFacts facts;
  facts.folder = Utf8ToCp437(files.Folder().string());
  const Printer* shown = &printer;
  // A default printer stands for another one, so the chosen printer is looked up first and the
  // tests below see its real kind.
  if (const auto* standard = dynamic_cast<const DefaultPrinter*>(shown)) shown = &standard->Chosen();
  if (const auto* file = dynamic_cast<const FilePrinter*>(shown)) {
    facts.printer = Utf8ToCp437(PrinterInWords(file->Path(), false, ""));
  } else if (const auto* queue = dynamic_cast<const CupsPrinter*>(shown)) {
    facts.printer = Utf8ToCp437(PrinterInWords("", true, queue->Queue()));
  } else if (const auto* pdf = dynamic_cast<const PdfPrinter*>(shown)) {
    facts.printer = Utf8ToCp437(PrinterInWords("", false, "", pdf->Folder()));
  } else {
    facts.printer = PrinterInWords("", false, "");
  }
  return facts;
}

void ShowHelp(Context& c, Keyboard& keys, HelpTopic topic) {
  // This is a full copy, taken before the first page is drawn; the assignment after the loop
  // restores from it.
  const Screen saved = c.screen;
  const HelpBook& book = c.help.Book();
  const std::vector<std::vector<std::string>> pages = HelpPages(book, topic, HelpFactsOf(c.files, c.printer));
  std::size_t page = 0;
  bool draw = true;
  for (;;) {
    // The flag keeps a refused key from redrawing the page.
    if (draw) DrawPage(c.screen, book.title(topic), pages[page], page, pages.size());
    draw = false;
    const KeyCode key = keys.WaitKey();
    if (key == KEY_ESC || key == KEY_F10 || key == KEY_ALT_H) break;
    if ((key == KEY_PAGE_DOWN || key == KEY_DOWN) && page + 1 < pages.size()) {
      ++page;
      draw = true;
    } else if ((key == KEY_PAGE_UP || key == KEY_UP) && page > 0) {
      --page;
      draw = true;
    } else {
      // Turning past the first or last page also ends up here, since the bounds are part of the
      // conditions above.
      Alert(c.bell);
    }
  }
  c.screen = saved;
}

}  // namespace kwz
