#pragma once
// The answer key file of one booklet ("X" + booklet + ".ANS"): one quoted
// X-mark line per keyed question, written while the teacher's key is printed
// and read back when the teacher grades filled-in answer sheets.
#include <string>
#include <string_view>

#include "app/context.h"

namespace kwz {

// A cell of a printed sheet is never wider than this.
constexpr std::size_t kCellWidth = 12;
// One side of a sheet holds 150 questions.
constexpr int kQuestionsPerSide = 150;

// The capital of a one-letter answer A to E, T, F or X typed in either case;
// the character of code 0 for every other answer.
char AnswerLetter(std::string_view recordedAnswer);
// The teacher's key cell of a recorded answer: the correct letter at its
// place in the student's cell, "SHORT ANSWER", the answer itself when it is
// longer than one character, empty for any other single character.
std::string KeyCell(std::string_view recordedAnswer);
// The student's cell of a recorded answer: the letters to circle, a line to
// write on, or "  on paper  "; empty for an unknown single character.
std::string StudentCell(std::string_view recordedAnswer);
// True for the recorded answers an X can be printed over: A to E, T and F, in either case.
bool IsKeyedAnswer(std::string_view recordedAnswer);
// The key cell with its last character replaced by the X.
std::string XMarkLine(std::string_view keyCell);
// "X" + booklet + ".ANS".
std::string AnswerKeyFileName(std::string_view bookletNumber);
// The lines of the key file: up to the last question with a keyed answer.
int KeyLineCount(const AnswerList& answers);

// Sets the key cells of the test (cells after its last question empty),
// keyLineCount, and writes (a question without a key letter as "") the booklet's answer key file as file 3,
// replacing an older one only once the new one is complete.
void WriteAnswerKey(Context& c);
// Reads the booklet's answer key file (file 3) into the sheet cells from
// cell 1 on; keyLineCount becomes the number of lines read. A missing file
// fails with 54 at the first end-of-file test.
void ReadAnswerKey(Context& c);

}  // namespace kwz
