#pragma once
// The test text file (file 1): general directions, then one part for each
// question type found, questions numbered through the whole test, each
// question's answer recorded in the answer key list on the way.
#include <string>
#include <vector>

#include "app/context.h"
#include "bank/question_record.h"

namespace kwz {

// What the test shows for a choice: "True" for a choice beginning with "+",
// "False" for one beginning with "-", otherwise the choice's 70 characters.
std::string ChoiceDisplayText(const QuestionRecord& record, int choiceField);

// The answer key entry of a question: the answer's first character alone when
// its second character is a blank, otherwise the whole 12-character field.
std::string AnswerKeyEntry(const QuestionRecord& record);

// The lines of one question block for question number n (without line ends).
std::vector<std::string> QuestionBlock(int n, const QuestionRecord& record);

// Writes one question: raises questionCount, shows the progress line on row
// 14, records the answer key entry and writes the block to file 1.
void WriteQuestion(Context& c, const QuestionRecord& record);

// The whole test text file, from the type lists and points, after asking
// whether the questions of each part come in a random order. Closes file 1
// at the end, so the finished test is on disk before anything is printed.
void WriteTestFile(Context& c);

}  // namespace kwz
