#pragma once
// What was read from one scanned page of an answer sheet: the page's code,
// the state of each of its bubbles (in the order sheets/sheet_layout lays
// them out for that page) and where the page lies on the scan, so that the
// marked copy can be drawn on the scan itself. Marking needs nothing else:
// these reads are saved, and the test is marked again from them alone.
#include <array>
#include <string>
#include <vector>

#include "sheets/sheet_code.h"

namespace kwz {

enum class MarkState { Empty, Filled, Doubtful };

struct BubbleRead {
  MarkState state = MarkState::Empty;
  std::string why;  // for a doubtful mark: what made it so ("faint", "half filled")

  bool operator==(const BubbleRead&) const = default;
};

struct PageRead {
  std::string scan;  // the scanned file, as named on the command line
  int scanPage = 1;  // the page (or image) within it, 1-based
  SheetCode code;
  std::vector<BubbleRead> bubbles;
  // Page millimetres to scan pixels: x' = (h0 x + h1 y + h2) / (h6 x + h7 y + h8), and so on.
  std::array<double, 9> toScan{1, 0, 0, 0, 1, 0, 0, 0, 1};
  int scanWidth = 0;  // pixels
  int scanHeight = 0;
};

// "scan.pdf:page 3", as every message names a page.
std::string PlaceOf(const PageRead& read);

}  // namespace kwz
