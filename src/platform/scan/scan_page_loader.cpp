/*
 * Turns one page of a listed scan into a grey matrix, with poppler for PDF files and OpenCV for
 * pictures. Load keeps the open PDF in the loader until another PDF path is asked for; pictures
 * are read afresh each time.
 */
#include "platform/scan/scan_page_loader.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "platform/base/failure.h"
#include "platform/scan/pdf_pages.h"
#include "platform/scan/scan_words.h"

namespace kwz {

namespace {

// OpenCV names its refusal of a picture too large in the failed check.
bool IsSizeRefusal(const cv::Exception& e) { return e.err.find("CV_IO_MAX_IMAGE") != std::string::npos; }

cv::Mat DecodePicture(const ScanFile& file, int page) {
  std::vector<cv::Mat> pages;
  try {
    if (file.pages == 1) {
      // imread turns the picture as its orientation tag says (a phone's JPEG).
      cv::Mat grey = cv::imread(file.path, cv::IMREAD_GRAYSCALE);
      if (!grey.empty()) pages.push_back(grey);
    } else {
      // Pages count from 0 here: page 3 is start 2, and just that one is decoded.
      cv::imreadmulti(file.path, pages, page - 1, 1, cv::IMREAD_GRAYSCALE);
    }
  } catch (const cv::Exception& e) {
    Fail(FAIL_MEDIA_ERROR, IsSizeRefusal(e) ? PictureTooLargeReason() : DamagedPictureReason());
  }
  if (pages.empty() || pages.front().empty()) Fail(FAIL_MEDIA_ERROR, DamagedPictureReason());
  cv::Mat grey = pages.front();
  // Dividing by 257 maps the 16-bit range exactly onto 8 bits: 65535 becomes 255.
  if (grey.depth() != CV_8U) grey.convertTo(grey, CV_8U, grey.depth() == CV_16U ? 1.0 / 257 : 1.0);
  return grey;
}

}  // namespace

struct ScanPageLoader::OpenPdf {
  std::string path;
  std::unique_ptr<PdfPages> pages;
};

void LimitPictureSize() {
  static std::once_flag once;
  // Loaders may be built on several threads at once; just one of them writes the environment.
  std::call_once(once, [] {
    // Read by OpenCV once, when it first checks a picture's header.
    setenv("OPENCV_IO_MAX_IMAGE_PIXELS", std::to_string(static_cast<long>(kMostPagePixels)).c_str(), 1);
  });
}

ScanPageLoader::ScanPageLoader() { LimitPictureSize(); }
ScanPageLoader::~ScanPageLoader() = default;

ScanPicture ScanPageLoader::Load(const ScanFile& file, int page) {
  ScanPicture picture;
  if (file.kind == ScanKind::Pdf) {
    if (!pdf_ || pdf_->path != file.path) {
      // The old document is released before the new one opens, so a loader does not hold two. pdf_
      // is set only once the opening has worked; after a failure it stays empty and the next call
      // tries again.
      pdf_.reset();
      auto opened = std::make_unique<OpenPdf>();
      opened->path = file.path;
      opened->pages = std::make_unique<PdfPages>(file.path);
      pdf_ = std::move(opened);
    }
    picture.grey = pdf_->pages->Draw(page, kPdfPageDotsPerInch, kMostPagePixels, picture.dotsPerInch);
  } else {
    picture.grey = DecodePicture(file, page);
  }
  return picture;
}

}  // namespace kwz
