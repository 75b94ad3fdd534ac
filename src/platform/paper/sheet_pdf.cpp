/*
 * Draws laid-out answer sheets into a PDF held in memory. AnswerSheetsPdf opens a cairo surface
 * whose output is appended to a string, then sizes, scales and draws the pages one after another,
 * and the string is complete only once the surface is finished. DrawSheetPage works purely in
 * millimetres and leaves the scale to its caller, so it can draw on another cairo target too. Text
 * goes through Pango, which measures it before it is placed.
 */
#include "platform/paper/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <qrencode.h>

#include <algorithm>
#include <memory>

#include "platform/base/failure.h"
#include "platform/paper/sheet_drawing.h"
#include "platform/print/pdf_surface.h"

namespace kwz {
namespace {

constexpr const char* kFamily = "DejaVu Sans,Sans";
// The reader tells a bubble's outline and letter from a pen's mark by their
// lightness: the outline mid grey, the letter light grey.
constexpr double kOutlineGrey = 0.5;
constexpr double kLetterGrey = 0.7;
constexpr double kOutlineWidth = 0.3;      // mm
constexpr double kBoxLineWidth = 0.3;      // mm, the name and digit boxes
constexpr double kBubbleLetterSize = 2.8;  // mm
constexpr int kQuietModules = 4;           // the white border a QR code needs on every side

void AppendBytes(std::string* bytes, const unsigned char* data, unsigned int length) {
  bytes->append(reinterpret_cast<const char*>(data), length);
}

// The closure is the std::string being filled. The bytes are appended by length, since PDF data
// may contain zero bytes.
cairo_status_t WriteToString(void* closure, const unsigned char* data, unsigned int length) {
  AppendBytes(static_cast<std::string*>(closure), data, length);
  return CAIRO_STATUS_SUCCESS;
}

// The size is in the units of `cr`, millimetres here: an absolute size is not converted from
// points by a font resolution. The returned pointer owns the layout and unrefs it.
std::shared_ptr<PangoLayout> TextLayout(cairo_t* cr, const std::string& text, double size, bool bold) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(kFamily);
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  return {layout, g_object_unref};
}

// Draws `text` on its baseline, shrunk to its widest when it is wider.
void DrawText(cairo_t* cr, const SheetText& text) {
  double size = text.size;
  auto layout = TextLayout(cr, text.text, size, text.bold);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout.get(), &ink, &logical);
  double width = static_cast<double>(logical.width) / PANGO_SCALE;
  // A maxWidth of 0 means no limit. Text 60 mm wide at size 4 with a maxWidth of 45 is laid out
  // again at 4 * 45 / 60 = 3. It is then measured again, because the alignment and baseline below
  // need the new extents.
  if (text.maxWidth > 0 && width > text.maxWidth) {
    size *= text.maxWidth / width;
    layout = TextLayout(cr, text.text, size, text.bold);
    pango_layout_get_extents(layout.get(), &ink, &logical);
    width = static_cast<double>(logical.width) / PANGO_SCALE;
  }
  double x = text.x;
  if (text.align == SheetTextAlign::Right) x -= width;
  if (text.align == SheetTextAlign::Centre) x -= width / 2;
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Pango places a layout by its top-left corner, so the baseline's depth is taken off to put the
  // letters' feet on text.y.
  cairo_move_to(cr, x, text.y - baseline);
  pango_cairo_show_layout(cr, layout.get());
}

// A bubble's letter, its ink centred on the bubble's centre.
void DrawBubbleLetter(cairo_t* cr, const SheetBubble& b) {
  auto layout = TextLayout(cr, b.label, kBubbleLetterSize, false);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout.get(), &ink, &logical);
  const double inkX = static_cast<double>(ink.x) / PANGO_SCALE, inkY = static_cast<double>(ink.y) / PANGO_SCALE;
  const double inkW = static_cast<double>(ink.width) / PANGO_SCALE;
  const double inkH = static_cast<double>(ink.height) / PANGO_SCALE;
  cairo_set_source_rgb(cr, kLetterGrey, kLetterGrey, kLetterGrey);
  // The ink rectangle is relative to the layout's corner. Taking off its offset and half its size
  // centres the visible shape, where the logical box would leave letters off centre.
  cairo_move_to(cr, b.x - inkX - inkW / 2, b.y - inkY - inkH / 2);
  pango_cairo_show_layout(cr, layout.get());
}

