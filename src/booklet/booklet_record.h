#pragma once
// The booklet's record, "X" + booklet + ".BKL" in the program's folder beside
// the booklet's answer key file: the whole Booklet value, so that the booklet
// can be graded, checked or printed again without the bank as it is now.
//
// The file is UTF-8 text, lines ending in LF, fields separated by one TAB:
//
//   KWIZOMATIC BOOKLET 1
//   test      <TAB> NAME            the test's output name
//   bank      <TAB> SAMPLE
//   heading   <TAB> text            as typed, leading blanks kept
//   booklet   <TAB> 7               may be empty
//   paper     <TAB> A4 | Letter
//   codepage  <TAB> 866             only for a bank of another code page than 437
//   seed      <TAB> 1234            decimal, 0 when nothing was drawn
//   order     <TAB> shuffled | kept the questions of each part
//   choices   <TAB> shuffled | kept the choices of multiple-choice questions
//   questions <TAB> 20              how many question lines follow
//   question  <TAB> number <TAB> bank record <TAB> type <TAB> points <TAB> key
//             <TAB> field 1 <TAB> ... <TAB> field 10
//   end
//
// The question lines are in booklet order, numbered 1, 2, ...; the type is
// TrueFalse, MultipleChoice, FillInTheBlank or ShortAnswer; the fields are
// the record as printed, their filling blanks left off. Text is the bank's
// code page (CP437 unless the codepage line names another) shown in UTF-8,
// except that a backslash is written "\\" and a control byte (below 32, and
// 127) or a byte the page leaves undefined "\xHH", so every byte comes back
// as it was.
#include <string>
#include <string_view>
#include <vector>

#include "booklet/booklet.h"
#include "platform/files/file_table.h"

namespace kwz {

// The first line of every booklet record.
inline constexpr std::string_view kBookletRecordHeader = "KWIZOMATIC BOOKLET 1";

// "X" + booklet + ".BKL": "X7.BKL", "X.BKL" for a booklet without a number.
std::string BookletRecordName(const std::string& bookletNumber);

// The record's text, and the booklet read back from it: text that is not a
// whole record of this form fails with 72 (the file is damaged), naming
// `path` (the file it was read from).
std::string BookletRecordText(const Booklet& booklet);
Booklet ParseBookletRecord(std::string_view text, std::string_view path);

// "X" + booklet + ".JNL": the journal of a booklet's files being replaced
// together (platform/files/replacement_set.h), there only while they are.
std::string BookletJournalName(const std::string& bookletNumber);
// Finishes each booklet whose files a killed run left half replaced (its
// journal in the folder of `files`): the rest of the new files go in place.
// Returns what is to be said of each such booklet (UTF-8): finished, or why
// it could not be (its journal is then left for the next start; nothing
// here stops the start).
std::vector<std::string> FinishInterruptedBooklets(const FileTable& files);

// Writes the booklet's record in the folder of `files`, replacing an older
// one only once it is whole.
void WriteBookletRecord(const FileTable& files, const Booklet& booklet);
// Reads the record of booklet `bookletNumber`: 54 when there is none, 72
// when it is damaged.
Booklet ReadBookletRecord(const FileTable& files, const std::string& bookletNumber);

}  // namespace kwz
