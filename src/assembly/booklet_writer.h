#pragma once
// The test text file (file 1) and the test papers of a booklet, written from
// the one Booklet value: general directions, then one part for each question
// type found, questions numbered through the whole booklet. The P activity
// writes them with the teacher watching; the print command writes them with
// the same functions.
#include <functional>
#include <string>

#include "assembly/booklet_setup.h"
#include "assembly/tallies.h"
#include "booklet/booklet.h"
#include "kernel/context.h"
#include "platform/files/file_table.h"
#include "platform/paper/paper_document.h"

namespace kwz {

// The bytes of the test text file (CR LF line ends). `beforeQuestion` is
// called before each question's block is added.
std::string BookletText(const Booklet& booklet, const std::function<void(const BookletQuestion&)>& beforeQuestion = {});
// The test paper: the same directions, parts and questions as the text file.
PaperDocument BookletPaper(const Booklet& booklet);
// The bytes of the test paper as a PDF and as an OpenDocument text, on the
// booklet's paper (57 with the reason when one cannot be made).
std::string BookletPdf(const Booklet& booklet);
std::string BookletOdt(const Booklet& booklet);

// Writes the test text file NAME.TXT in the word processor's folder
// `folderText`, opened as file 1 and closed here, so that it replaces an
// older one once it is whole. `beforeQuestion` is called before each
// question's block goes to the file.
void WriteBookletText(FileTable& files, const std::string& folderText, const Booklet& booklet,
                      const std::function<void(const BookletQuestion&)>& beforeQuestion = {});

// Writes the test paper beside the test text file: NAME.PDF to hand out and
// NAME.ODT to finish in a word processor, each replacing an older one only
// once it is whole.
void WriteBookletPapers(const FileTable& files, const std::string& folderText, const Booklet& booklet);

// What P's writing step hands on: the booklet, and why its papers were not
// written when they could not be (UTF-8; empty when they were).
struct WrittenBooklet {
  Booklet booklet;
  std::string papersNotWritten;
};

// P: asks whether the questions of each part come in a random order (with
// `notice`, UTF-8, on row 25 when there is one), composes the booklet,
// writes its text file (the teacher sees each question being written) and
// its papers. The papers never stop the rest: their failure is handed on
// to be shown.
WrittenBooklet WriteBookletFiles(Context& c, const BookletSetup& setup, const Tallies& tallies,
                                 const std::string& notice = {});

// The words for papers that were not written, with the failure's reason.
std::string PapersNotWrittenNotice(const std::string& reason);

}  // namespace kwz
