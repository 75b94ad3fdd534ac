#include "platform/print/pdf_drawing.h"

#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/base/utf8.h"
#include "platform/print/pdf_surface.h"

namespace kwz {
namespace {

constexpr double kColumnWidth = kPdfColumnWidth;
constexpr double kLineHeight = kPdfLineHeight;
// The frame starts at the first column and line: the margins are the frame's.
constexpr double kLeftMargin = 0;
constexpr double kTopMargin = 0;
// From the top of a line to the foot of its letters.
constexpr double kBaselineDrop = 9.0;
// Fontconfig's monospace font of the system (DejaVu Sans Mono on Debian).
constexpr const char* kFontFamily = "monospace";
// The font is measured at this size and then scaled so one character is one column.
constexpr double kProbeFontSize = 100.0;

bool IsBlank(char32_t ch) { return ch == U' '; }

bool BlankLine(const std::u32string& line) {
  for (char32_t ch : line)
    if (!IsBlank(ch)) return false;
  return true;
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

std::string DrawPrinterPdf(ReplacementSteps& steps, int fd, const std::vector<std::u32string>& lines, PaperSize paper,
                           const std::string& title) {
  Sink sink{steps, fd};
  return WritePdf(sink, lines, paper, title);
}

}  // namespace kwz
