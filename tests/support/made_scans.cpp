/*
 * Turns a sheet PDF into imitation scans in stages. A page is rendered to an 8-bit grey matrix,
 * marked at positions in millimetres, spoilt, and written with others as a TIFF or a PDF. Marking
 * has to come before spoiling, because skew, the phone view and quarter turns move the bubbles
 * away from their layout positions. All stages pass single-channel matrices with 0 for black and
 * 255 for white.
 */
#include "support/made_scans.h"

#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>

#include <cairo-pdf.h>
#include <cairo.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <tiffio.h>

namespace kwz::test {

namespace {

constexpr double kMmPerInch = 25.4;
// The pencil greys lie on either side of the threshold of 160 in Spoil: without a shadow, a
// black-and-white copy keeps most of a Pencil mark (115) and loses most of a Faint one (205).
constexpr int kPenGrey = 45;
constexpr int kPencilGrey = 115;
constexpr int kFaintGrey = 205;

// Rounds to the nearest pixel: 25.4 mm at 300 dpi is 300, and 0.5 mm is 5.9, so 6.
cv::Point Px(cv::Point2d mm, double dpi) {
  return {static_cast<int>(std::lround(mm.x * dpi / kMmPerInch)), static_cast<int>(std::lround(mm.y * dpi / kMmPerInch))};
}

int Px(double mm, double dpi) { return static_cast<int>(std::lround(mm * dpi / kMmPerInch)); }

// Darkens `page` to `grey` where `shape` is set, never lightening it.
void Ink(cv::Mat& page, const cv::Mat& shape, int grey) {
  // Every non-zero mask pixel counts in full, so the soft edge of an antialiased shape gets the
  // whole grey. White paper at 255 becomes 45 under the pen, while print at 0 stays 0.
  cv::Mat ink(page.size(), CV_8U, cv::Scalar(grey));
  cv::Mat darker;
  cv::min(page, ink, darker);
  darker.copyTo(page, shape);
}

}  // namespace

cv::Mat RenderPdfPage(const std::filesystem::path& pdf, int page, double dotsPerInch) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf.string()));
  if (!doc) throw std::runtime_error("cannot open " + pdf.string());
  // Poppler counts pages from 0, the caller from 1.
  std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const poppler::image image = renderer.render_page(p.get(), dotsPerInch, dotsPerInch);
  // The matrix only borrows the image's pixels, with their row stride; the clone owns its own, as
  // the image is gone on return.
  return cv::Mat(image.height(), image.width(), CV_8UC1, const_cast<char*>(image.const_data()),
                 static_cast<size_t>(image.bytes_per_row()))
      .clone();
}

// Each pen draws its shape in 255 on an empty mask, which then decides where the page darkens.
void MarkWithPen(cv::Mat& page, double dpi, cv::Point2d c, double r, Pen pen, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> jitter(-0.15, 0.15);
  cv::Mat shape = cv::Mat::zeros(page.size(), CV_8U);
  // At a low resolution 0.5 mm can round to 0, a thickness cv::line does not accept.
  const int stroke = std::max(1, Px(0.5, dpi));
  // Up to 0.15 mm off centre each way. The filled marks Full, Overrun, Pencil and Faint use it;
  // the others keep to the exact centre.
  const cv::Point2d wobble(jitter(random), jitter(random));
  switch (pen) {
    case Pen::Full:
      cv::circle(shape, Px(c + wobble, dpi), Px(r * 0.95, dpi), 255, cv::FILLED, cv::LINE_AA);
      Ink(page, shape, kPenGrey);
      return;
    case Pen::Overrun:
      // A 2 mm bubble gets half axes of 2.6 and 2.4 mm, enough to cover its outline even with the
      // largest wobble.
      cv::ellipse(shape, Px(c + wobble, dpi), cv::Size(Px(r * 1.3, dpi), Px(r * 1.2, dpi)), 15, 0, 360, 255, cv::FILLED);
      Ink(page, shape, kPenGrey);
      return;
    case Pen::Pencil:
    case Pen::Faint: {
      cv::circle(shape, Px(c + wobble, dpi), Px(r * 0.92, dpi), 255, cv::FILLED, cv::LINE_AA);
      // Graphite lies in grains: the grey varies from point to point.
      cv::Mat grain(page.size(), CV_8U);
      // Ink takes a single grey, so the grain is darkened in here by the same minimum and mask.
      cv::randn(grain, pen == Pen::Pencil ? kPencilGrey : kFaintGrey, 18);
      cv::Mat darker;
      cv::min(page, grain, darker);
      darker.copyTo(page, shape);
      return;
    }
    case Pen::Half: {
      // Angles run clockwise on the image from the right, so 90 to 270 is the left half.
      cv::ellipse(shape, Px(c, dpi), cv::Size(Px(r * 0.95, dpi), Px(r * 0.95, dpi)), 0, 90, 270, 255, cv::FILLED);
      Ink(page, shape, kPenGrey);
      return;
    }
    case Pen::Cross: {
      // The arms end 0.8 r away on both axes, about 1.13 r from the centre, so they just cross a
      // round outline.
      const double d = r * 0.8;
      cv::line(shape, Px(c + cv::Point2d(-d, -d), dpi), Px(c + cv::Point2d(d, d), dpi), 255, stroke, cv::LINE_AA);
      cv::line(shape, Px(c + cv::Point2d(-d, d), dpi), Px(c + cv::Point2d(d, -d), dpi), 255, stroke, cv::LINE_AA);
      Ink(page, shape, kPenGrey);
      return;
    }
    case Pen::StrayLine: {
      // Down the gap to the right of the bubble, a little slanted.
      const double x = c.x + r + 0.8;
      // For a radius of 2 mm the line runs from 2.6 to 3.0 mm right of the centre, which leaves
      // its 0.5 mm stroke clear of the bubble.
      cv::line(shape, Px(cv::Point2d(x - 0.2, c.y - r * 1.2), dpi), Px(cv::Point2d(x + 0.2, c.y + r * 1.2), dpi), 255, stroke,
               cv::LINE_AA);
      Ink(page, shape, kPenGrey);
      return;
    }
    case Pen::Tick: {
      // y grows downwards, so the middle point at +0.55 r is the low corner of the tick.
      const std::vector<cv::Point> tick{Px(c + cv::Point2d(-r * 0.6, 0), dpi), Px(c + cv::Point2d(-r * 0.15, r * 0.55), dpi),
                                        Px(c + cv::Point2d(r * 0.7, -r * 0.6), dpi)};
      cv::polylines(shape, tick, false, 255, stroke, cv::LINE_AA);
      Ink(page, shape, kPenGrey);
      return;
    }
  }
}

