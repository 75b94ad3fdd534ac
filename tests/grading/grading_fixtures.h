#pragma once
// Test data shared by the grading tests: the recorded answers of the sample
// tests, the golden pages and the answer key lines written out by hand.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

inline void SetAnswers(Context& c, const std::vector<std::string>& answers) {
  for (auto& entry : c.answers.answerKey) entry.clear();
  for (std::size_t n = 0; n < answers.size(); ++n) c.answers.answerKey[n + 1] = answers[n];
  c.answers.questionCount = static_cast<int>(answers.size());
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
