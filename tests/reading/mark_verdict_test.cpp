// Judging a bubble from how much of it is inked and shaded beyond an empty
// one: a fill is filled, anything less says what it is, nothing is guessed.
#include "reading/mark_verdict.h"

#include <gtest/gtest.h>

namespace kwz {
namespace {

struct BubbleCase {
  const char* what;
  MarkMeasure bubble;
  MarkVerdict expected;
};

// The page's empty bubbles: the printed letter inks a little and shades more.
constexpr MarkMeasure kEmpty{0.02, 0.12, 0.0};

TEST(MarkVerdict, JudgesABubbleAgainstThePagesEmptyOnes) {
  const BubbleCase cases[] = {
      {"as the empty ones", {0.02, 0.12, 0.0}, {MarkState::Empty, ""}},
      {"a speck", {0.05, 0.18, 0.0}, {MarkState::Empty, ""}},
      {"filled", {0.97, 0.99, 0.93}, {MarkState::Filled, ""}},
      {"filled to just enough", {0.73, 0.9, 0.48}, {MarkState::Filled, ""}},
      {"most inked, a quarter left out", {0.8, 0.85, 0.1}, {MarkState::Doubtful, "half filled"}},
      {"half filled", {0.52, 0.55, 0.02}, {MarkState::Doubtful, "half filled"}},
      {"crossed", {0.40, 0.48, 0.35}, {MarkState::Doubtful, "crossed or partly filled"}},
      {"shaded all over, too light for ink", {0.1, 0.95, 0.05}, {MarkState::Doubtful, "faint"}},
      {"shaded half over, light", {0.05, 0.65, 0.0}, {MarkState::Doubtful, "faint"}},
      {"an erased mark", {0.03, 0.35, 0.0}, {MarkState::Doubtful, "smudge"}},
  };
  for (const BubbleCase& c : cases) EXPECT_EQ(JudgeBubble(c.bubble, kEmpty), c.expected) << c.what;
}

TEST(MarkVerdict, ALetterPrintedDarkerOnThisPageIsNoMark) {
  // The empty bubbles of a dark print ink a fifth of their inside.
  const MarkMeasure darkPrint{0.2, 0.3, 0.05};
  EXPECT_EQ(JudgeBubble({0.24, 0.33, 0.06}, darkPrint).state, MarkState::Empty);
  EXPECT_EQ(JudgeBubble({0.24, 0.33, 0.06}, kEmpty).state, MarkState::Doubtful);
}

TEST(MarkVerdict, JudgesATickBoxByItsStrokes) {
  const BubbleCase cases[] = {
      {"empty", {0.0, 0.0, 0.0}, {MarkState::Empty, ""}},
      {"a tick", {0.18, 0.25, 0.0}, {MarkState::Filled, ""}},
      {"a faint tick", {0.01, 0.12, 0.0}, {MarkState::Doubtful, "faint tick"}},
      {"a dot", {0.02, 0.03, 0.0}, {MarkState::Doubtful, "smudge"}},
  };
  for (const BubbleCase& c : cases) EXPECT_EQ(JudgeTickBox(c.bubble), c.expected) << c.what;
}

}  // namespace
}  // namespace kwz
