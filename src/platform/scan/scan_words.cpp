/*
 * Builds the short reasons for scans that are refused or read only in part. The limits they quote
 * come from the constants that the reading code uses, so text and limit stay the same.
 */
#include "platform/scan/scan_words.h"

#include "platform/scan/scan_files.h"
#include "platform/scan/scan_page_loader.h"

namespace kwz {

std::string NotAScanReason() { return "not a PDF file or a picture"; }
std::string DamagedPdfReason() { return "a damaged PDF file: its pages cannot be read"; }
std::string LockedPdfReason() { return "a PDF file locked with a password: save it again without one"; }
std::string EmptyScanReason() { return "holds no pages"; }

std::string TooManyPagesReason(int pages) {
  return std::to_string(pages) + " pages: only the first " + std::to_string(kMostPagesOfOneFile) +
         " are read";
}

std::string PictureTooLargeReason() {
  // 75e6 / 1e6 gives 75; the cast keeps decimals out of the text.
  return "the picture is larger than " + std::to_string(static_cast<long>(kMostPagePixels / 1e6)) +
         " million pixels, more than any scanned page";
}

std::string DamagedPictureReason() { return "a damaged picture: it cannot be decoded"; }
std::string CannotOpenScanReason(const std::string& systemWords) { return "cannot be opened: " + systemWords; }

}  // namespace kwz