// Works on a copy, in the order a picture is made: position of the sheet, light, blur, noise,
// threshold, turn, and JPEG last, so that compression acts on the finished picture. Skew and phone
// also enlarge the picture.
cv::Mat Spoil(const cv::Mat& page, const Spoiling& how, std::uint32_t seed) {
  std::mt19937 random(seed);
  cv::Mat out = page.clone();
  if (how.skewDegrees != 0) {
    // The page turned on the glass, the glass (the lid's white) round it.
    const cv::Point2f middle(out.cols / 2.0f, out.rows / 2.0f);
    cv::Mat turn = cv::getRotationMatrix2D(middle, how.skewDegrees, 1.0);
    // RotatedRect turns the opposite way for the same sign, but the size of the bounding box is
    // equal for both.
    const cv::Rect2f bounds = cv::RotatedRect(middle, out.size(), static_cast<float>(how.skewDegrees)).boundingRect2f();
    // Moves the page's middle to that of the larger canvas, or corners would be cut off. A page of
    // 1000 by 1400 turned by 2 degrees needs about 1048 by 1434, a shift of 24 and 17.
    turn.at<double>(0, 2) += bounds.width / 2.0 - middle.x;
    turn.at<double>(1, 2) += bounds.height / 2.0 - middle.y;
    cv::warpAffine(out, out, turn, cv::Size(static_cast<int>(bounds.width), static_cast<int>(bounds.height)), cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar(250));
  }
  if (how.phone) {
    // The sheet lies on a darker, grained desk, seen from one side and above.
    const int w = out.cols, h = out.rows;
    const cv::Size canvas(w * 5 / 4, h * 6 / 5);
    std::uniform_real_distribution<float> in(0.02f, 0.09f);
    const std::vector<cv::Point2f> from{{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
    const float mx = (canvas.width - w) / 2.0f, my = (canvas.height - h) / 2.0f;
    // Corners in the order of `from`. The top ones move inwards and the bottom ones reach 2 to 3
    // percent past the sides, so the top edge looks farther away; the canvas margins of about 12.5
    // and 10 percent hold that.
    const std::vector<cv::Point2f> to{{mx + w * in(random), my + h * in(random) * 0.5f},
                                      {mx + w * (1 - in(random)), my + h * in(random)},
                                      {mx + w * (1 + 0.03f) , my + h * (1 - in(random) * 0.3f)},
                                      {mx - w * 0.02f, my + h * (1.02f)}};
    cv::Mat desk(canvas, CV_8U);
    cv::randn(desk, 95, 20);
    cv::GaussianBlur(desk, desk, cv::Size(0, 0), 3);
    cv::Mat mask = cv::Mat::zeros(canvas, CV_8U), warped;
    cv::warpPerspective(out, warped, cv::getPerspectiveTransform(from, to), canvas, cv::INTER_LINEAR);
    // A white page warped the same way marks where the sheet lies. Nearest-neighbour keeps the
    // mask at 0 or 255, and the desk shows wherever it is 0.
    cv::warpPerspective(cv::Mat(out.size(), CV_8U, cv::Scalar(255)), mask, cv::getPerspectiveTransform(from, to), canvas,
                        cv::INTER_NEAREST);
    warped.copyTo(desk, mask);
    out = desk;
  }
  if (how.shadow) {
    // Darker towards one corner, as under a hand or a lamp's edge.
    cv::Mat light(out.size(), CV_32F);
    // The factor is 0.55 at the top left, 0.955 in the middle, and 1 once the two fractions add up
    // to about 1.11. White at 255 falls to 140 in the dark corner, which the threshold below turns
    // black.
    for (int y = 0; y < out.rows; ++y)
      for (int x = 0; x < out.cols; ++x)
        light.at<float>(y, x) = static_cast<float>(0.55 + 0.45 * std::min(1.0, (x / double(out.cols) + y / double(out.rows)) * 0.9));
    cv::Mat f;
    out.convertTo(f, CV_32F);
    cv::multiply(f, light, f);
    f.convertTo(out, CV_8U);
  }
  if (how.blurPixels > 0) cv::GaussianBlur(out, out, cv::Size(0, 0), how.blurPixels);
  if (how.noise > 0) {
    // Noise goes below zero, so the sum is made in signed 16 bits and clamped on the way back: 250
    // + 12 gives 255, not a wrapped 6.
    cv::Mat n(out.size(), CV_16S);
    cv::randn(n, 0, how.noise);
    cv::Mat wide;
    out.convertTo(wide, CV_16S);
    wide += n;
    wide.convertTo(out, CV_8U);
  }
  if (how.blackAndWhite) {
    // A copier's black-and-white scan: a fixed threshold on the grey.
    cv::threshold(out, out, 160, 255, cv::THRESH_BINARY);
  }
  if (how.quarterTurns % 4 == 1) cv::rotate(out, out, cv::ROTATE_90_CLOCKWISE);
  if (how.quarterTurns % 4 == 2) cv::rotate(out, out, cv::ROTATE_180);
  if (how.quarterTurns % 4 == 3) cv::rotate(out, out, cv::ROTATE_90_COUNTERCLOCKWISE);
  // Encoded and decoded in memory, so the result carries the losses of JPEG but is still a grey
  // matrix.
  if (how.jpegQuality > 0) {
    std::vector<uchar> bytes;
    cv::imencode(".jpg", out, bytes, {cv::IMWRITE_JPEG_QUALITY, how.jpegQuality});
    out = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
  }
  return out;
}

void WriteBlackAndWhiteTiff(const std::vector<cv::Mat>& pages, const std::filesystem::path& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  if (!tiff) throw std::runtime_error("cannot write " + path.string());
  for (const cv::Mat& page : pages) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.cols);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.rows);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    // Zero bits are white here, so the loop below sets a bit for each dark pixel.
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, page.rows);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    // Rounded up to whole bytes: 10 pixels take 2.
    std::vector<uchar> row((page.cols + 7) / 8);
    for (int y = 0; y < page.rows; ++y) {
      // Bits are only ever added to the row, so black from the line before would stay without
      // this.
      std::fill(row.begin(), row.end(), 0);
      // The leftmost pixel is the highest bit: pixel 10 is 0x20 in byte 1.
      for (int x = 0; x < page.cols; ++x)
        if (page.at<uchar>(y, x) < 128) row[x / 8] |= static_cast<uchar>(0x80 >> (x % 8));
      TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
    }
    // Closes this page's directory; the next page sets all its tags anew.
    TIFFWriteDirectory(tiff);
  }
  TIFFClose(tiff);
}

