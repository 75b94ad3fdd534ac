/*
 * Checks the reordering of the choices inside one question: the answer letter must move with the
 * choice it names, while closing choices such as "All of the above" and empty places keep their
 * position. The tests run ShuffledChoices over many seeds and look at what holds for each of them,
 * comparing choice texts through two small readers. Where the answer names no filled choice, the
 * record must come back byte for byte.
 */
#include "assembly/choice_shuffle.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assembly/assembly_fixture.h"

namespace kwz {
namespace {

using test::Record;

// Index 0 is choice A and 4 is choice E. The padding is cut off; for a blank field the search
// gives npos, and adding 1 makes it 0, so the result is empty.
std::string Choice(const QuestionRecord& r, int index) {
  const std::string field = r.Field(FIELD_CHOICE_A + index);
  return field.substr(0, field.find_last_not_of(' ') + 1);
}

// The text of the choice the answer letter names.
std::string AnswerText(const QuestionRecord& r) {
  const char letter = r.FieldView(FIELD_ANSWER).front();
  // Lower-case letters have the higher codes, so both 'c' and 'C' come out as index 2.
  return Choice(r, (letter >= 'a' ? letter - 'a' : letter - 'A'));
}

TEST(ChoiceShuffle, AChoiceThatSpeaksOfTheOthersStaysLast) {
  for (const char* last : {"All of the above", "all of these", "None of these", "none", "NONE OF THE ABOVE",
                           "Both", "both A and B", "Neither", "A and B", "a & c", "B or C", "A, B and C",
                           "Any of the above", "only the above", "  all the answers  "})
    EXPECT_TRUE(StaysLast(last)) << last;
  // These begin like the words above but run on ("Nonesuch", "Bothnia"), or open with a choice
  // letter that is not joined to a second one ("A bird").
  for (const char* plain : {"Paris", "Alloy", "Nonesuch island", "Bothnia", "A bird", "B12", "a answer",
                            "Anything", "abovementioned"})
    EXPECT_FALSE(StaysLast(plain)) << plain;
}

TEST(ChoiceShuffle, TheKeyFollowsItsChoiceAndEveryOrderComes) {
  const QuestionRecord r =
      Record({{1, "Capital?"}, {5, "Paris"}, {6, "Rome"}, {7, "Madrid"}, {8, "Berlin"}, {10, "C"}});
  std::set<std::string> orders;
  std::set<char> letters;
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    RandomFractions random(seed);
    const QuestionRecord s = ShuffledChoices(r, random);
    EXPECT_EQ(AnswerText(s), "Madrid") << seed;
    // A multiset, so that a choice written twice in place of another is noticed.
    std::multiset<std::string> choices;
    for (int i = 0; i < 4; ++i) choices.insert(Choice(s, i));
    EXPECT_EQ(choices, (std::multiset<std::string>{"Berlin", "Madrid", "Paris", "Rome"}));
    EXPECT_TRUE(s.FieldBlank(FIELD_CHOICE_A + 4));
    EXPECT_EQ(s.Field(1), r.Field(1));
    orders.insert(Choice(s, 0) + Choice(s, 1) + Choice(s, 2) + Choice(s, 3));
    letters.insert(s.FieldView(FIELD_ANSWER).front());
  }
  // Four different choices have 4 x 3 x 2 x 1 = 24 orders, and the 200 seeds must reach them all.
  EXPECT_EQ(orders.size(), 24u) << "every order of four choices is drawn";
  EXPECT_EQ(letters, (std::set<char>{'A', 'B', 'C', 'D'}));
}

TEST(ChoiceShuffle, ALastChoiceOfTheOthersAndEmptyPlacesStayWhereTheyAre) {
  const QuestionRecord r = Record({{1, "Which?"}, {5, "red"}, {7, "green"}, {8, "blue"}, {9, "All of the above"}, {10, "e"}});
  const QuestionRecord keyed = Record({{1, "Which?"}, {5, "red"}, {7, "green"}, {8, "blue"}, {9, "None of these"}, {10, "b"}});
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    RandomFractions random(seed);
    const QuestionRecord s = ShuffledChoices(r, random);
    EXPECT_EQ(Choice(s, 4), "All of the above");
    EXPECT_EQ(s.Field(FIELD_ANSWER), r.Field(FIELD_ANSWER)) << "the answer stays e";
    EXPECT_TRUE(s.FieldBlank(FIELD_CHOICE_A + 1)) << "choice B stays empty";
    // The same seed that moved the choices above must leave this record untouched, because its
    // answer b names the empty choice B.
    RandomFractions again(seed);
    const QuestionRecord k = ShuffledChoices(keyed, again);
    EXPECT_EQ(k.Bytes(), keyed.Bytes()) << "an answer on an empty choice cannot be followed";
  }
  RandomFractions random(7);
  const QuestionRecord lower = ShuffledChoices(
      Record({{1, "Q"}, {5, "one"}, {6, "two"}, {7, "three"}, {10, "a"}}), random);
  EXPECT_EQ(AnswerText(lower), "one");
  const char letter = lower.FieldView(FIELD_ANSWER).front();
  EXPECT_TRUE(letter >= 'a' && letter <= 'c') << "the answer keeps its case";
}

TEST(ChoiceShuffle, AnAnswerThatIsNoOneLetterLeavesTheQuestionAsItIs) {
  for (const char* answer : {"AB", "X", "7", "", "A B"}) {
    const QuestionRecord r = Record({{1, "Q"}, {5, "one"}, {6, "two"}, {7, "three"}, {10, answer}});
    RandomFractions random(3);
    const QuestionRecord s = ShuffledChoices(r, random);
    // A blank second character makes "A B" a plain A, so this question may be shuffled and its key
    // must still lead to "one". The other answers name no single filled choice.
    if (std::string(answer) == "A B") {
      EXPECT_EQ(AnswerText(s), "one") << "keyed A, as the key reads it";
    } else {
      EXPECT_EQ(s.Bytes(), r.Bytes()) << answer;
    }
  }
}

}  // namespace
}  // namespace kwz
