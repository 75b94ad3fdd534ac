#pragma once
// Test data shared by the grading tests: the recorded answers of the sample
// tests, the golden pages and the answer key lines written out by hand.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "booklet/booklet.h"
#include "grading/answer_key_file.h"
#include "kernel/context.h"

namespace kwz::test {

// The golden page `name` under tests/grading/golden, with CR LF line ends.
inline std::string GoldenPage(const std::string& name) {
  std::ifstream in(std::string(KWIZ_SOURCE_DIR) + "/tests/grading/golden/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string page;
  for (char ch : text.str()) {
    if (ch == '|') continue;
    if (ch == '\n')
      page += "\r\n";
    else
      page += ch;
  }
  return page;
}

inline void SetAnswers(AnswerList& list, const std::vector<std::string>& answers) {
  for (auto& entry : list.answerKey) entry.clear();
  for (std::size_t n = 0; n < answers.size(); ++n) list.answerKey[n + 1] = answers[n];
  list.questionCount = static_cast<int>(answers.size());
}

// What the key file's functions take: a booklet's number, its answers, the sheet's cells.
struct KeyState {
  std::string bookletNumber;
  AnswerList answers;
  SheetState sheets;
};

// A booklet of these keys (as a record's answer gives them), each question
// of the type its key makes it: true/false, short answer, one letter a
// choice, anything longer a fill-in.
inline Booklet BookletOf(const std::string& heading, const std::string& bookletNumber,
                         const std::vector<std::string>& keys) {
  Booklet booklet;
  booklet.testName = "TEST";
  booklet.bankName = "BANK";
  booklet.heading = heading;
  booklet.bookletNumber = bookletNumber;
  booklet.paperSize = kPaperA4;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    BookletQuestion q;
    q.number = static_cast<int>(i) + 1;
    q.bankRecord = q.number;
    q.key = keys[i];
    q.points = 1;
    const char first = keys[i].empty() ? ' ' : keys[i][0];
    q.record.SetField(1, "Question " + std::to_string(q.number));
    q.record.SetField(FIELD_ANSWER, keys[i]);
    if (keys[i].size() == 1 && std::string("TtFf").find(first) != std::string::npos) {
      q.type = QuestionType::TrueFalse;
      q.record.SetField(FIELD_CHOICE_A, "+");
      q.record.SetField(FIELD_CHOICE_A + 1, "-");
    } else if (keys[i].size() == 1 && (first == 'X' || first == 'x')) {
      q.type = QuestionType::ShortAnswer;
    } else if (keys[i].size() == 1) {
      q.type = QuestionType::MultipleChoice;
      for (int c = 0; c < 5; ++c) q.record.SetField(FIELD_CHOICE_A + c, std::string("choice ") + "ABCDE"[c]);
    } else {
      q.type = QuestionType::FillInTheBlank;
    }
    booklet.questions.push_back(q);
  }
  return booklet;
}

// The 20 questions of heading BIOLOGY, booklet 7.
inline std::vector<std::string> Biology20() {
  return {"T", "F", "T", "F", "T", "A", "B", "C", "D", "E", "C", "A",
          "MITOSIS     ", "CELL WALL   ", "ENZYME      ", "X", "X", "X", "X", "X"};
}

// The 151 questions of heading CHEMISTRY, booklet 12: 1-50 true/false
// (T on odd numbers), 51-150 multiple choice A to E in turn, 151 a D.
inline std::vector<std::string> Chemistry151() {
  std::vector<std::string> answers;
  for (int n = 1; n <= 50; ++n) answers.push_back(n % 2 ? "T" : "F");
  for (int n = 51; n <= 150; ++n) answers.push_back(std::string(1, "ABCDE"[(n - 51) % 5]));
  answers.push_back("D");
  return answers;
}

// The X-mark line of a keyed answer, as the key file holds it (no quotes).
inline std::string MarkOf(char answer) {
  switch (answer) {
    case 'A': return "  X";
    case 'B': return "    X";
    case 'C': return "      X";
    case 'D': return "        X";
    case 'E': return "          X";
    case 'T': return "    X";
    case 'F': return "        X";
  }
  return "?";
}

// An answer key file of the given keyed answers, written out line by line.
inline std::string KeyFileOf(const std::string& answers) {
  std::string file;
  for (char a : answers) file += "\"" + MarkOf(a) + "\"\r\n";
  return file;
}

}  // namespace kwz::test
