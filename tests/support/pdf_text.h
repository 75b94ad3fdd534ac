#pragma once
// Reading printed PDF files back with poppler's pdftotext (package
// poppler-utils): the text as laid out on the page, and the box of every word.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/print/pdf_printer.h"

namespace kwz::test {

// One printer column in points (12 characters per inch) before the frame's
// scale, and the columns of the left margin before column 1.
constexpr double kPdfColumn = 6.0;
constexpr int kPdfMarginColumns = 3;

bool HavePdftotext();

// Each page of the PDF as `pdftotext -layout -fixed PITCH` reads it, PITCH
// being one printer column on the PDF's paper (PageFrameOf), one column a
// character counted from the paper's left edge: its lines without trailing
// blanks, and without the empty lines before its first and after its last text.
std::vector<std::vector<std::string>> PdfPageLines(const std::filesystem::path& pdf);

// What a job should read back as, page for page (in the same form): its
// lines in UTF-8 after the margin, `linesPerPage` lines a page.
std::vector<std::vector<std::string>> ExpectedPageLines(const std::string& job, int linesPerPage);

struct PdfWord {
  std::string text;  // UTF-8
  double xMin, yMin, xMax, yMax;
};

struct PdfPage {
  double width = 0, height = 0;
  std::vector<PdfWord> words;
};

// The pages of `pdftotext -bbox`: the page size and every word's box, in points.
std::vector<PdfPage> PdfWordBoxes(const std::filesystem::path& pdf);

// The page's words as a reader takes them: line by line from the top (words
// whose middles are within 3 points of each other make one line), each line
// from the left, one blank between words.
std::string ReadingText(const PdfPage& page);

// Where the PDF printer put its page on the paper of `page`.
inline PdfPageFrame FrameOfPage(const PdfPage& page) { return PageFrameOf({page.width, page.height}); }

// A PDF printer that also keeps the jobs it was handed (CP437, CR LF).
class KeepingPdfPrinter : public PdfPrinter {
 public:
  using PdfPrinter::PdfPrinter;
  std::vector<std::string> jobs;
  std::vector<std::string> files;  // the file each job was written to

 protected:
  void Deliver(const std::string& job) override {
    jobs.push_back(job);
    PdfPrinter::Deliver(job);
    files.push_back(LastJobFile());
  }
};

}  // namespace kwz::test
