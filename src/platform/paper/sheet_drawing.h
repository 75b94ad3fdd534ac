#pragma once
// Drawing one answer sheet page with cairo, in millimetres from its top-left
// corner: for the sheets to scan and for a marked copy whose scan is gone.
#include <cairo.h>

#include "sheets/sheet_layout.h"

namespace kwz {

inline constexpr double kPointsPerMm = 72.0 / 25.4;

// Draws `page` on `cr`, whose units are millimetres.
void DrawSheetPage(cairo_t* cr, const SheetPageLayout& page);

}  // namespace kwz
