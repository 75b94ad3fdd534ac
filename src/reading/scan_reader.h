#pragma once
// Reads every page of a stack of scans, several pages at a time on as many
// threads, each thread holding one page's picture: memory stays a few pages
// however long the stack. Pages are handed back in the stack's order.
#include <functional>
#include <string>

#include "platform/scan/scan_files.h"
#include "reading/sheet_page_reader.h"

namespace kwz {

struct ScanPageReport {
  std::string file;
  int page = 0;
  SheetPageRead read;     // a page that could not be decoded is Unreadable, with why
  int pictureWidth = 0;   // the picture as decoded, which read.sheetToPicture maps onto
  int pictureHeight = 0;
  double dotsPerInch = 0; // a PDF page's drawing resolution (0: a picture's own)
};

// Calls `onPage` for every page of `scans`, in order, on the calling thread.
// `targetsOf` is called on the reading threads, one call at a time.
// `threads` 0 uses every core (up to eight).
void ReadScans(const ScanList& scans, const TargetsOfCode& targetsOf,
               const std::function<void(const ScanPageReport&)>& onPage, unsigned threads = 0);

}  // namespace kwz