void DrawBubble(cairo_t* cr, const SheetBubble& b) {
  // Drawing text leaves a current point behind, and cairo_arc would join it to the circle with a
  // line.
  cairo_new_path(cr);
  if (b.square)
    cairo_rectangle(cr, b.x - b.radius, b.y - b.radius, 2 * b.radius, 2 * b.radius);
  else
    cairo_arc(cr, b.x, b.y, b.radius, 0, 2 * 3.14159265358979323846);
  cairo_set_source_rgb(cr, kOutlineGrey, kOutlineGrey, kOutlineGrey);
  // A stroke straddles its path, so the outline reaches 0.15 mm beyond the radius.
  cairo_set_line_width(cr, kOutlineWidth);
  cairo_stroke(cr);
  DrawBubbleLetter(cr, b);
}

void DrawCode(cairo_t* cr, const SheetRect& square, const std::string& text) {
  // Version 0 lets the library pick the smallest symbol that holds the text.
  QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (code == nullptr) Fail(FAIL_DEVICE_IO, "The answer sheet's code could not be made for \"" + text + "\"");
  const std::unique_ptr<QRcode, void (*)(QRcode*)> owned(code, QRcode_free);
  const int modules = code->width;
  // The quiet border lies inside the square: a 21-module code in a 29 mm square gets 29 / (21 + 8)
  // = 1 mm modules, starting 4 mm in.
  const double module = square.width / (modules + 2 * kQuietModules);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int row = 0; row < modules; ++row)
    for (int column = 0; column < modules; ++column)
      if (code->data[row * modules + column] & 1)
        cairo_rectangle(cr, square.x + (kQuietModules + column) * module, square.y + (kQuietModules + row) * module,
                        module, module);
  cairo_fill(cr);
}

}  // namespace

void DrawSheetPage(cairo_t* cr, const SheetPageLayout& page) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const SheetRect& mark : page.cornerMarks) cairo_rectangle(cr, mark.x, mark.y, mark.width, mark.height);
  cairo_fill(cr);
  DrawCode(cr, page.code, page.codeText);
  cairo_set_line_width(cr, kBoxLineWidth);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const SheetRect& box : page.boxes) cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_stroke(cr);
  for (const SheetText& text : page.texts) DrawText(cr, text);
  for (const SheetBubble& b : page.bubbles) DrawBubble(cr, b);
  cairo_restore(cr);
}

std::string AnswerSheetsPdf(const std::vector<SheetPages>& sheets, const std::string& title) {
  std::string bytes;
  PaperSize first = kA4Paper;
  if (!sheets.empty() && !sheets.front().empty())
    first = {sheets.front().front().width * kPointsPerMm, sheets.front().front().height * kPointsPerMm};
  cairo_surface_t* surface = NewPdfSurface(WriteToString, &bytes, first, title);
  // No creation date: the same booklets and class give the same bytes.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_t* cr = cairo_create(surface);
  for (const SheetPages& sheet : sheets) {
    for (const SheetPageLayout& page : sheet) {
      // Cairo wants the page size set before anything is drawn on that page.
      cairo_pdf_surface_set_size(surface, page.width * kPointsPerMm, page.height * kPointsPerMm);
      // Without this save and its restore the scales would multiply from page to page: 2.83 on the
      // first, about 8.03 on the second.
      cairo_save(cr);
      cairo_scale(cr, kPointsPerMm, kPointsPerMm);
      DrawSheetPage(cr, page);
      cairo_restore(cr);
      cairo_show_page(cr);
    }
  }
  // Must come before `bytes` is returned, as finishing writes the end of the PDF into it.
  const cairo_status_t status = FinishPdf(cr, surface);
  if (status != CAIRO_STATUS_SUCCESS)
    Fail(FAIL_DEVICE_IO,
         std::string("The answer sheets could not be made as PDF (") + cairo_status_to_string(status) + ")");
  return bytes;
}

}  // namespace kwz
