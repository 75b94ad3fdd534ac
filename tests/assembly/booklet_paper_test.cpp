/*
 * Checks the blocks a printed booklet is made of: directions, part headings, questions and the
 * empty paper with its heading. Records are built in memory and passed straight to the block
 * functions, so no bank file or test folder is needed. The blocks are compared by title, lines,
 * labelled choices and lines left for writing. Record text is held in code page 437 and must come
 * out as UTF-8.
 */
#include "assembly/booklet_paper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

using test::Record;

// Joins label and text with a bar so that one comparison covers both. A true/false question has a
// single choice with an empty label, which therefore begins with the bar.
std::vector<std::string> Labels(const PaperBlock& block) {
  std::vector<std::string> labels;
  for (const PaperChoice& choice : block.choices) labels.push_back(choice.label + "|" + choice.text);
  return labels;
}

TEST(BookletPaper, TheDirectionsAndPartHeadersSayWhatTheTextFileSays) {
  const PaperBlock directions = DirectionsPaperBlock(57);
  EXPECT_EQ(directions.title, "Directions (GENERAL):");
  const std::vector<std::string> directionLines = {"Use pencil! Do not write in this test booklet.",
                                                   "There are 57 points possible on this test. GOOD LUCK!"};
  EXPECT_EQ(directions.lines, directionLines);

  const PaperBlock part = PartPaperBlock(3, QuestionType::FillInTheBlank, 20);
  EXPECT_EQ(part.kind, PaperBlockKind::PartHeading);
  EXPECT_EQ(part.title, "PART 3 FILL IN THE BLANK");
  const std::vector<std::string> partLines = {"Write the word or phrase that best completes the sentence in",
                                              "the blank provided on the answer sheet. (20 PTS.)"};
  // The text is already broken into lines, and the points stand at the end of the last one. A part
  // worth 0 points still says so, as the next check shows.
  EXPECT_EQ(part.lines, partLines);
  EXPECT_EQ(PartPaperBlock(1, QuestionType::TrueFalse, 0).lines.back(),
            "on the answer sheet with a solid, round circle. (0 PTS.)");
}

struct QuestionCase {
  const char* what;
  QuestionRecord record;
  std::string question;
  std::vector<std::string> choices;
  // Blank lines left under the question for a written answer; 0 where the student marks a letter.
  int roomLines;
};

TEST(BookletPaper, QuestionBlocks) {
  const std::vector<QuestionCase> cases = {
      {"true/false", Record({{1, "The earth is round."}, {5, "+"}, {6, "-"}, {10, "T"}}), "The earth is round.",
       {"|<T>rue  or  <F>alse"}, 0},
      {"lines run on, stopping at the first that begins with a blank",
       Record({{1, "The sun rises in the"}, {2, "east and sets  in"}, {3, " the west"}, {4, "never"}, {10, "A"}, {5, "yes"}}),
       "The sun rises in the east and sets  in", {"A.|yes"}, 0},
      {"choices keep their own letters; True and False shown as words",
       Record({{1, "Pick"}, {5, "first"}, {6, " hidden"}, {7, "+x"}, {9, "-y"}, {10, "C"}}), "Pick",
       {"A.|first", "C.|True", "E.|False"}, 0},
      {"fill-in gets room to write", Record({{1, "Water boils at ___ C."}, {10, "100"}}), "Water boils at ___ C.", {}, 2},
      {"short answer with choices keeps them and the room",
       Record({{1, "Describe."}, {5, "a hint"}, {10, "x"}}), "Describe.", {"A.|a hint"}, 2},
  };
  for (const QuestionCase& c : cases) {
    const PaperBlock block = QuestionPaperBlock(12, c.record);
    EXPECT_EQ(block.kind, PaperBlockKind::Question) << c.what;
    EXPECT_EQ(block.title, "12.") << c.what;
    EXPECT_EQ(block.lines, std::vector<std::string>{c.question}) << c.what;
    EXPECT_EQ(Labels(block), c.choices) << c.what;
    EXPECT_EQ(block.roomLines, c.roomLines) << c.what;
  }
}

TEST(BookletPaper, EveryCodePage437CharacterBecomesItsUnicodeCharacter) {
  // The text is converted first because a record stores one byte for a character; UTF-8 put in
  // directly would be read as other characters.
  const QuestionRecord record = Record({{1, Utf8ToCp437("España, ½ and ü")}, {5, Utf8ToCp437("╔═╗ box")}, {10, "A"}});
  const PaperBlock block = QuestionPaperBlock(1, record);
  EXPECT_EQ(block.lines.front(), "España, ½ and ü");
  EXPECT_EQ(block.choices.front().text, "╔═╗ box");
  // The heading loses its blanks at both ends as well as being converted.
  const PaperDocument paper = EmptyPaper(Utf8ToCp437("  Geografía 7B   "), "3");
  EXPECT_EQ(paper.heading, "Geografía 7B");
  EXPECT_EQ(paper.booklet, "Booklet 3");
  EXPECT_EQ(EmptyPaper("Quiz", "").booklet, "");
}

}  // namespace
}  // namespace kwz
