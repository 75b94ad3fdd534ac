// The teacher's decisions after a key mistake and the corrections of doubtful
// marks: read as typed, applied to every booklet of the record, refused when
// they name what the test does not hold.
#include <gtest/gtest.h>

#include <string>

#include "answer_sheets/sheet_booklets.h"
#include "marking/answer_decisions.h"
#include "marking/corrections_file.h"
#include "platform/base/failure.h"

namespace kwz {
namespace {

using test::SmallBooklet;
using Kind = AnswerDecision::Kind;

// The form after the equals sign decides the kind: one letter is a new key, letters with commas
// are all accepted, and a star gives everyone the points. Small letters are read as capitals.
TEST(AnswerDecision, ReadsANewKeySeveralLettersOrPointsToEveryone) {
  const auto key = ParseAnswerDecision("12=c");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->record, 12);
  EXPECT_EQ(key->kind, Kind::NewKey);
  EXPECT_EQ(key->letters, (std::set<std::string>{"C"}));
  const auto both = ParseAnswerDecision("7=B,C");
  ASSERT_TRUE(both);
  EXPECT_EQ(both->kind, Kind::TheseLetters);
  EXPECT_EQ(both->letters, (std::set<std::string>{"B", "C"}));
  const auto all = ParseAnswerDecision("300=*");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->kind, Kind::Everyone);
  // Each text breaks one rule, for example a missing part, two letters without a comma, a trailing
  // comma, record 0 or a record number of five digits.
  for (const char* bad : {"", "12", "=C", "12=", "12=CD", "12=B,", "x=C", "0=C", "12=1", "12=**", "-1=C", "12345=C"})
    EXPECT_FALSE(ParseAnswerDecision(bad)) << bad;
}

TEST(AnswerDecision, MendsTheKeyInEveryBookletOfTheRecord) {
  std::vector<Booklet> booklets = {SmallBooklet("BIO", "1"), SmallBooklet("BIO", "2")};
  // Only the record numbers change places, so in booklet 2 record 103 is at index 3 and 104 at
  // index 2. A decision applied by position would mend the wrong question there.
  std::swap(booklets[1].questions[2].bankRecord, booklets[1].questions[3].bankRecord);  // shuffled questions
  MarkingDecisions decisions;
  decisions.everyoneRight.insert(103);
  std::vector<std::string> changed;
  ApplyAnswerDecision(*ParseAnswerDecision("103=A"), booklets, decisions, changed);
  EXPECT_EQ(booklets[0].questions[2].key, "A");
  EXPECT_EQ(booklets[1].questions[3].key, "A");
  EXPECT_EQ(booklets[1].questions[2].key, "B");  // record 104 is untouched
  // Holds the numbers of the booklets whose key was changed, in the order of the booklets.
  EXPECT_EQ(changed, (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(decisions.everyoneRight.empty());  // the new key stands in place of the earlier decision

  ApplyAnswerDecision(*ParseAnswerDecision("101=T,F"), booklets, decisions, changed);
  EXPECT_EQ(decisions.rightLetters[101], (std::set<std::string>{"F", "T"}));
  // The star takes the place of the letters accepted just before, so a record never stands under
  // both decisions.
  ApplyAnswerDecision(*ParseAnswerDecision("101=*"), booklets, decisions, changed);
  EXPECT_FALSE(decisions.rightLetters.count(101));
  EXPECT_TRUE(decisions.everyoneRight.count(101));
  // Accepting several letters or everyone leaves the key in the booklet as it was.
  EXPECT_EQ(booklets[0].questions[0].key, "T");
}

TEST(AnswerDecision, RefusesWhatTheTestDoesNotHold) {
  const struct {
    const char* decision;
    const char* reason;
  } cases[] = {
      {"999=A", "record 999 is in no booklet of the test"},
      {"103=E", "record 103 (question 3 of booklet 1) has no choice E"},
      {"106=R", "record 106 is no true/false or multiple-choice question"},
      {"101=C", "has no choice C"},
  };
  for (const auto& c : cases) {
    // Fresh objects for each case, so nothing from an earlier one can hide a change.
    std::vector<Booklet> booklets = {SmallBooklet("BIO", "1")};
    MarkingDecisions decisions;
    std::vector<std::string> changed;
    try {
      ApplyAnswerDecision(*ParseAnswerDecision(c.decision), booklets, decisions, changed);
      ADD_FAILURE() << c.decision << " not refused";
    } catch (const Failure& f) {
      EXPECT_NE(f.reason.find(c.reason), std::string::npos) << f.reason;
    }
    // A refused decision must not have reported any booklet as changed.
    EXPECT_TRUE(changed.empty());
  }
  // Shuffled choices make a letter mean another choice in each booklet.
  std::vector<Booklet> shuffled = {SmallBooklet("BIO", "1")};
  shuffled[0].choicesShuffled = true;
  MarkingDecisions decisions;
  std::vector<std::string> changed;
  // The same decision is accepted in the test of the mended key, so the refusal here comes from
  // the shuffled choices alone. A star names no letter and is still accepted.
  EXPECT_THROW(ApplyAnswerDecision(*ParseAnswerDecision("103=A"), shuffled, decisions, changed), Failure);
  ApplyAnswerDecision(*ParseAnswerDecision("103=*"), shuffled, decisions, changed);
  EXPECT_TRUE(decisions.everyoneRight.count(103));
}

TEST(Corrections, ReadsEachStudentsQuestionAndAnswerWithOrWithoutAHeader) {
  // Covers blanks around the number, an empty answer, which is kept as an empty text, and an empty
  // line, which is skipped.
  const auto withHeader = ParseCorrections("id,question,answer\r\n1001,3,B\r\n1002, 7 ,\r\n\r\n", "fix.csv");
  EXPECT_EQ(withHeader, (std::map<std::pair<std::string, int>, std::string>{{{"1001", 3}, "B"}, {{"1002", 7}, ""}}));
  // Without a header the first line is already data, and semicolons separate as well as commas.
  const auto bare = ParseCorrections("1001;12;R\n", "fix.csv");
  EXPECT_EQ(bare, (std::map<std::pair<std::string, int>, std::string>{{{"1001", 12}, "R"}}));
  for (const char* bad : {"id,question,answer\n,3,B\n", "1001,three,B\n", "1001,,B\n"}) {
    try {
      ParseCorrections(bad, "fix.csv");
      ADD_FAILURE() << bad;
    } catch (const Failure& f) {
      // rfind from position 0 finds the name only at the very start, so the reason must begin with
      // the file.
      EXPECT_EQ(f.reason.rfind("fix.csv:", 0), 0u) << f.reason;
    }
  }
}

}  // namespace
}  // namespace kwz
