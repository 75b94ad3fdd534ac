#pragma once
// The test text file (file 1): general directions, then one part for each
// question type found, questions numbered through the whole test, each
// question's answer recorded in the answer key list on the way.
#include "bank/question_record.h"
#include "kernel/context.h"

namespace kwz {

// Writes one question: raises questionCount, shows the progress line on row
// 14, records the answer key entry and writes the block to file 1.
void WriteQuestion(Context& c, const QuestionRecord& record);

// The whole test text file, from the type lists and points, after asking
// whether the questions of each part come in a random order. Closes file 1
// at the end, so the finished test is on disk before anything is printed.
void WriteTestFile(Context& c);

}  // namespace kwz
