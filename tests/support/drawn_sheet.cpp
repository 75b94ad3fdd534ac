#include "support/drawn_sheet.h"

#include <stdexcept>

#include <cairo-pdf.h>
#include <cairo.h>
#include <opencv2/objdetect.hpp>

namespace kwz::test {

namespace {

constexpr double kWidthMm = 210.0, kHeightMm = 297.0;
constexpr double kMarkSideMm = 7.0, kMarkOuterMm = 8.0;
constexpr double kBubbleRadiusMm = 2.5;
constexpr double kBubblePitchMm = 7.0;
constexpr double kRowPitchMm = 8.5;
constexpr double kFirstRowMm = 62.0;
constexpr double kColumnMm[] = {30.0, 115.0};
constexpr double kCodeSideMm = 26.0, kCodeLeftMm = 160.0, kCodeTopMm = 20.0;
constexpr double kTickBoxMm = 6.0;
constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace

DrawnSheet StandInSheet(const std::string& code, int questions, int choices, int tickBoxes) {
  DrawnSheet sheet;
  sheet.code = code;
  SheetTargets& t = sheet.targets;
  t.widthMm = kWidthMm;
  t.heightMm = kHeightMm;
  t.markSideMm = kMarkSideMm;
  const double in = kMarkOuterMm + kMarkSideMm / 2;
  t.marksMm = {{{in, in}, {kWidthMm - in, in}, {kWidthMm - in, kHeightMm - in}, {in, kHeightMm - in}}};
  const int perColumn = (questions + 1) / 2;
  for (int q = 1; q <= questions; ++q) {
    const int column = (q - 1) / perColumn, row = (q - 1) % perColumn;
    for (int c = 0; c < choices; ++c) {
      t.bubbles.push_back({{kColumnMm[column] + c * kBubblePitchMm, kFirstRowMm + row * kRowPitchMm}, kBubbleRadiusMm});
      sheet.bubbles.push_back({q, static_cast<char>('A' + c)});
    }
  }
  for (int b = 0; b < tickBoxes; ++b)
    t.tickBoxesMm.emplace_back(kColumnMm[0], kFirstRowMm + (perColumn + 1 + b) * kRowPitchMm - kTickBoxMm / 2, kTickBoxMm,
                               kTickBoxMm);
  return sheet;
}

std::size_t BubbleOf(const DrawnSheet& sheet, int question, char letter) {
  for (std::size_t i = 0; i < sheet.bubbles.size(); ++i)
    if (sheet.bubbles[i].question == question && sheet.bubbles[i].letter == letter) return i;
  throw std::out_of_range("no such bubble");
}

void WriteSheetPdf(const DrawnSheet& sheet, const std::filesystem::path& pdf) {
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), kWidthMm * kPointsPerMm, kHeightMm * kPointsPerMm);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, kPointsPerMm, kPointsPerMm);
  const SheetTargets& t = sheet.targets;
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const cv::Point2d& c : t.marksMm) {
    cairo_rectangle(cr, c.x - t.markSideMm / 2, c.y - t.markSideMm / 2, t.markSideMm, t.markSideMm);
    cairo_fill(cr);
  }
  cv::Mat modules;
  cv::QRCodeEncoder::Params params;
  params.correction_level = cv::QRCodeEncoder::CORRECT_LEVEL_M;
  cv::QRCodeEncoder::create(params)->encode(sheet.code, modules);
  // The encoder draws the code with a quiet zone of white modules round it.
  const double module = kCodeSideMm / modules.cols;
  for (int y = 0; y < modules.rows; ++y)
    for (int x = 0; x < modules.cols; ++x)
      if (modules.at<uchar>(y, x) == 0) cairo_rectangle(cr, kCodeLeftMm + x * module, kCodeTopMm + y * module, module, module);
  cairo_fill(cr);

  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_line_width(cr, 0.3);
  for (std::size_t i = 0; i < t.bubbles.size(); ++i) {
    const BubbleTarget& b = t.bubbles[i];
    if (sheet.bubbles[i].letter == 'A') {
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_font_size(cr, 3.5);
      const std::string number = std::to_string(sheet.bubbles[i].question);
      cairo_move_to(cr, b.centreMm.x - 11, b.centreMm.y + 1.2);
      cairo_show_text(cr, number.c_str());
    }
    cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.centreMm.x, b.centreMm.y, b.radiusMm, 0, 2 * 3.14159265358979);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
    cairo_set_font_size(cr, 2.8);
    const char letter[2] = {sheet.bubbles[i].letter, 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, letter, &e);
    cairo_move_to(cr, b.centreMm.x - e.width / 2 - e.x_bearing, b.centreMm.y - e.height / 2 - e.y_bearing);
    cairo_show_text(cr, letter);
  }
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  for (const cv::Rect2d& box : t.tickBoxesMm) {
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_stroke(cr);
  }
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + pdf.string());
}

}  // namespace kwz::test
