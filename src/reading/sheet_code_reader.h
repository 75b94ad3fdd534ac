#pragma once
// Reads the QR code of a picture: in the top-right of a sheet found by its
// marks, or anywhere on a page where no sheet was found (to name another
// program's code).
#include <optional>
#include <string>

#include <opencv2/core.hpp>

#include "reading/sheet_frame.h"

namespace kwz {

// The text of the code in the sheet's top-right quarter, upright through
// `sheetToPicture`; nothing when no code is read there.
std::optional<std::string> ReadCodeOfSheet(const cv::Mat& picture, const cv::Matx33d& sheetToPicture,
                                           const MarkFrame& frame);

// The text of a code anywhere on the picture.
std::optional<std::string> ReadCodeAnywhere(const cv::Mat& grey);

}  // namespace kwz
