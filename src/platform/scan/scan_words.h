#pragma once
// The words of the scans that are not read: each says what is wrong with the
// file or the page in a few plain words (the caller puts the file and page before it).
#include <string>

namespace kwz {

std::string NotAScanReason();
std::string DamagedPdfReason();
std::string LockedPdfReason();
std::string EmptyScanReason();
std::string TooManyPagesReason(int pages);
std::string PictureTooLargeReason();
std::string DamagedPictureReason();
std::string CannotOpenScanReason(const std::string& systemWords);

}  // namespace kwz
