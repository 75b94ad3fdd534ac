/*
 * Builds the marked sheet as a PDF in memory with cairo. MarkedSheetPdf takes the pages in order,
 * draws each from its scan or, without a usable one, from its layout, puts the marks on it and
 * lays the heading over the top last. Marks are in scan pixels in the first case and in
 * millimetres in the second, so the transform in force when DrawMark runs decides where they land.
 * The bytes gather in a string through WriteToString, which is returned only after FinishPdf
 * reports success.
 */
#include "platform/paper/marked_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/failure.h"
#include "platform/paper/sheet_drawing.h"
#include "platform/print/pdf_surface.h"

namespace kwz {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kFamily = "DejaVu Sans,Sans";
constexpr double kHeadingSize = 11.0;  // points
constexpr double kHeadingBand = 26.0;  // points: the white band the heading stands in
constexpr double kHeadingInset = 20.0;  // points from the page's left and top, inside the printable area
// The marks' colours: the X of a right answer green, a wrong mark red, a doubtful one orange.
constexpr double kCross[3] = {0.0, 0.55, 0.0};
constexpr double kWrong[3] = {0.85, 0.0, 0.0};
constexpr double kDoubt[3] = {1.0, 0.55, 0.0};

// cairo hands over the PDF in pieces; `closure` is the string given to NewPdfSurface, which must
// outlive the surface.
cairo_status_t WriteToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Sizes follow the mark's radius, in the units of the current transform: with radius 10 the cross
// reaches 11 to each side, the wrong ring has radius 15 and the doubtful one 16.
void DrawMark(cairo_t* cr, const MarkOnPage& mark, double lineWidth) {
  // A point left over from earlier drawing would be joined to the ring by a straight line.
  cairo_new_path(cr);
  cairo_set_line_width(cr, lineWidth);
  cairo_set_dash(cr, nullptr, 0, 0);
  switch (mark.shape) {
    case MarkShape::Cross: {
      cairo_set_source_rgb(cr, kCross[0], kCross[1], kCross[2]);
      const double r = mark.radius * 1.1;
      cairo_move_to(cr, mark.x - r, mark.y - r);
      cairo_line_to(cr, mark.x + r, mark.y + r);
      cairo_move_to(cr, mark.x + r, mark.y - r);
      cairo_line_to(cr, mark.x - r, mark.y + r);
      break;
    }
    case MarkShape::WrongRing:
      cairo_set_source_rgb(cr, kWrong[0], kWrong[1], kWrong[2]);
      cairo_arc(cr, mark.x, mark.y, mark.radius * 1.5, 0, 2 * kPi);
      break;
    case MarkShape::DoubtRing: {
      cairo_set_source_rgb(cr, kDoubt[0], kDoubt[1], kDoubt[2]);
      // The dashes grow with the line: a width of 0.5 gives strokes of 1 and gaps of 0.75.
      const double dash[] = {lineWidth * 2, lineWidth * 1.5};
      cairo_set_dash(cr, dash, 2, 0);
      cairo_arc(cr, mark.x, mark.y, mark.radius * 1.6, 0, 2 * kPi);
      break;
    }
  }
  cairo_stroke(cr);
  // The dash stays in the cairo context, so it is cleared for whatever is drawn next.
  cairo_set_dash(cr, nullptr, 0, 0);
}

void DrawHeading(cairo_t* cr, const std::string& heading, double pageWidth) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  // The band runs from 16 to 42 points below the top edge, and the text starts at 20.
  cairo_rectangle(cr, kHeadingInset, kHeadingInset - 4, pageWidth - 2 * kHeadingInset, kHeadingBand);
  cairo_fill(cr);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(kFamily);
  // An absolute size is in units of the page, here points; a plain size would be scaled by
  // pangocairo's default 96 dots an inch, and 11 would come out near 14.7.
  pango_font_description_set_absolute_size(font, kHeadingSize * PANGO_SCALE);
  pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_width(layout, static_cast<int>((pageWidth - 2 * kHeadingInset) * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_text(layout, heading.data(), static_cast<int>(heading.size()));
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_move_to(cr, kHeadingInset + 4, kHeadingInset);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

void DrawScan(cairo_t* cr, const MarkedPage& page, double pageWidth, double pageHeight) {
  const ScanImage& scan = *page.scan;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, scan.width, scan.height);
  cairo_surface_flush(image);
  unsigned char* pixels = cairo_image_surface_get_data(image);
  // cairo decides the length of a row in memory, so rows are found by this stride and not by the
  // width.
  const int rowBytes = cairo_image_surface_get_stride(image);
  for (int y = 0; y < scan.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * rowBytes);
    for (int x = 0; x < scan.width; ++x) {
      const std::uint32_t g = scan.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(scan.width) +
                                        static_cast<std::size_t>(x)];
      // The same value goes into red, green and blue: grey 128 becomes 0x808080.
      row[x] = (g << 16) | (g << 8) | g;
    }
  }
  cairo_surface_mark_dirty(image);
  // The marks are in the scan's pixels; the picture may have fewer.
  const double scanWidth = scan.scanWidth > 0 ? scan.scanWidth : scan.width;
  const double scanHeight = scan.scanHeight > 0 ? scan.scanHeight : scan.height;
  // The smaller ratio keeps the whole scan on the page. On 600 by 800 points a scan of 1200 by
  // 2000 pixels gives 0.5 and 0.4, so 0.4 is taken: the picture is 480 wide, with 60 left on
  // either side.
  const double scale = std::min(pageWidth / scanWidth, pageHeight / scanHeight);
  cairo_save(cr);
  cairo_translate(cr, (pageWidth - scanWidth * scale) / 2, (pageHeight - scanHeight * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_save(cr);
  // Stretches only the picture to the scan's size: one 600 pixels wide for a scan of 1200 is
  // doubled. The restore then brings back scan pixels for the marks.
  cairo_scale(cr, scanWidth / scan.width, scanHeight / scan.height);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  // A mark's line is about half a millimetre wide on the paper.
  for (const MarkOnPage& mark : page.marks) DrawMark(cr, mark, 0.5 * kPointsPerMm / scale);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

}  // namespace

std::string MarkedSheetPdf(const std::vector<MarkedPage>& pages, const std::string& heading) {
  std::string bytes;
  PaperSize first = kA4Paper;
  // cairo wants a size when the surface is made; the loop sets it again for each page, and the A4
  // size serves when there are no pages.
  if (!pages.empty()) first = {pages.front().layout.width * kPointsPerMm, pages.front().layout.height * kPointsPerMm};
  cairo_surface_t* surface = NewPdfSurface(WriteToString, &bytes, first, heading);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_t* cr = cairo_create(surface);
  for (const MarkedPage& page : pages) {
    const double width = page.layout.width * kPointsPerMm, height = page.layout.height * kPointsPerMm;
    cairo_pdf_surface_set_size(surface, width, height);
    // A scan with no size or with too few grey values goes to the layout instead, since DrawScan
    // reads width times height values without checking.
    if (page.scan && page.scan->width > 0 && page.scan->height > 0 &&
        page.scan->grey.size() >= static_cast<std::size_t>(page.scan->width) * page.scan->height) {
      DrawScan(cr, page, width, height);
    } else {
      cairo_save(cr);
      cairo_scale(cr, kPointsPerMm, kPointsPerMm);
      DrawSheetPage(cr, page.layout);
      for (const MarkOnPage& mark : page.marks) DrawMark(cr, mark, 0.5);
      cairo_restore(cr);
    }
    // Drawn after either branch has restored the transform, because the heading is measured in
    // points.
    DrawHeading(cr, heading, width);
    cairo_show_page(cr);
  }
  // cairo remembers an error and ignores later drawing, so the drawing calls need no checks of
  // their own.
  const cairo_status_t status = FinishPdf(cr, surface);
  if (status != CAIRO_STATUS_SUCCESS)
    Fail(FAIL_DEVICE_IO,
         std::string("The marked sheet could not be made as PDF (") + cairo_status_to_string(status) + ")");
  return bytes;
}

}  // namespace kwz
