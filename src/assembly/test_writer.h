#pragma once
// The test text file (file 1): general directions, then one part for each
// question type found, questions numbered through the whole test, each
// question's answer recorded in the answer key list on the way.
#include "bank/question_record.h"
#include "kernel/context.h"
#include "kernel/program_state.h"
#include "platform/files/files.h"
#include "platform/paper/paper_document.h"

namespace kwz {

// Writes one question: raises questionCount, shows the progress line on row
// 14, records the answer key entry and writes the block to file 1.
void WriteQuestion(Context& c, const QuestionRecord& record);

// Writes the test paper beside the test text file, in the word processor's
// folder: NAME.PDF, replacing an older one only once it is whole.
void WriteTestPaper(const FileTable& files, const TestSetup& setup, const PaperDocument& paper);

// The whole test text file, from the type lists and points, after asking
// whether the questions of each part come in a random order. Closes file 1
// at the end, so the finished test is on disk before anything is printed,
// and then writes the test paper of the same questions (WriteTestPaper).
void WriteTestFile(Context& c);

}  // namespace kwz
