#pragma once
// The reads of a test kept between runs, NAME.RDS in the program's folder
// beside the booklets' records: every page read so far and what the teacher
// decided (letters taken in place of a key, points to everyone, corrections),
// so that `grade NAME --again` marks again without the scans, and a second
// batch of scans adds to the first.
//
// UTF-8 text, lines ending in LF, fields separated by one TAB:
//
//   KWIZOMATIC READS 1
//   test    <TAB> NAME
//   page    <TAB> scan file <TAB> page in it <TAB> the page's code <TAB> width <TAB> height
//           <TAB> h0 ... h8 (page mm to scan pixels) <TAB> states ('.' empty, '#' filled, '?' doubtful)
//   why     <TAB> bubble (0-based) <TAB> reason       after its page, for each doubtful bubble
//   right   <TAB> bank record <TAB> letters (B,C)
//   all     <TAB> bank record                         its points to everyone
//   correct <TAB> student id <TAB> question <TAB> answer
//   end
//
// Text fields write a backslash as "\\", a TAB as "\t", a line end as "\n" or "\r".
#include <string>
#include <string_view>
#include <vector>

#include "booklet/booklet.h"
#include "marking/page_read.h"
#include "marking/sheet_marks.h"

namespace kwz {

inline constexpr std::string_view kReadsHeader = "KWIZOMATIC READS 1";

struct SavedReads {
  std::string testName;  // CP437, as the output name is kept
  std::vector<PageRead> pages;
  MarkingDecisions decisions;
};

// "NAME.RDS".
std::string ReadsFileName(const std::string& testName);

std::string ReadsText(const SavedReads& reads);
// Fails with 72 naming `path` and the line when the text is not a whole file of this form.
SavedReads ParseReads(std::string_view text, const std::string& path);

// Adds `fresh` reads to `kept`. A page read before (the same student's same
// page, or the same scanned page) keeps its earlier read and is listed in
// `notes`, unless `replace`, when the new read takes its place. Returns the
// number of pages listed as read before from another scan.
int AddReads(std::vector<PageRead>& kept, const std::vector<PageRead>& fresh, const std::vector<Booklet>& booklets,
             bool replace, std::vector<std::string>& notes);

}  // namespace kwz
