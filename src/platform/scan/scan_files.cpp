/*
 * Sorts the given paths into scans to read and problems to report. ListScans sends folders to
 * AddFolder, which calls itself for the folders inside, and everything else to AddFile. Both
 * append to the one ScanList, so a file that cannot be read does not stop the rest. The picture
 * size limit is set before OpenCV looks at a file.
 */
#include "platform/scan/scan_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <opencv2/imgcodecs.hpp>

#include "platform/base/failure.h"
#include "platform/scan/pdf_pages.h"
#include "platform/scan/scan_page_loader.h"
#include "platform/scan/scan_words.h"

namespace kwz {

namespace fs = std::filesystem;

namespace {

// A PDF file begins "%PDF-" within its first kilobyte (some scanners put a
// few bytes before it).
constexpr std::size_t kPdfSignatureReach = 1024;

bool BeginsAsPdf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(kPdfSignatureReach, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer fills only its start; cutting to the bytes read keeps the zero
  // padding out of the search.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head.find("%PDF-") != std::string::npos;
}

void AddFile(const std::string& path, ScanList& list) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) {
    list.problems.push_back({path, CannotOpenScanReason(std::strerror(errno))});
    return;
  }
  probe.close();
  ScanFile file{path, ScanKind::Picture, 0};
  try {
    if (BeginsAsPdf(path)) {
      file.kind = ScanKind::Pdf;
      file.pages = PdfPages(path).Count();
    } else if (cv::haveImageReader(path)) {
      file.pages = static_cast<int>(cv::imcount(path, cv::IMREAD_GRAYSCALE));
      if (file.pages == 0) {
        list.problems.push_back({path, DamagedPictureReason()});
        return;
      }
    } else {
      list.problems.push_back({path, NotAScanReason()});
      return;
    }
  } catch (const Failure& f) {
    list.problems.push_back({path, f.reason});
    return;
  } catch (const cv::Exception&) {
    list.problems.push_back({path, DamagedPictureReason()});
    return;
  }
  if (file.pages == 0) {
    list.problems.push_back({path, EmptyScanReason()});
    return;
  }
  // A file can be in both lists: one of 2500 pages is reported as a problem and still listed with
  // its first 2000.
  if (file.pages > kMostPagesOfOneFile) {
    list.problems.push_back({path, TooManyPagesReason(file.pages)});
    file.pages = kMostPagesOfOneFile;
  }
  list.files.push_back(file);
}

void AddFolder(const fs::path& folder, ScanList& list) {
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  // Entries are gathered before they are handled, because a directory is read in no set order; an
  // error on the way reports the folder and adds none of them.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with(".")) continue;
    entries.push_back(*it);
  }
  if (error) {
    list.problems.push_back({folder.string(), CannotOpenScanReason(error.message())});
    return;
  }
  // Names compare as text, so page10.png comes before page2.png.
  std::sort(entries.begin(), entries.end(),
            [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
  for (const fs::directory_entry& entry : entries) {
    // An entry whose type cannot be read counts as no directory and goes to AddFile, which tries
    // to open it.
    if (entry.is_directory(error)) AddFolder(entry.path(), list);
    else AddFile(entry.path().string(), list);
  }
}

}  // namespace

ScanList ListScans(const std::vector<std::string>& paths) {
  LimitPictureSize();
  ScanList list;
  for (const std::string& path : paths) {
    std::error_code error;
    if (fs::is_directory(path, error)) AddFolder(path, list);
    else AddFile(path, list);
  }
  return list;
}

std::string PageName(const std::string& path, int page) { return path + ":page " + std::to_string(page); }

}  // namespace kwz
