/*
 * Draws a class report on A4 pages with cairo and Pango and hands the PDF back as a string.
 * ClassReportPdf moves a cursor y down the page: Text returns the height it drew, the histogram
 * takes a fixed height, and table rows step by a fixed amount. A table row or note that would
 * start too near the bottom margin goes to a new page. The cairo colour is shared state: Text
 * draws in whatever colour was set last, so the callers set it first.
 */
#include "platform/paper/report_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

#include "platform/base/failure.h"
#include "platform/print/pdf_surface.h"

namespace kwz {
namespace {

constexpr const char* kFamily = "DejaVu Sans,Sans";
constexpr double kMargin = 50.0;  // points
constexpr double kTitleSize = 16.0;
constexpr double kBodySize = 10.0;
constexpr double kTableSize = 8.0;
constexpr double kRowHeight = 12.0;
constexpr double kHistogramHeight = 140.0;
constexpr double kFlagRed = 0.8;

// Cairo calls this with each chunk of output; closure is the string given to NewPdfSurface, which
// must outlive the surface.
cairo_status_t WriteToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws `text` with its top left at (x, y); returns its height.
double Text(cairo_t* cr, const std::string& text, double x, double y, double size, bool bold = false,
            double width = -1, bool wrap = false) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(kFamily);
  // An absolute size counts in the page's own units, so a size of 10 is 10 points whatever
  // resolution Pango assumes.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  // Without a width the text runs on in one line. With one, it either wraps at words or is cut
  // with an ellipsis; table cells are cut, which lets rows keep a fixed height.
  if (width > 0) {
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    if (wrap)
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    else
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
  int w = 0, h = 0;
  pango_layout_get_size(layout, &w, &h);
  g_object_unref(layout);
  return static_cast<double>(h) / PANGO_SCALE;
}

// Scales the bars so the fullest bin fills barsHeight, 140 - 54 = 86 points: if the most is 4, a
// bin of 2 stands 43 high. With no students the bars are flat, and with no bins just the title and
// base line appear.
double DrawHistogram(cairo_t* cr, const std::vector<int>& bins, double left, double top, double width) {
  const int most = bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
  const double barsTop = top + 28, barsHeight = kHistogramHeight - 54;
  Text(cr, "Scores (percent of the points)", left, top, kBodySize, true);
  const double slot = width / static_cast<double>(std::max<std::size_t>(bins.size(), 1));
  for (std::size_t i = 0; i < bins.size(); ++i) {
    const double h = most == 0 ? 0 : barsHeight * bins[i] / most;
    const double x = left + slot * static_cast<double>(i);
    cairo_set_source_rgb(cr, 0.35, 0.5, 0.75);
    cairo_rectangle(cr, x + 2, barsTop + barsHeight - h, slot - 4, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (bins[i] > 0) Text(cr, std::to_string(bins[i]), x + slot / 2 - 4, barsTop + barsHeight - h - 11, kTableSize);
    // The lower bound of the bin in percent, rounded down: of ten bins, the one at index 3 is
    // marked "30-".
    const int low = static_cast<int>(i) * 100 / static_cast<int>(bins.size());
    Text(cr, std::to_string(low) + "-", x + 2, barsTop + barsHeight + 3, kTableSize);
  }
  cairo_set_line_width(cr, 0.6);
  cairo_move_to(cr, left, barsTop + barsHeight);
  cairo_line_to(cr, left + width, barsTop + barsHeight);
  cairo_stroke(cr);
  return kHistogramHeight;
}

}  // namespace

std::string ClassReportPdf(const ReportFigures& figures) {
  std::string bytes;
  const PaperSize paper = kA4Paper;
  cairo_surface_t* surface = NewPdfSurface(WriteToString, &bytes, paper, figures.title);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_t* cr = cairo_create(surface);
  const double width = paper.width - 2 * kMargin;
  const double bottom = paper.height - kMargin;
  cairo_set_source_rgb(cr, 0, 0, 0);
  double y = kMargin;
  y += Text(cr, figures.title, kMargin, y, kTitleSize, true) + 8;
  for (const auto& [label, value] : figures.facts) {
    // Label and value share one y, so only the value's height moves the cursor.
    Text(cr, label, kMargin, y, kBodySize, true);
    y += Text(cr, value, kMargin + 150, y, kBodySize) + 2;
  }
  y += 10;
  y += DrawHistogram(cr, figures.histogram, kMargin, y, width);

  // The table, its heading again on every page.
  const std::size_t columns = std::max<std::size_t>(figures.columns.size(), 1);
  const double column = width / static_cast<double>(columns);
  auto heading = [&] {
    // Black again, since the row before a page break may have left the colour red.
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t c = 0; c < figures.columns.size(); ++c)
      Text(cr, figures.columns[c], kMargin + column * static_cast<double>(c), y, kTableSize, true, column - 2);
    y += kRowHeight + 2;
  };
  heading();
  for (std::size_t r = 0; r < figures.rows.size(); ++r) {
    if (y + kRowHeight > bottom) {
      cairo_show_page(cr);
      y = kMargin;
      heading();
    }
    // A flagged list shorter than the rows leaves the remaining rows unflagged.
    const bool flagged = r < figures.flagged.size() && figures.flagged[r];
    if (flagged) cairo_set_source_rgb(cr, kFlagRed, 0, 0);
    else cairo_set_source_rgb(cr, 0, 0, 0);
    // Cells beyond the last column are dropped, and a short row leaves its remaining columns
    // blank.
    for (std::size_t c = 0; c < figures.rows[r].size() && c < columns; ++c)
      Text(cr, figures.rows[r][c], kMargin + column * static_cast<double>(c), y, kTableSize, flagged, column - 2);
    y += kRowHeight;
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  y += 8;
  for (const std::string& note : figures.notes) {
    if (y + kRowHeight > bottom) {
      cairo_show_page(cr);
      y = kMargin;
    }
    y += Text(cr, note, kMargin, y, kTableSize, false, width, true) + 2;
  }
  cairo_show_page(cr);
  // Drawing calls return no status; cairo keeps the first error, so one check at the end covers
  // them all.
  const cairo_status_t status = FinishPdf(cr, surface);
  if (status != CAIRO_STATUS_SUCCESS)
    Fail(FAIL_DEVICE_IO, std::string("The report could not be made as PDF (") + cairo_status_to_string(status) + ")");
  return bytes;
}

}  // namespace kwz
