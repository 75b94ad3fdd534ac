/*
 * Draws laid-out sheet pages with cairo into one PDF, and helps tests build a plan of letter
 * questions and find a bubble on a page. The PDF writer sizes each page in points and scales the
 * context, so the drawing functions work in the layout's millimetres. They share that one context,
 * and the colour, font and line width set on it last until something sets them again, so the order
 * of the drawing steps matters.
 */
#include "support/drawn_sheet.h"

#include <stdexcept>

#include <cairo-pdf.h>
#include <cairo.h>
#include <opencv2/objdetect.hpp>

namespace kwz::test {

namespace {

// A point is 1/72 inch, so a width of 210 mm becomes about 595.3 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kOutlineGrey = 0.5, kLabelGrey = 0.7;
constexpr double kOutlineWidthMm = 0.3;
constexpr double kLabelSizeMm = 2.8;

void DrawCode(cairo_t* cr, const SheetPageLayout& page) {
  cv::Mat modules;
  cv::QRCodeEncoder::Params params;
  params.correction_level = cv::QRCodeEncoder::CORRECT_LEVEL_M;
  // The matrix has one byte a module, 0 where it is dark. Its size follows from the text, so the
  // module size is derived from it: 33 columns on a width of 33 mm give 1 mm each.
  cv::QRCodeEncoder::create(params)->encode(page.codeText, modules);
  // The encoder's modules include a quiet zone, as the layout's square does.
  const double module = page.code.width / modules.cols;
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (int y = 0; y < modules.rows; ++y)
    for (int x = 0; x < modules.cols; ++x)
      if (modules.at<uchar>(y, x) == 0) cairo_rectangle(cr, page.code.x + x * module, page.code.y + y * module, module, module);
  cairo_fill(cr);
}

void DrawText(cairo_t* cr, const SheetText& t) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, t.size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, t.text.c_str(), &e);
  // t.x is the left end, right end or middle of the text. With an advance of 20 and t.x at 100,
  // Right starts at 80 and Centre at 90.
  double x = t.x;
  if (t.align == SheetTextAlign::Right) x -= e.x_advance;
  if (t.align == SheetTextAlign::Centre) x -= e.x_advance / 2;
  cairo_move_to(cr, x, t.y);
  cairo_show_text(cr, t.text.c_str());
}

void DrawPage(cairo_t* cr, const SheetPageLayout& page) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const SheetRect& m : page.cornerMarks) cairo_rectangle(cr, m.x, m.y, m.width, m.height);
  cairo_fill(cr);
  DrawCode(cr, page);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const SheetText& t : page.texts) DrawText(cr, t);
  cairo_set_line_width(cr, kOutlineWidthMm);
  for (const SheetBubble& b : page.bubbles) {
    cairo_set_source_rgb(cr, kOutlineGrey, kOutlineGrey, kOutlineGrey);
    // cairo_show_text leaves a current point behind its text, and cairo_arc would join it to the
    // circle with a line.
    cairo_new_sub_path(cr);
    if (b.square) cairo_rectangle(cr, b.x - b.radius, b.y - b.radius, 2 * b.radius, 2 * b.radius);
    else cairo_arc(cr, b.x, b.y, b.radius, 0, 2 * 3.14159265358979);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, kLabelGrey, kLabelGrey, kLabelGrey);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kLabelSizeMm);
    cairo_text_extents_t e;
    cairo_text_extents(cr, b.label.c_str(), &e);
    // Centres the label's ink, not its advance. With a width of 2 and a bearing of 0.2 the origin
    // is 1.2 left of the middle, so the ink runs from 1 left to 1 right.
    cairo_move_to(cr, b.x - e.width / 2 - e.x_bearing, b.y - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, b.label.c_str());
  }
  cairo_set_source_rgb(cr, kOutlineGrey, kOutlineGrey, kOutlineGrey);
  for (const SheetRect& r : page.boxes) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_stroke(cr);
}

}  // namespace

void WriteSheetPdf(const std::vector<SheetPageLayout>& pages, const std::filesystem::path& pdf) {
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 100, 100);
  cairo_t* cr = cairo_create(surface);
  for (const SheetPageLayout& page : pages) {
    // The size must be set before anything is drawn on the page; it replaces the 100 by 100 given
    // at creation.
    cairo_pdf_surface_set_size(surface, page.width * kPointsPerMm, page.height * kPointsPerMm);
    // Save and restore keep the scale from multiplying from page to page.
    cairo_save(cr);
    cairo_scale(cr, kPointsPerMm, kPointsPerMm);
    DrawPage(cr, page);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes the rest of the file, so the status is read after it, and before the surface
  // is destroyed.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + pdf.string());
}

std::size_t BubbleOf(const SheetPageLayout& page, int question, const std::string& label, int cell) {
  // The first match wins; no match throws instead of returning an index.
  for (std::size_t i = 0; i < page.bubbles.size(); ++i) {
    const SheetBubble& b = page.bubbles[i];
    if (b.question == question && b.label == label && b.cell == cell) return i;
  }
  throw std::out_of_range("no bubble " + label + " of question " + std::to_string(question));
}

SheetPlan LettersPlan(const std::string& testName, const std::string& booklet, int questions,
                      const std::vector<std::string>& letters) {
  SheetPlan plan;
  plan.testName = testName;
  plan.bookletNumber = booklet;
  for (int q = 1; q <= questions; ++q) plan.questions.push_back({q, SheetAnswerKind::Letters, letters, 0});
  return plan;
}

}  // namespace kwz::test
