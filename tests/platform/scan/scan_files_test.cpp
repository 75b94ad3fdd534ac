// Listing and decoding scan files: every kind a scanner, a copier or a phone
// makes, and every file that is not one named with why, the rest still read.
#include "platform/scan/scan_files.h"

#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <zlib.h>

#include "platform/base/failure.h"
#include "platform/scan/scan_page_loader.h"
#include "platform/scan/scan_words.h"
#include "support/made_scans.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;

// Writes small pictures and PDFs into a temporary folder, lists them with ListScans and checks
// what was accepted, what was refused and why. The helpers build bytes in memory with OpenCV, or a
// PDF with cairo, and patch them where a test needs a header or tag the encoder does not write. A
// listed ScanFile is then handed to ScanPageLoader with a page number counted from 1, and the
// tests look at the size and a few grey values of the result. Problems are looked up by path, so a
// test must ask with the same string it listed or, for a folder, the path reported.
std::string Bytes(const std::vector<uchar>& v) { return std::string(v.begin(), v.end()); }

std::string EncodedPicture(const std::string& extension, const cv::Mat& picture) {
  std::vector<uchar> bytes;
  cv::imencode(extension, picture, bytes);
  return Bytes(bytes);
}

// A PNG whose header says it is `width` x `height`, holding one pixel's data.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string png = EncodedPicture(".png", cv::Mat(1, 1, CV_8U, cv::Scalar(255)));
  // Both numbers are stored high byte first, so 100000 (0x000186A0) becomes 00 01 86 A0 at offsets
  // 16 to 19.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  // The header's checksum covers its 4-byte type and 13 bytes of data, 17 from offset 12. Without
  // a new one a reader could refuse the file as damaged before it considers the size.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  return png;
}

// A JPEG whose orientation tag says it is to be turned a quarter clockwise
// to be seen upright, as a phone held upright saves it.
std::string JpegTurnedByItsTag(const cv::Mat& stored) {
  std::string jpeg = EncodedPicture(".jpg", stored);
  // The segment length 0x22 is 34: the 36 bytes here less the two of the marker. The numbers after
  // "II" are little-endian, so 0x12, 0x01 is tag 0x0112, the orientation, with the value 6.
  const unsigned char exif[] = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 0x2A, 0, 8, 0, 0, 0,
                                1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
  // Offset 2 is just after the start-of-image marker, which has to stay first.
  jpeg.insert(2, reinterpret_cast<const char*>(exif), sizeof exif);
  return jpeg;
}

