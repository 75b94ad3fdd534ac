#pragma once
// Decodes one page of a scan file into a grey picture. A loader keeps the
// last PDF it opened, so that reading a file's pages one after another opens
// it once; each thread that reads pages has a loader of its own.
#include <memory>
#include <string>

#include <opencv2/core.hpp>

#include "platform/scan/scan_files.h"

namespace kwz {

// A PDF page is drawn at the resolution scanners use for answer sheets,
// less when the page is so large that it would take more than the picture
// limit below.
constexpr double kPdfPageDotsPerInch = 300.0;
// The most pixels a page may have: an A3 page at 600 dots per inch. A
// picture that says it is larger is refused from its header, before it is
// decoded.
constexpr double kMostPagePixels = 75e6;

struct ScanPicture {
  cv::Mat grey;               // CV_8UC1, the page as it is in the file, upright as its orientation tag says
  double dotsPerInch = 0.0;   // the resolution it was drawn at (PDF), 0 when the file does not say
};

class ScanPageLoader {
 public:
  ScanPageLoader();
  ~ScanPageLoader();
  ScanPageLoader(const ScanPageLoader&) = delete;
  ScanPageLoader& operator=(const ScanPageLoader&) = delete;

  // Page `page` (from 1) of the file; Fail(72, why) when it cannot be decoded.
  ScanPicture Load(const ScanFile& file, int page);

 private:
  struct OpenPdf;
  std::unique_ptr<OpenPdf> pdf_;
};

// Makes OpenCV refuse pictures larger than kMostPagePixels from their
// header. Called before the first picture is opened (ListScans and every
// loader do).
void LimitPictureSize();

}  // namespace kwz
