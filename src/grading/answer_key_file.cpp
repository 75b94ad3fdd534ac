#include "grading/answer_key_file.h"

#include <algorithm>

#include "bank/question_record.h"
#include "platform/files.h"

namespace kwz {
namespace {

// A test never has more questions than the sheet has cells.
int QuestionsOnSheet(const AnswerList& answers) { return std::clamp(answers.questionCount, 0, kMaxQuestions); }

}  // namespace

char AnswerLetter(std::string_view answer) {
  if (answer.size() != 1) return '\0';
  const char letter = answer[0] >= 'a' && answer[0] <= 'z' ? static_cast<char>(answer[0] - 'a' + 'A') : answer[0];
  return std::string_view("ABCDETFX").find(letter) != std::string_view::npos ? letter : '\0';
}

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

std::string XMarkLine(std::string_view keyCell) {
  std::string line(keyCell);
  if (!line.empty()) line.back() = 'X';
  return line;
}

std::string AnswerKeyFileName(std::string_view bookletNumber) {
  return "X" + std::string(bookletNumber) + ".ANS";
}

int KeyLineCount(const AnswerList& answers) {
  for (int n = QuestionsOnSheet(answers); n >= 1; --n) {
    if (IsKeyedAnswer(answers.answerKey[n])) return n;
  }
  return 0;
}

void WriteAnswerKey(Context& c) {
  SheetState& sheets = c.sheets;
  const int count = QuestionsOnSheet(c.answers);
  for (int n = 1; n <= kMaxQuestions; ++n) {
    sheets.sheetCell[n] = n <= count ? KeyCell(c.answers.answerKey[n]) : std::string();
  }
  sheets.keyLineCount = KeyLineCount(c.answers);

  c.files.OpenOutputAtomic(FILE_ANSWER_KEY, AnswerKeyFileName(c.setup.bookletNumber));
  // The quotes keep the leading blanks when the line is read back. A
  // question without a key letter keeps its place with an empty line, over
  // which nothing is printed.
  for (int n = 1; n <= sheets.keyLineCount; ++n) {
    const std::string mark = IsKeyedAnswer(c.answers.answerKey[n]) ? XMarkLine(sheets.sheetCell[n]) : "";
    c.files.WriteLine(FILE_ANSWER_KEY, "\"" + mark + "\"");
  }
  c.files.Close(FILE_ANSWER_KEY);
}

void ReadAnswerKey(Context& c) {
  SheetState& sheets = c.sheets;
  c.files.OpenInput(FILE_ANSWER_KEY, AnswerKeyFileName(c.setup.bookletNumber));
  int read = 0;
  // A damaged file may hold more lines than the sheet has cells, or longer
  // ones: only what fits in a cell is kept, so no X lands outside its cell.
  while (read < kMaxQuestions && !c.files.AtEnd(FILE_ANSWER_KEY)) {
    std::string item = c.files.ReadQuotedItem(FILE_ANSWER_KEY);
    if (item.size() > kCellWidth) item.resize(kCellWidth);
    // A control character would move the print head; it is printed as a blank.
    for (char& ch : item) {
      const auto code = static_cast<unsigned char>(ch);
      if (code < 32 || code == 127) ch = ' ';
    }
    sheets.sheetCell[++read] = std::move(item);
  }
  c.files.Close(FILE_ANSWER_KEY);
  sheets.keyLineCount = read;
  for (int n = read + 1; n <= kMaxQuestions; ++n) sheets.sheetCell[n].clear();
}

}  // namespace kwz
