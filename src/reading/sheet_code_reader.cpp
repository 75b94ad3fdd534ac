#include "reading/sheet_code_reader.h"

#include <algorithm>

#include <opencv2/imgproc.hpp>
#include <opencv2/wechat_qrcode.hpp>

namespace kwz {

namespace {

// The code is looked for in the sheet's top-right part, at these
// resolutions in turn (a small code needs the finer one).
constexpr double kCodePixelsPerMm[] = {6.0, 10.0};
constexpr double kCodeAreaLeft = 0.45;   // of the sheet's width
constexpr double kCodeAreaBottom = 0.4;  // of the sheet's height
// A page without a sheet is searched for a code at this size.
constexpr double kAnywhereShortSide = 1200.0;

std::optional<std::string> Decode(const cv::Mat& grey) {
  // Debian's OpenCV decodes QR codes through its WeChat module (ZXing's
  // reader); its plain QRCodeDetector is built without a decoder.
  cv::wechat_qrcode::WeChatQRCode detector;
  try {
    const std::vector<std::string> texts = detector.detectAndDecode(grey);
    for (const std::string& text : texts)
      if (!text.empty()) return text;
  } catch (const cv::Exception&) {
    // A pattern the detector cannot follow is no code.
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadCodeOfSheet(const cv::Mat& picture, const cv::Matx33d& sheetToPicture,
                                           const MarkFrame& frame) {
  const cv::Rect2d area(frame.widthMm * kCodeAreaLeft, 0, frame.widthMm * (1 - kCodeAreaLeft),
                        frame.heightMm * kCodeAreaBottom);
  for (double pixelsPerMm : kCodePixelsPerMm) {
    const cv::Mat upright = SheetArea(picture, sheetToPicture, area, pixelsPerMm);
    if (auto text = Decode(upright)) return text;
  }
  return std::nullopt;
}

std::optional<std::string> ReadCodeAnywhere(const cv::Mat& grey) {
  const double shortSide = std::min(grey.rows, grey.cols);
  if (shortSide < 21) return std::nullopt;
  cv::Mat small = grey;
  if (shortSide > kAnywhereShortSide) {
    const double scale = kAnywhereShortSide / shortSide;
    cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
  }
  return Decode(small);
}

}  // namespace kwz
