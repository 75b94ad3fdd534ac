#pragma once
// A bank with every case that is easy to get wrong on the way to another
// program's format and back.
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "platform/base/cp437.h"

namespace kwz::test {

// 70 characters of text, the last of them not a blank.
inline std::string FullLine(const std::string& start) {
  std::string line = start;
  while (line.size() < 70) line += line.size() % 7 == 6 ? ' ' : static_cast<char>('a' + line.size() % 26);
  line.back() = 'z';
  return line;
}

// Records that CSV and GIFT both bring back byte for byte.
inline std::vector<QuestionRecord> AwkwardBank() {
  return {
      Record({{1, FullLine("Every line of this question is full:")},
              {2, FullLine("second")},
              {3, FullLine("third")},
              {4, FullLine("fourth")},
              {5, "+"},
              {6, "-"},
              {10, "T"}}),
      Record({{1, "Which of \"these\", {braces} and commas, is right?"},
              {5, "a ~ b = c"},
              {6, "#1: {x}"},
              {7, "C:\\WP\\"},
              {8, "say \"yes\", then \"no\""},
              {9, "none of them"},
              {10, "E"}}),
      Record({{1, "The sun rises in the"}, {3, "(line 2 above is empty)"}, {10, "PHOTOSYNTHES"}}),
      Record({{1, Utf8ToCp437("Ça coûte 5 £, Größe ½ = nein: Größe ¼")}, {5, Utf8ToCp437("café")},
              {6, Utf8ToCp437("naïve ñ")}, {10, "A"}}),
      Record({{1, "Explain why, in two sentences."}, {2, "  An indented second line."}, {10, "X"}}),
      Record({{1, "Fish can fly."}, {5, "+"}, {6, "-"}, {10, "F"}}),
      Record({{1, "Water boils at ___ degrees C."}, {10, "100"}}),
  };
}

}  // namespace kwz::test
