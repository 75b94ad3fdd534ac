#include "platform/print/pdf_printer.h"

#include <cairo.h>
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
#include "platform/print/pdf_surface.h"

namespace kwz {
namespace {

// The printer's page of PageLayout's columns and lines, drawn inside the
// frame of PageFrameOf, so a marks page lands on
// its sheet however each of them was printed.
constexpr double kPointsPerInch = 72.0;
constexpr double kColumnWidth = kPointsPerInch / PageLayout::kCharactersPerInch;
constexpr double kLineHeight = kPointsPerInch / PageLayout::kLinesPerInch;
// The frame starts at the first column and line: the margins are the frame's.
constexpr double kLeftMargin = 0;
constexpr double kTopMargin = 0;
// Inside the printable area of common printers.
constexpr double kEdgeDistance = 6 * kPointsPerInch / 25.4;
// The widest and longest page the program prints is a side of a sheet.
constexpr int kWidestLine = 97;
constexpr int kLongestPage = 62;
constexpr int kLeftMarginColumns = 3;
// The font's tallest letters reach this far above their line.
constexpr double kAboveFirstLine = 1.0;
// From the top of a line to the foot of its letters.
constexpr double kBaselineDrop = 9.0;
// Fontconfig's monospace font of the system (DejaVu Sans Mono on Debian).
constexpr const char* kFontFamily = "monospace";
// The font is measured at this size and then scaled so one character is one column.
constexpr double kProbeFontSize = 100.0;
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

bool IsBlank(char32_t ch) { return ch == U' '; }

bool BlankLine(const std::u32string& line) {
  for (char32_t ch : line)
    if (!IsBlank(ch)) return false;
  return true;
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

// Where cairo's PDF output goes; the first write error is kept.
struct Sink {
  ReplacementSteps& steps;
  int fd;
  int error = 0;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  while (length > 0) {
    const ssize_t n = sink->steps.Write(sink->fd, reinterpret_cast<const char*>(data), length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing would loop for ever: the disk is full.
      sink->error = n < 0 ? errno : ENOSPC;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += n;
    length -= static_cast<unsigned int>(n);
  }
  return CAIRO_STATUS_SUCCESS;
}

// Draws lines of text with every character at its printer column: the
// font's own advance never moves a character, so columns cannot drift and
// each run of characters stays one word for a text reader.
class PageWriter {
 public:
  explicit PageWriter(cairo_t* cr) : cr_(cr) {
    cairo_select_font_face(cr_, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    cairo_set_font_size(cr_, kProbeFontSize);
    cairo_text_extents_t digit;
    cairo_text_extents(cr_, "0", &digit);
    if (digit.x_advance > 0) cairo_set_font_size(cr_, kProbeFontSize * kColumnWidth / digit.x_advance);
    font_ = cairo_get_scaled_font(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }

  // `line` goes on the page's line `index`, counted from 0.
  void DrawLine(const std::u32string& line, int index) {
    const double baseline = kTopMargin + index * kLineHeight + kBaselineDrop;
    std::size_t start = 0;
    while (start < line.size()) {
      if (IsBlank(line[start])) {
        ++start;
        continue;
      }
      std::size_t end = start;
      while (end < line.size() && !IsBlank(line[end])) ++end;
      DrawRun(line, start, end, baseline);
      start = end;
    }
  }

 private:
  void DrawRun(const std::u32string& line, std::size_t start, std::size_t end, double baseline) {
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (std::size_t column = start; column < end; ++column) {
      const std::size_t before = utf8.size();
      AppendUtf8(utf8, line[column]);
      glyphs.push_back({GlyphOf(line[column]), kLeftMargin + static_cast<double>(column) * kColumnWidth, baseline});
      clusters.push_back({static_cast<int>(utf8.size() - before), 1});
    }
    cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
  }

  unsigned long GlyphOf(char32_t ch) {
    auto known = glyphIndex_.find(ch);
    if (known != glyphIndex_.end()) return known->second;
    std::string utf8;
    AppendUtf8(utf8, ch);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    unsigned long index = 0;  // the font's "missing character" glyph
    if (cairo_scaled_font_text_to_glyphs(font_, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &count,
                                         nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0)
      index = glyphs[0].index;
    cairo_glyph_free(glyphs);
    glyphIndex_.emplace(ch, index);
    return index;
  }

  cairo_t* cr_;
  cairo_scaled_font_t* font_ = nullptr;
  std::unordered_map<char32_t, unsigned long> glyphIndex_;
};

// Writes the pages of `lines` as PDF into `sink`; an empty text when that
// worked, else what went wrong.
std::string WritePdf(Sink& sink, const std::vector<std::u32string>& lines, PaperSize paper, const std::string& title) {
  cairo_surface_t* surface = NewPdfSurface(WriteToSink, &sink, paper, title);
  cairo_t* cr = cairo_create(surface);
  const PdfPageFrame frame = PageFrameOf(paper);
  cairo_translate(cr, frame.left, frame.top);
  cairo_scale(cr, frame.scale, frame.scale);
  {
    PageWriter writer(cr);
    // Blank lines at the end of a job print nothing: they make no page of their own.
    std::size_t used = lines.size();
    while (used > 0 && BlankLine(lines[used - 1])) --used;
    const std::size_t perPage = static_cast<std::size_t>(frame.linesPerPage);
    const std::size_t pages = std::max<std::size_t>(1, (used + perPage - 1) / perPage);
    for (std::size_t page = 0; page < pages; ++page) {
      for (std::size_t i = page * perPage; i < std::min(used, (page + 1) * perPage); ++i)
        writer.DrawLine(lines[i], static_cast<int>(i - page * perPage));
      cairo_show_page(cr);
    }
  }
  const cairo_status_t status = FinishPdf(cr, surface);
  if (sink.error != 0) return std::strerror(sink.error);
  if (status != CAIRO_STATUS_SUCCESS) return cairo_status_to_string(status);
  return {};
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
  Sink sink{steps_, file.fd.Get()};
  std::string failed = WritePdf(sink, JobLines(job, JobCodePage()), paper, JobTitle().empty() ? stem : JobTitle());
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
