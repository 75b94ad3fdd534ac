#pragma once
// What the test assembly leaves for the printing of the sheets.
#include <array>
#include <string>

namespace kwz {

constexpr int kMaxQuestions = 300;

enum class QuestionType { TrueFalse = 0, MultipleChoice = 1, FillInTheBlank = 2, ShortAnswer = 3 };
constexpr int kQuestionTypes = 4;

// Values of the set-up dialogue.
struct TestSetup {
  std::string outputName;
  std::string wordProcessorPath;
  std::string testHeading;
  int requestedCount = 0;
  std::string bookletNumber;  // 0 to 2 digits
};

// Classification of the chosen records and the points per type.
struct Tallies {
  std::array<std::array<int, kMaxQuestions + 1>, kQuestionTypes> typeList{};  // positions 1..300
  std::array<int, kQuestionTypes> count{};
  std::array<int, kQuestionTypes> pointsEach{};
  long totalPoints = 0;  // wider than 16 bits: totals never wrap around
};

// The recorded answer of each question of the test, by question number.
struct AnswerList {
  std::array<std::string, kMaxQuestions + 1> answerKey{};  // entries 1..300
  int questionCount = 0;
};

}  // namespace kwz
