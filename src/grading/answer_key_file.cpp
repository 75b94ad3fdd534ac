#include "grading/answer_key_file.h"

#include <algorithm>

#include "kernel/file_numbers.h"
#include "platform/files/file_table.h"

namespace kwz {
namespace {

// A test never has more questions than the sheet has cells.
int QuestionsOnSheet(const AnswerList& answers) { return std::clamp(answers.questionCount, 0, kMaxQuestions); }

}  // namespace

AnswerList AnswersOf(const Booklet& booklet) {
  AnswerList answers;
  for (const BookletQuestion& question : booklet.questions) {
    if (question.number < 1 || question.number > kMaxQuestions) continue;
    answers.answerKey[static_cast<std::size_t>(question.number)] = question.key;
  }
  answers.questionCount = static_cast<int>(booklet.questions.size());
  return answers;
}

char AnswerLetter(std::string_view answer) {
  if (answer.size() != 1) return '\0';
  const char letter = answer[0] >= 'a' && answer[0] <= 'z' ? static_cast<char>(answer[0] - 'a' + 'A') : answer[0];
  return std::string_view("ABCDETFX").find(letter) != std::string_view::npos ? letter : '\0';
}

// The blanks before a letter match its place in StudentCell: C follows six blanks in both "
// C" and "  A B C D E ". Nothing may follow the letter, because XMarkLine replaces the last
// character. Change the two layouts together.
std::string KeyCell(std::string_view answer) {
  if (answer.size() > 1) return std::string(answer.substr(0, kCellWidth));
  switch (AnswerLetter(answer)) {
    case 'A': return "  A";
    case 'B': return "    B";
    case 'C': return "      C";
    case 'D': return "        D";
    case 'E': return "          E";
    case 'T': return "    T";
    case 'F': return "        F";
    case 'X': return "SHORT ANSWER";
    default: return "";
  }
}

std::string StudentCell(std::string_view answer) {
  if (answer.size() > 1) return "------------";
  const char a = AnswerLetter(answer);
  if (a >= 'A' && a <= 'E') return "  A B C D E ";
  if (a == 'T' || a == 'F') return "    T   F   ";
  if (a == 'X') return "  on paper  ";
  return "";
}

bool IsKeyedAnswer(std::string_view answer) {
  const char a = AnswerLetter(answer);
  return a != '\0' && a != 'X';
}

// "      C" becomes "      X". An empty cell stays empty, as back() needs at least one character.
std::string XMarkLine(std::string_view keyCell) {
  std::string line(keyCell);
  if (!line.empty()) line.back() = 'X';
  return line;
}

std::string AnswerKeyFileName(std::string_view bookletNumber) {
  return "X" + std::string(bookletNumber) + ".ANS";
}

// Counts back from the end, so unkeyed questions in between still take a line: answers A, X, T, X
// give 3.
int KeyLineCount(const AnswerList& answers) {
  for (int n = QuestionsOnSheet(answers); n >= 1; --n) {
    if (IsKeyedAnswer(answers.answerKey[n])) return n;
  }
  return 0;
}

std::array<std::string, kMaxQuestions + 1> KeyCells(const AnswerList& answers) {
  std::array<std::string, kMaxQuestions + 1> cells{};
  const int count = QuestionsOnSheet(answers);
  for (int n = 1; n <= count; ++n) cells[n] = KeyCell(answers.answerKey[n]);
  return cells;
}

std::array<std::string, kMaxQuestions + 1> StudentCells(const AnswerList& answers) {
  std::array<std::string, kMaxQuestions + 1> cells{};
  const int count = QuestionsOnSheet(answers);
  for (int n = 1; n <= count; ++n) cells[n] = StudentCell(answers.answerKey[n]);
  return cells;
}

std::vector<std::string> KeyFileLines(const AnswerList& answers, const SheetState& sheets) {
  std::vector<std::string> lines;
  for (int n = 1; n <= sheets.keyLineCount; ++n) {
    // The answer decides, not the cell: "SHORT ANSWER" and written-out answers fill their cells
    // too and would otherwise get an X.
    const std::string mark = IsKeyedAnswer(answers.answerKey[n]) ? XMarkLine(sheets.sheetCell[n]) : "";
    lines.push_back("\"" + mark + "\"");
  }
  return lines;
}

std::string AnswerKeyFileText(const Booklet& booklet) {
  const AnswerList answers = AnswersOf(booklet);
  SheetState sheets;
  sheets.sheetCell = KeyCells(answers);
  sheets.keyLineCount = KeyLineCount(answers);
  std::string text;
  for (const std::string& line : KeyFileLines(answers, sheets)) text += line + "\r\n";
  return text;
}

void WriteAnswerKey(FileTable& files, std::string_view bookletNumber, const AnswerList& answers,
                    SheetState& sheets) {
  sheets.sheetCell = KeyCells(answers);
  sheets.keyLineCount = KeyLineCount(answers);
  // A key file that could not take the new one's place is known before the key is printed.
  files.RequireReplaceable(FILE_ANSWER_KEY, AnswerKeyFileName(bookletNumber));
  files.OpenOutputAtomic(FILE_ANSWER_KEY, AnswerKeyFileName(bookletNumber));
  for (const std::string& line : KeyFileLines(answers, sheets)) files.WriteLine(FILE_ANSWER_KEY, line);
}

void ReadAnswerKey(FileTable& files, std::string_view bookletNumber, SheetState& sheets) {
  files.OpenInput(FILE_ANSWER_KEY, AnswerKeyFileName(bookletNumber));
  int read = 0;
  // A damaged file may hold more lines than the sheet has cells, or longer
  // ones: only what fits in a cell is kept, so no X lands outside its cell.
  // Empty lines and blanks after the last item (as an editor leaves them) end the file.
  while (read < kMaxQuestions && !files.OnlyBlanksLeft(FILE_ANSWER_KEY)) {
    std::string item = files.ReadQuotedItem(FILE_ANSWER_KEY);
    if (item.size() > kCellWidth) item.resize(kCellWidth);
    // A control character would move the print head; it is printed as a blank.
    for (char& ch : item) {
      // Unsigned, because where char is signed the codes from 128 up would be negative and be
      // blanked as control characters.
      const auto code = static_cast<unsigned char>(ch);
      if (code < 32 || code == 127) ch = ' ';
    }
    sheets.sheetCell[++read] = std::move(item);
  }
  files.Close(FILE_ANSWER_KEY);
  sheets.keyLineCount = read;
  // Marks are printed from the cells without a look at keyLineCount, so X marks left from a longer
  // key would land on this booklet's sheets.
  for (int n = read + 1; n <= kMaxQuestions; ++n) sheets.sheetCell[n].clear();
}

}  // namespace kwz
