/*
 * Opens a PDF with poppler and draws its pages as 8-bit grey OpenCV matrices. The constructor
 * either leaves an unlocked document loaded or ends in Fail, so Count and Draw use the pointer
 * without testing it. Draw picks its resolution from the page's media box before it renders.
 */
#include "platform/scan/pdf_pages.h"

#include <algorithm>
#include <cmath>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include "platform/base/failure.h"
#include "platform/scan/scan_words.h"

namespace kwz {

namespace {

// Poppler reports damage on standard error as it reads; the reader names the
// page instead, so those words are dropped.
void QuietPoppler(const std::string&, void*) {}

constexpr double kPointsPerInch = 72.0;

}  // namespace

struct PdfPages::Document {
  std::unique_ptr<poppler::document> pdf;
};

PdfPages::PdfPages(const std::string& path) : document_(std::make_unique<Document>()) {
  poppler::set_debug_error_function(QuietPoppler, nullptr);
  document_->pdf.reset(poppler::document::load_from_file(path));
  if (!document_->pdf) Fail(FAIL_MEDIA_ERROR, DamagedPdfReason());
  if (document_->pdf->is_locked()) Fail(FAIL_MEDIA_ERROR, LockedPdfReason());
}

PdfPages::~PdfPages() = default;

int PdfPages::Count() const { return document_->pdf->pages(); }

cv::Mat PdfPages::Draw(int page, double dotsPerInch, double mostPixels, double& drawnAt) const {
  // Poppler counts pages from 0, callers from 1.
  std::unique_ptr<poppler::page> p(document_->pdf->create_page(page - 1));
  if (!p) Fail(FAIL_MEDIA_ERROR, DamagedPdfReason());
  const poppler::rectf box = p->page_rect(poppler::media_box);
  const double widthInches = std::abs(box.width()) / kPointsPerInch;
  const double heightInches = std::abs(box.height()) / kPointsPerInch;
  // Negated so that a NaN size fails too; a zero area would divide by zero below.
  if (!(widthInches > 0 && heightInches > 0)) Fail(FAIL_MEDIA_ERROR, DamagedPdfReason());
  // Pixels are square inches times the resolution squared, so the root is the highest resolution
  // within the limit: 30 by 40 inches with 75,000,000 pixels allowed gives 250, which replaces a
  // wanted 300.
  drawnAt = std::min(dotsPerInch, std::sqrt(mostPixels / (widthInches * heightInches)));
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const poppler::image drawn = renderer.render_page(p.get(), drawnAt, drawnAt);
  if (!drawn.is_valid() || drawn.format() != poppler::image::format_gray8) Fail(FAIL_MEDIA_ERROR, DamagedPdfReason());
  const cv::Mat view(drawn.height(), drawn.width(), CV_8UC1, const_cast<char*>(drawn.const_data()),
                     static_cast<size_t>(drawn.bytes_per_row()));
  // The view only borrows the pixels of `drawn`, which are freed on return; the clone owns its
  // own.
  return view.clone();
}

}  // namespace kwz
