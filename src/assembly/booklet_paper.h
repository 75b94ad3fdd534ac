#pragma once
// The test paper's blocks, composed from the same texts as the test text
// file (its directions, part headers and question blocks) in UTF-8, with the
// padding the text file needs for its columns taken out.
#include <string>

#include "bank/question_record.h"
#include "kernel/program_state.h"
#include "platform/base/code_page.h"
#include "platform/paper/paper_document.h"

namespace kwz {

// The general directions: "Directions (GENERAL):" and its two lines.
PaperBlock DirectionsPaperBlock(long totalPoints);
// The heading of part `partNumber`: "PART 1 TRUE/FALSE" and its directions
// with the part's points.
PaperBlock PartPaperBlock(int partNumber, QuestionType type, long partPoints);
// Question n: "n." and the question lines the text file writes as one
// paragraph (one line of the block), its choices
// (or the true-or-false line) and, for fill-in and short-answer questions,
// the text file's two extra empty lines as room to write.
// The record's text is of `page`, the bank's code page.
PaperBlock QuestionPaperBlock(int n, const QuestionRecord& record, CodePage page = CodePage::Cp437);

// The top of every page: the heading and "Booklet 3" (nothing without a number).
PaperDocument EmptyPaper(const std::string& heading, const std::string& bookletNumber,
                         CodePage page = CodePage::Cp437);

}  // namespace kwz
