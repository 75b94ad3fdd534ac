#include "grading/answer_key_file.h"

#include <algorithm>

#include "kernel/file_numbers.h"
#include "platform/files.h"

namespace kwz {
namespace {

// A test never has more questions than the sheet has cells.
int QuestionsOnSheet(const AnswerList& answers) { return std::clamp(answers.questionCount, 0, kMaxQuestions); }

}  // namespace

std::string KeyCell(std::string_view answer) {
  if (answer.size() > 1) return std::string(answer.substr(0, kCellWidth));
  if (answer.size() != 1) return "";
  switch (answer[0]) {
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
  if (answer.size() != 1) return "";
  const char a = answer[0];
  if (a >= 'A' && a <= 'E') return "  A B C D E ";
  if (a == 'T' || a == 'F') return "    T   F   ";
  if (a == 'X') return "  on paper  ";
  return "";
}

bool IsKeyedAnswer(std::string_view answer) {
  return answer.size() == 1 && std::string_view("ABCDETF").find(answer[0]) != std::string_view::npos;
}

std::string XMarkLine(std::string_view keyCell) {
  std::string line(keyCell);
  if (!line.empty()) line.back() = 'X';
  return line;
}

std::string AnswerKeyFileName(std::string_view bookletNumber) {
  return "X" + std::string(bookletNumber) + ".ANS";
}

int KeyLineCount(const AnswerList& answers) {
  const int count = QuestionsOnSheet(answers);
  for (int n = 1; n <= count; ++n) {
    if (!IsKeyedAnswer(answers.answerKey[n])) return n - 1;
  }
  return count;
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

std::vector<std::string> KeyFileLines(const SheetState& sheets) {
  std::vector<std::string> lines;
  for (int n = 1; n <= sheets.keyLineCount; ++n) lines.push_back("\"" + XMarkLine(sheets.sheetCell[n]) + "\"");
  return lines;
}

void WriteAnswerKey(FileTable& files, std::string_view bookletNumber, const AnswerList& answers,
                    SheetState& sheets) {
  sheets.sheetCell = KeyCells(answers);
  sheets.keyLineCount = KeyLineCount(answers);
  files.OpenOutputAtomic(FILE_ANSWER_KEY, AnswerKeyFileName(bookletNumber));
  for (const std::string& line : KeyFileLines(sheets)) files.WriteLine(FILE_ANSWER_KEY, line);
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
      const auto code = static_cast<unsigned char>(ch);
      if (code < 32 || code == 127) ch = ' ';
    }
    sheets.sheetCell[++read] = std::move(item);
  }
  files.Close(FILE_ANSWER_KEY);
  sheets.keyLineCount = read;
  for (int n = read + 1; n <= kMaxQuestions; ++n) sheets.sheetCell[n].clear();
}

}  // namespace kwz
