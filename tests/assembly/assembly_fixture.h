#pragma once
// Question banks for the assembly tests, written straight into a test folder.
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bank/question_record.h"
#include "support/test_rig.h"

namespace kwz::test {

// A record from (field number, text) pairs; the other fields stay blank.
inline QuestionRecord Record(std::initializer_list<std::pair<int, std::string>> fields) {
  QuestionRecord r;
  for (const auto& [field, text] : fields) r.SetField(field, text);
  return r;
}

inline QuestionRecord WithChoiceAAndAnswer(const std::string& choiceA, const std::string& answer) {
  return Record({{1, "Question"}, {5, choiceA}, {10, answer}});
}

inline void WriteBank(const TempFolder& folder, const std::string& fileName, const std::vector<QuestionRecord>& records) {
  std::string bytes;
  for (const QuestionRecord& r : records) bytes += r.Bytes();
  folder.Write(fileName, bytes);
}

inline std::string Golden(const std::string& name) {
  std::ifstream in(std::string(KWIZ_SOURCE_DIR) + "/tests/assembly/golden/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("no golden file " + name);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The bank of the golden file no_true_false.txt: multiple-choice, fill-in and
// short-answer questions with the awkward cases, in a mixed record order.
inline std::vector<QuestionRecord> NoTrueFalseBank() {
  return {
      Record({{1, "What is the capital of France?"}, {5, "Paris"}, {6, "London"}, {7, "Rome"}, {8, "Berlin"}, {10, "A"}}),
      Record({{1, "Line one of question two"}, {3, "Line three is not written"}, {5, "alpha"}, {6, "beta"}, {10, "B"}}),
      Record({{1, "Pick the odd one out."}, {5, "first"}, {7, "third"}, {8, "fourth"}, {10, "C"}}),
      Record({{1, "Is it yes or no?"}, {5, "Yes"}, {6, "No"}, {7, "+both"}, {10, "C"}}),
      Record({{1, "Which are wrong?"}, {5, "-not true"}, {6, "other"}, {10, "AB"}}),
      Record({{1, "The sun rises in the"}, {2, "____ and sets in"}, {3, "the west."}, {10, "east"}}),
      Record({{1, "Explain photosynthesis."}, {10, "x"}}),
      Record({{1, "Choose the real choice."}, {5, " leading blank"}, {6, "real choice"}, {10, "B"}}),
      QuestionRecord(),
      Record({{1, "Describe a choice."}, {5, "ignored by the rule"}, {6, "also shown"}, {10, "X"}}),
      Record({{1, "Two letters ____."}, {10, "A B"}}),
      Record({{1, "Which letter is marked?"}, {5, "text"}, {10, "X."}}),
  };
}

// The bank of the golden file every_type.txt.
inline std::vector<QuestionRecord> EveryTypeBank() {
  return {
      Record({{1, "The earth is round."}, {5, "+"}, {6, "-"}, {10, "T"}}),
      Record({{1, "2 + 2 = ?"}, {5, "3"}, {6, "4"}, {10, "B"}}),
      Record({{1, "Water boils at ___ degrees C."}, {10, "100"}}),
      Record({{1, "Why is the sky blue?"}, {2, "Use two sentences."}, {10, "X"}}),
      Record({{1, "Fish can fly."}, {5, "+"}, {6, "-"}, {10, "F"}}),
  };
}

}  // namespace kwz::test
