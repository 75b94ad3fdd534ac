#pragma once
// The answer key file of one booklet ("X" + booklet + ".ANS"): one quoted
// X-mark line per keyed question, written while the teacher's key is printed
// and read back when the teacher grades filled-in answer sheets.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "booklet/booklet.h"
#include "kernel/program_state.h"
#include "platform/files/file_table.h"

namespace kwz {

// The recorded answer of each question of a booklet, by question number.
struct AnswerList {
  std::array<std::string, kMaxQuestions + 1> answerKey{};  // entries 1..300
  int questionCount = 0;
};

// The cell texts of a printed sheet and the lines of an answer key file.
struct SheetState {
  std::array<std::string, kMaxQuestions + 1> sheetCell{};  // cells 1..300
  int keyLineCount = 0;
};

// The booklet's keys by question number.
AnswerList AnswersOf(const Booklet& booklet);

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

// The teacher's key cells and the student's cells of the test's questions;
// the cells after its last question are empty.
std::array<std::string, kMaxQuestions + 1> KeyCells(const AnswerList& answers);
std::array<std::string, kMaxQuestions + 1> StudentCells(const AnswerList& answers);
// The lines of the answer key file: the X-mark line of each of the first
// keyLineCount cells, in double quotes so that leading blanks survive; a
// question without a key letter keeps its place with an empty line "",
// over which nothing is printed.
std::vector<std::string> KeyFileLines(const AnswerList& answers, const SheetState& sheets);
// The bytes of the booklet's answer key file, as WriteAnswerKey writes them.
std::string AnswerKeyFileText(const Booklet& booklet);

// Sets the key cells of the test and keyLineCount, and writes the booklet's
// answer key file as file 3. The file is left open: it replaces an older one
// only when it is closed, which the printing does once the printer has taken
// the side of the key.
void WriteAnswerKey(FileTable& files, std::string_view bookletNumber, const AnswerList& answers,
                    SheetState& sheets);
// Reads the booklet's answer key file (file 3) into the sheet cells from
// cell 1 on; keyLineCount becomes the number of lines read. A missing file
// fails with 54 at the first end-of-file test.
void ReadAnswerKey(FileTable& files, std::string_view bookletNumber, SheetState& sheets);

}  // namespace kwz
