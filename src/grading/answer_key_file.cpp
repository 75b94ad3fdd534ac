#include "grading/answer_key_file.h"

#include <algorithm>

#include "bank/question_record.h"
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

void WriteAnswerKey(Context& c) {
  SheetState& sheets = c.sheets;
  const int count = QuestionsOnSheet(c.answers);
  for (int n = 1; n <= kMaxQuestions; ++n) {
    sheets.sheetCell[n] = n <= count ? KeyCell(c.answers.answerKey[n]) : std::string();
  }
  sheets.keyLineCount = KeyLineCount(c.answers);

  c.files.OpenOutputAtomic(FILE_ANSWER_KEY, AnswerKeyFileName(c.setup.bookletNumber));
  // The quotes keep the leading blanks when the line is read back.
  for (int n = 1; n <= sheets.keyLineCount; ++n) {
    c.files.WriteLine(FILE_ANSWER_KEY, "\"" + XMarkLine(sheets.sheetCell[n]) + "\"");
  }
}

void ReadAnswerKey(Context& c) {
  SheetState& sheets = c.sheets;
  c.files.OpenInput(FILE_ANSWER_KEY, AnswerKeyFileName(c.setup.bookletNumber));
  int read = 0;
  // A damaged file may hold more lines than the sheet has cells, or longer
  // ones: only what fits in a cell is kept, so no X lands outside its cell.
  // Empty lines and blanks after the last item (as an editor leaves them) end the file.
  while (read < kMaxQuestions && !c.files.OnlyBlanksLeft(FILE_ANSWER_KEY)) {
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
