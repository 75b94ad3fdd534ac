#pragma once
// Scans made as a teacher's copier or phone would make them, from a sheet
// PDF: drawn by poppler at a scanner's resolution, filled in as pens and
// pencils do, then turned, skewed, photographed at an angle on a desk,
// blurred, speckled, shadowed, and saved as low-quality JPEG, black-and-white
// TIFF of several pages, or a PDF of several scanned pages.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace kwz::test {

// Page `page` (from 1) of a PDF, grey, at `dotsPerInch`.
cv::Mat RenderPdfPage(const std::filesystem::path& pdf, int page, double dotsPerInch);

// How a student marks a bubble (or, for Tick, a box).
enum class Pen {
  Full,       // ball-point, filled to the outline
  Pencil,     // soft pencil, filled with its grain
  Overrun,    // filled past the outline all round
  Faint,      // a light pencil shading
  Half,       // half of the bubble filled
  Cross,      // an X through it
  StrayLine,  // a pen line in the gap beside it, the bubble itself left alone
  Tick,       // a tick, in a box
};

// Marks the bubble (or box) centred at `centreMm` of `radiusMm` (a box: half
// its side) on an upright page of `dotsPerInch`.
void MarkWithPen(cv::Mat& page, double dotsPerInch, cv::Point2d centreMm, double radiusMm, Pen pen, std::uint32_t seed);

// What happens to the page between the student's desk and the reader.
struct Spoiling {
  std::string name;
  int quarterTurns = 0;     // clockwise
  double skewDegrees = 0;   // a small turn on the scanner's glass
  bool phone = false;       // photographed at an angle, the desk round the sheet
  double blurPixels = 0;    // Gaussian sigma
  double noise = 0;         // sigma of grey-level noise
  bool shadow = false;      // a shadow across the page
  int jpegQuality = 0;      // saved as JPEG at this quality (0: not)
  bool blackAndWhite = false;
};

cv::Mat Spoil(const cv::Mat& page, const Spoiling& how, std::uint32_t seed);

// A multi-page TIFF of black-and-white pages (CCITT G4, as copiers send).
void WriteBlackAndWhiteTiff(const std::vector<cv::Mat>& pages, const std::filesystem::path& tiff);

// A PDF of scanned pages, each a JPEG of `quality` at `dotsPerInch`, as a
// copier's scan-to-PDF makes.
void WriteScannedPdf(const std::vector<cv::Mat>& pages, double dotsPerInch, int quality,
                     const std::filesystem::path& pdf);

}  // namespace kwz::test