void WriteScannedPdf(const std::vector<cv::Mat>& pages, double dotsPerInch, int quality, const std::filesystem::path& pdf) {
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), 100, 100);
  cairo_t* cr = cairo_create(surface);
  for (const cv::Mat& page : pages) {
    // At 300 dpi a pixel is 0.24 points, so 2480 pixels make 595.2.
    const double points = 72.0 / dotsPerInch;
    cairo_pdf_surface_set_size(surface, page.cols * points, page.rows * points);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.cols, page.rows);
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < page.rows; ++y) {
      // RGB24 keeps a pixel in a 32-bit word with the top byte unused; the stride is in bytes, so
      // the row is found before the cast.
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = 0; x < page.cols; ++x) {
        const std::uint32_t g = page.at<uchar>(y, x);
        row[x] = (g << 16) | (g << 8) | g;
      }
    }
    cairo_surface_mark_dirty(image);
    // The PDF holds the JPEG itself, as a scanner's does.
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", page, jpeg, {cv::IMWRITE_JPEG_QUALITY, quality});
    // Cairo keeps the pointer, not a copy, so the bytes live on the heap until cairo calls the
    // deleter given with them.
    auto* kept = new std::vector<uchar>(std::move(jpeg));
    cairo_surface_set_mime_data(image, CAIRO_MIME_TYPE_JPEG, kept->data(), kept->size(),
                                [](void* p) { delete static_cast<std::vector<uchar>*>(p); }, kept);
    cairo_save(cr);
    cairo_scale(cr, points, points);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Drops only this function's reference; cairo holds on to what the page still needs.
    cairo_surface_destroy(image);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Late write errors show up only once the surface is finished, so the status is read after that.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + pdf.string());
}

}  // namespace kwz::test
