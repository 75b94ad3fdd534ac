#pragma once
// The lines of the test text file, composed from records, counts and points
// alone (without line ends): the test writer writes them, in order.
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "kernel/program_state.h"

namespace kwz {

// A line as the test text file holds it: each control byte (C0) a blank, so
// that the file holds none but its line ends, whatever a bank's records hold.
std::string TextFileLine(std::string_view line);

// What a true/false question offers in place of choices.
inline constexpr const char* kTrueOrFalseText = "<T>rue  or  <F>alse";

// What the test shows for a choice: "True" for a choice beginning with "+",
// "False" for one beginning with "-", otherwise the choice's 70 characters.
std::string ChoiceDisplayText(const QuestionRecord& record, int choiceField);

// The answer key entry of a question: the answer's first character alone when
// its second character is a blank, otherwise the whole 12-character field.
std::string AnswerKeyEntry(const QuestionRecord& record);

// The general directions at the top of the test.
std::vector<std::string> GeneralDirectionLines(long totalPoints);

// The framed header of part `partNumber`, of the questions of one type.
std::vector<std::string> PartHeaderLines(int partNumber, QuestionType type, long partPoints);

// The lines of one question block for question number n.
std::vector<std::string> QuestionBlock(int n, const QuestionRecord& record);

}  // namespace kwz
