/*
 * Reads a printed PDF back through pdftotext, and works out from the print job what should come
 * back. PdfWordBoxes parses page sizes and word boxes; PdfPageLines calls it first, because the
 * column pitch for its own pdftotext run depends on the page size. ExpectedPageLines shapes a job
 * with the same trimming helpers, so the two results can be compared with ==. ReadingText needs
 * only the boxes and puts words in order by position.
 */
#include "support/pdf_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "platform/base/cp437.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

std::string TrimmedRight(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void TrimEmptyEnds(std::vector<std::string>& lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
}

std::string XmlUnescaped(const std::string& text) {
  // &amp; must come last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand first
  // would turn it into "<".
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  std::string out = text;
  for (const auto& [entity, ch] : kEntities) {
    // The search resumes after the character just put in, so an "&" produced here is not decoded a
    // second time.
    for (std::size_t at = out.find(entity); at != std::string::npos; at = out.find(entity, at + 1))
      out.replace(at, std::string(entity).size(), ch);
  }
  return out;
}

}  // namespace

bool HavePdftotext() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

std::vector<std::vector<std::string>> PdfPageLines(const std::filesystem::path& pdf) {
  const std::vector<PdfPage> boxes = PdfWordBoxes(pdf);
  // The first page's scale serves for the whole file; a PDF without pages falls back to the
  // unscaled column.
  const double pitch = kPdfColumn * (boxes.empty() ? 1.0 : FrameOfPage(boxes.front()).scale);
  const std::string text = CommandOutput("pdftotext -layout -fixed " + std::to_string(pitch) + " -enc UTF-8 " +
                                         ShellQuoted(pdf.string()) + " -");
  std::vector<std::vector<std::string>> pages;
  std::vector<std::string> lines;
  std::string line;
  for (char ch : text) {
    if (ch == '\n' || ch == '\f') {
      // A form feed right after a line end adds no line, but text cut off by the form feed is kept
      // as the page's last line.
      if (ch == '\n' || !line.empty()) lines.push_back(TrimmedRight(line));
      line.clear();
    } else {
      line += ch;
    }
    // Only a form feed completes a page, so anything after the last one is dropped.
    if (ch == '\f') {
      TrimEmptyEnds(lines);
      pages.push_back(lines);
      lines.clear();
    }
  }
  return pages;
}

std::vector<std::vector<std::string>> ExpectedPageLines(const std::string& job, int linesPerPage) {
  std::vector<std::string> all;
  std::size_t start = 0;
  for (std::size_t end = job.find("\r\n"); end != std::string::npos; end = job.find("\r\n", start)) {
    all.push_back(job.substr(start, end - start));
    start = end + 2;
  }
  if (start < job.size()) all.push_back(job.substr(start));
  std::vector<std::vector<std::string>> pages;
  // linesPerPage must be positive, or this loop would not advance. With 60 lines a page, a job of
  // 130 lines gives pages of 60, 60 and 10.
  for (std::size_t first = 0; first < all.size(); first += static_cast<std::size_t>(linesPerPage)) {
    std::vector<std::string> page;
    for (std::size_t i = first; i < all.size() && i < first + static_cast<std::size_t>(linesPerPage); ++i) {
      const std::string line = TrimmedRight(Cp437ToUtf8(all[i]));
      // Blank lines get no margin, so that TrimEmptyEnds still sees them as empty.
      page.push_back(line.empty() ? line : std::string(kPdfMarginColumns, ' ') + line);
    }
    TrimEmptyEnds(page);
    pages.push_back(page);
  }
  while (pages.size() > 1 && pages.back().empty()) pages.pop_back();
  return pages;
}

std::vector<PdfPage> PdfWordBoxes(const std::filesystem::path& pdf) {
  const std::string xml = CommandOutput("pdftotext -bbox -enc UTF-8 " + ShellQuoted(pdf.string()) + " -");
  static const std::regex kPage(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
  static const std::regex kWord(
      R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">(.*)</word>)re");
  std::vector<PdfPage> pages;
  std::size_t start = 0;
  while (start < xml.size()) {
    std::size_t end = xml.find('\n', start);
    if (end == std::string::npos) end = xml.size();
    const std::string line = xml.substr(start, end - start);
    start = end + 1;
    std::smatch m;
    if (std::regex_search(line, m, kPage)) {
      pages.push_back({std::stod(m[1]), std::stod(m[2]), {}});
    } else if (std::regex_search(line, m, kWord) && !pages.empty()) {
      pages.back().words.push_back(
          {XmlUnescaped(m[5]), std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
    }
  }
  return pages;
}

std::string ReadingText(const PdfPage& page) {
  std::vector<PdfWord> words = page.words;
  auto middle = [](const PdfWord& w) { return (w.yMin + w.yMax) / 2; };
  std::sort(words.begin(), words.end(), [&](const PdfWord& a, const PdfWord& b) { return middle(a) < middle(b); });
  std::vector<std::vector<PdfWord>> lines;
  for (const PdfWord& w : words) {
    // Each word is measured against the first word of the line, not the one before, so small steps
    // cannot chain: middles at 100, 102 and 104 give one line of two words and a second line.
    if (lines.empty() || middle(w) - middle(lines.back().front()) > 3.0) lines.emplace_back();
    lines.back().push_back(w);
  }
  std::string text;
  for (std::vector<PdfWord>& line : lines) {
    std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    for (const PdfWord& w : line) text += (text.empty() ? "" : " ") + w.text;
  }
  return text;
}

}  // namespace kwz::test
