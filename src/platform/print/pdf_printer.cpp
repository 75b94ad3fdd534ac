#include "platform/print/pdf_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/base/file_descriptor.h"
#include "platform/base/module_loader.h"
#include "platform/print/pdf_drawing.h"

namespace kwz {
namespace {

// The printer's page of PageLayout's columns and lines, drawn inside the
// frame of PageFrameOf, so a marks page lands on
// its sheet however each of them was printed.
constexpr double kColumnWidth = kPdfColumnWidth;
constexpr double kLineHeight = kPdfLineHeight;
// Inside the printable area of common printers.
constexpr double kEdgeDistance = 6 * kPdfPointsPerInch / 25.4;
// The widest and longest page the program prints is a side of a sheet.
constexpr int kWidestLine = 97;
constexpr int kLongestPage = 62;
constexpr int kLeftMarginColumns = 3;
// The font's tallest letters reach this far above their line.
constexpr double kAboveFirstLine = 1.0;
constexpr const char* kUnnamedJob = "job";

// The job's lines as Unicode, without their CR LF ends.
std::vector<std::u32string> JobLines(const std::string& job, CodePage page) {
  std::vector<std::u32string> lines;
  std::u32string line;
  for (std::size_t i = 0; i < job.size(); ++i) {
    if (job[i] == '\r' && i + 1 < job.size() && job[i + 1] == '\n') {
      lines.push_back(line);
      line.clear();
      ++i;
      continue;
    }
    line += CodePageToUnicode(page, static_cast<std::uint8_t>(job[i]));
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}


// A file of the job's name that did not exist before: opening it exclusively
// both finds a free name and keeps another program from taking it meanwhile.
struct NewFile {
  FileDescriptor fd;
  std::string path;
};

NewFile CreateFreeFile(const std::string& folder, const std::string& stem) {
  for (int copy = 1;;) {
    const std::string name = stem + (copy == 1 ? "" : "-" + std::to_string(copy)) + ".pdf";
    const std::string path = (std::filesystem::path(folder) / name).string();
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (fd.IsOpen()) return {std::move(fd), path};
    if (errno == EEXIST)
      ++copy;
    else if (errno != EINTR)
      Fail(FAIL_DEVICE_IO, NoPdfFileReason(folder, std::strerror(errno)));
  }
}

}  // namespace

void PdfPrinter::MakeReady() {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  std::error_code ignored;
  if (std::filesystem::is_directory(folder_, ignored)) return;
  // A file of the folder's name is there: it is not a folder, whatever the call said.
  if (!error || error == std::errc::file_exists) error = std::make_error_code(std::errc::not_a_directory);
  Fail(FAIL_PATH_NOT_FOUND, FolderNotMadeReason(folder_, error.message()));
}

PdfPageFrame PageFrameOf(PaperSize paper) {
  const double width = (kLeftMarginColumns + kWidestLine) * kColumnWidth;
  const double height = kLongestPage * kLineHeight;
  const double tall = paper.height - 2 * kEdgeDistance - kAboveFirstLine;
  const double scale = std::min({1.0, (paper.width - kEdgeDistance) / width, tall / height});
  const double left = std::max(kEdgeDistance, kLeftMarginColumns * kColumnWidth * scale);
  const int lines = static_cast<int>(tall / (kLineHeight * scale));
  return {scale, left, kEdgeDistance + kAboveFirstLine, std::max(1, lines)};
}

PaperSize ChoosePaper(const char* environmentValue, const std::string& settingFile) {
  if (environmentValue != nullptr) {
    const std::string name = UpperAscii(environmentValue);
    if (name == "LETTER") return kLetterPaper;
    if (name == "A4") return kA4Paper;
  }
  return ReadPaperSetting(settingFile);
}

PaperSize ReadPaperSetting(const std::string& settingFile) {
  std::ifstream in(settingFile);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "letter" ? kLetterPaper : kA4Paper;
  }
  return kA4Paper;
}

void PdfPrinter::Deliver(const std::string& job) {
  const PaperSize paper = ChoosePaper(paperVariable_ ? paperVariable_->c_str() : nullptr, paperSettingFile_);
  const std::string stem = JobName().empty() ? kUnnamedJob : JobName();
  NewFile file = CreateFreeFile(folder_, stem);
  std::string failed = KWIZ_MODULE_CALL("paper", DrawPrinterPdf)(steps_, file.fd.Get(), JobLines(job, JobCodePage()), paper,
                                                                  JobTitle().empty() ? stem : JobTitle());
  // On the disk, and its name in the folder, before the job counts as printed.
  if (failed.empty() && steps_.Sync(file.fd.Get()) != 0) failed = std::strerror(errno);
  if (const int e = file.fd.Close(); e != 0 && failed.empty()) failed = std::strerror(e);
  if (failed.empty() && steps_.SyncFolder(folder_) != 0) failed = std::strerror(errno);
  if (!failed.empty()) {
    // A half-written PDF is no use to anybody.
    ::unlink(file.path.c_str());
    Fail(FAIL_DEVICE_IO, PdfNotWrittenReason(file.path, failed));
  }
  SetLastJobFile(file.path);
}

}  // namespace kwz
