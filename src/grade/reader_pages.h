#pragma once
// The scan reader behind kwizomatic-grade: ScanPages over the reading library.
#include <memory>

#include "grade/scan_pages.h"

namespace kwz {

std::unique_ptr<ScanPages> MakeReaderPages();

}  // namespace kwz
