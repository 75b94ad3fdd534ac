#pragma once
// The scans a teacher hands in: PDF files as scanners and copiers make them,
// pictures (PNG, JPEG, TIFF of several pages...) and folders of them. Listing
// them opens each file only far enough to know its kind and its pages; what
// cannot be read is named, file and page, and the rest are still read.
#include <string>
#include <vector>

namespace kwz {

enum class ScanKind { Pdf, Picture };

struct ScanFile {
  std::string path;  // as given, or the folder given joined with the file's name
  ScanKind kind = ScanKind::Picture;
  int pages = 0;     // the pages to read, 1 to pages
};

// One page, or one file, that is not read, with why in a few words.
struct ScanProblem {
  std::string where;  // "scans/a.pdf" or "scans/a.pdf:page 3"
  std::string why;
};

struct ScanList {
  std::vector<ScanFile> files;
  std::vector<ScanProblem> problems;
};

// At most this many pages of one file are read: a stack of answer sheets is
// a few hundred pages, and a file of thousands is a mistake or a trap.
constexpr int kMostPagesOfOneFile = 2000;

// The scan files the paths name, in the order given; a folder's files (and
// its folders', hidden ones left out) in the order of their names.
ScanList ListScans(const std::vector<std::string>& paths);

// "a.pdf:page 3", the way every message names a page.
std::string PageName(const std::string& path, int page);

}  // namespace kwz
