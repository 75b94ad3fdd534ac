#pragma once
// The pages of a PDF file through poppler: how many it has, and each drawn
// as a grey picture.
#include <memory>
#include <string>

#include <opencv2/core.hpp>

namespace kwz {

class PdfPages {
 public:
  // Opens the file; Fail(72, why) when it is damaged or locked.
  explicit PdfPages(const std::string& path);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  int Count() const;
  // Page `page` (from 1) drawn at `dotsPerInch`, or at less when it would be
  // larger than `mostPixels`; `drawnAt` says which.
  cv::Mat Draw(int page, double dotsPerInch, double mostPixels, double& drawnAt) const;

 private:
  struct Document;
  std::unique_ptr<Document> document_;
};

}  // namespace kwz