void WriteEmptyPagesPdf(const fs::path& pdf, int pages, double widthPoints, double heightPoints) {
  cairo_surface_t* surface = cairo_pdf_surface_create(pdf.c_str(), widthPoints, heightPoints);
  cairo_t* cr = cairo_create(surface);
  for (int i = 0; i < pages; ++i) cairo_show_page(cr);
  // The context holds a reference to the surface, so the file is finished only once both have been
  // let go.
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

// Gives the first reason recorded for exactly this path, or an empty string if there is none.
std::string ProblemWith(const ScanList& list, const std::string& path) {
  for (const ScanProblem& p : list.problems)
    if (p.where == path) return p.why;
  return "";
}

TEST(ScanFiles, NamesEveryFileThatIsNoScanAndStillListsTheRest) {
  test::TempFolder folder;
  const fs::path dir = folder.Path();
  folder.Write("marks.txt", "id,name\n");
  folder.Write("cut.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog");
  // The length is given because the fifth byte is zero, and a plain literal would end there.
  folder.Write("cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
  fs::copy_file(fs::path(KWIZ_SOURCE_DIR) / "tests/platform/scan/fixtures/locked.pdf", dir / "locked.pdf");
  folder.Write("good.png", EncodedPicture(".png", cv::Mat(40, 30, CV_8U, cv::Scalar(200))));
  folder.Write("empty.pdf", "");
  // The checks below go by position in this list. The good picture comes last, so it is listed
  // only if none of the refusals before it ends the work.
  const std::vector<std::string> given = {(dir / "marks.txt").string(), (dir / "cut.pdf").string(),
                                          (dir / "locked.pdf").string(), (dir / "missing.pdf").string(),
                                          (dir / "cut.jpg").string(), (dir / "empty.pdf").string(),
                                          (dir / "good.png").string()};
  const ScanList list = ListScans(given);
  EXPECT_EQ(ProblemWith(list, given[0]), NotAScanReason());
  EXPECT_EQ(ProblemWith(list, given[1]), DamagedPdfReason());
  EXPECT_EQ(ProblemWith(list, given[2]), LockedPdfReason());
  EXPECT_NE(ProblemWith(list, given[3]).find("cannot be opened"), std::string::npos);
  EXPECT_EQ(ProblemWith(list, given[4]), DamagedPictureReason());
  // An empty file counts as no scan, not as a damaged PDF, whatever its extension.
  EXPECT_EQ(ProblemWith(list, given[5]), NotAScanReason());
  ASSERT_EQ(list.files.size(), 1u);
  EXPECT_EQ(list.files[0].path, given[6]);
  EXPECT_EQ(list.files[0].pages, 1);
}

TEST(ScanFiles, RefusesAPictureThatClaimsToBeHugeFromItsHeader) {
  test::TempFolder folder;
  folder.Write("huge.png", PngClaiming(100000, 100000));
  const ScanList list = ListScans({(folder.Path() / "huge.png").string()});
  ScanPageLoader loader;
  std::string why;
  // The refusal may come while listing or while loading, and either passes. If the file is listed
  // and loads without a Failure, the reason stays empty and the check fails.
  for (const ScanFile& f : list.files) {
    try {
      loader.Load(f, 1);
    } catch (const Failure& e) {
      why = e.reason;
    }
  }
  if (list.files.empty()) why = ProblemWith(list, (folder.Path() / "huge.png").string());
  EXPECT_EQ(why, PictureTooLargeReason());
}

TEST(ScanFiles, ReadsAFolderInTheOrderOfItsNamesLeavingHiddenFilesOut) {
  test::TempFolder folder;
  fs::create_directories(folder.Path() / "b-second");
  const std::string png = EncodedPicture(".png", cv::Mat(20, 20, CV_8U, cv::Scalar(255)));
  // Written out of order, so that the order of creation cannot pass for the order of names.
  folder.Write("c.png", png);
  folder.Write("a.png", png);
  folder.Write(".thumbnail.png", png);
  folder.Write("b-second/page.png", png);
  const ScanList list = ListScans({folder.Path().string()});
  std::vector<std::string> names;
  for (const ScanFile& f : list.files) names.push_back(fs::relative(f.path, folder.Path()).string());
  // The folder takes its place among the files by its own name: its page comes between a.png and
  // c.png.
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b-second/page.png", "c.png"}));
  // The hidden picture is passed over silently, not reported as a problem.
  EXPECT_TRUE(list.problems.empty());
}

TEST(ScanFiles, ReadsEachPageOfATiffOfSeveralPages) {
  test::TempFolder folder;
  std::vector<cv::Mat> pages;
  for (int i = 0; i < 3; ++i) {
    // A new Mat each time round, because copies of a Mat share their pixels and the pages would
    // otherwise all show every square.
    cv::Mat page(120, 90, CV_8U, cv::Scalar(255));
    cv::rectangle(page, cv::Rect(10, 10 + 30 * i, 20, 20), 0, cv::FILLED);
    pages.push_back(page);
  }
  test::WriteBlackAndWhiteTiff(pages, folder.Path() / "stack.tif");
  const ScanList list = ListScans({(folder.Path() / "stack.tif").string()});
  ASSERT_EQ(list.files.size(), 1u);
  ASSERT_EQ(list.files[0].pages, 3);
  ScanPageLoader loader;
  for (int i = 0; i < 3; ++i) {
    const cv::Mat grey = loader.Load(list.files[0], i + 1).grey;
    ASSERT_EQ(grey.size(), cv::Size(90, 120));
    // Each page has one dark square, at a height of its own, and all three places are sampled. On
    // page 2 the square fills rows 40 to 59, so of rows 20, 50 and 80 only 50 is dark; a page read
    // twice or out of order would show.
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(grey.at<uchar>(20 + 30 * j, 20) < 128, i == j) << "page " << i + 1 << " square " << j;
  }
}

TEST(ScanFiles, TurnsAJpegAsItsOrientationTagSays) {
  test::TempFolder folder;
  // Stored on its side: 60 wide, 40 high, its left half dark.
  cv::Mat stored(40, 60, CV_8U, cv::Scalar(255));
  stored(cv::Rect(0, 0, 30, 40)).setTo(0);
  folder.Write("phone.jpg", JpegTurnedByItsTag(stored));
  const ScanList list = ListScans({(folder.Path() / "phone.jpg").string()});
  ASSERT_EQ(list.files.size(), 1u);
  ScanPageLoader loader;
  const cv::Mat upright = loader.Load(list.files[0], 1).grey;
  // Size is width by height: the stored 60 by 40 has become 40 by 60. The dark half now fills rows
  // 0 to 29, so row 10 is dark and row 50 light, with limits loose enough for JPEG's losses.
  ASSERT_EQ(upright.size(), cv::Size(40, 60));
  EXPECT_LT(upright.at<uchar>(10, 20), 64);   // the stored left side is now the top
  EXPECT_GT(upright.at<uchar>(50, 20), 192);
}

TEST(ScanFiles, DrawsAPdfPageAtScanningResolutionAndAHugePageWithinThePixelLimit) {
  test::TempFolder folder;
  WriteEmptyPagesPdf(folder.Path() / "a4.pdf", 1, 595.276, 841.89);
  WriteEmptyPagesPdf(folder.Path() / "poster.pdf", 1, 14400, 14400);  // 200 inches square
  const ScanList list = ListScans({(folder.Path() / "a4.pdf").string(), (folder.Path() / "poster.pdf").string()});
  ASSERT_EQ(list.files.size(), 2u);
  ScanPageLoader loader;
  const ScanPicture a4 = loader.Load(list.files[0], 1);
  EXPECT_EQ(a4.dotsPerInch, kPdfPageDotsPerInch);
  // A point is 1/72 inch, so 595.276 points are 8.27 inches, or about 2480 pixels at 300 to the
  // inch; 841.89 give about 3508.
  EXPECT_NEAR(a4.grey.cols, 2480, 1);
  EXPECT_NEAR(a4.grey.rows, 3508, 1);
  const ScanPicture poster = loader.Load(list.files[1], 1);
  // At the resolution of the A4 page this one would be 60000 pixels square, 3.6 billion in all, so
  // the loader has to lower the resolution and report the one it used.
  EXPECT_LE(static_cast<double>(poster.grey.total()), kMostPagePixels);
  EXPECT_LT(poster.dotsPerInch, kPdfPageDotsPerInch);
}

TEST(ScanFiles, ReadsOnlyTheFirstPagesOfAFileOfThousands) {
  test::TempFolder folder;
  WriteEmptyPagesPdf(folder.Path() / "many.pdf", 10000, 72, 72);
  const std::string path = (folder.Path() / "many.pdf").string();
  const ScanList list = ListScans({path});
  ASSERT_EQ(list.files.size(), 1u);
  // Unlike the refused files, this one is both listed and named as a problem: its page count is
  // cut to the limit, while the reason gives the full 10000.
  EXPECT_EQ(list.files[0].pages, kMostPagesOfOneFile);
  EXPECT_EQ(ProblemWith(list, path), TooManyPagesReason(10000));
}

}  // namespace
}  // namespace kwz
