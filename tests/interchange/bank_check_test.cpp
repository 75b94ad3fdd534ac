/*
 * Feeds small banks to CheckBank and looks at the findings it returns, each with a record number
 * counted from 1 and a sentence saying what is wrong. Records are built from pairs of field number
 * and text: 1 and up for the question lines, 5 to 9 for choices A to E, 10 for the answer. No
 * record states its question type, so the complaints expected here follow from the choices and the
 * answer alone.
 */
#include "interchange/bank_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"

namespace kwz {
namespace {

using test::Record;

// The text is looked for inside the first finding, so where a record gives several findings, the
// expected one must come first.
struct CheckCase {
  const char* name;
  QuestionRecord record;
  std::string findingPart;  // empty: nothing to find
};

// The same answer can be right or wrong depending on the choices: "F" is good beside "+" and "-",
// but not beside "a" and "b", where a letter from A to E is wanted. A letter in that range must
// also name a filled choice, so "D" fails when just A and B have text.
TEST(BankCheck, FindsWhatWillNotPrintOrGradeAsMeant) {
  const CheckCase cases[] = {
      {"true/false answer Y", Record({{1, "Q"}, {5, "+"}, {6, "-"}, {10, "Y"}}), "true/false answer \"Y\" is not T or F"},
      {"true/false answer y", Record({{1, "Q"}, {5, "+"}, {6, "-"}, {10, "y"}}), "is not T or F"},
      {"true/false answer TRUE", Record({{1, "Q"}, {5, "+"}, {6, "-"}, {10, "TRUE"}}), "is not T or F"},
      {"true/false choice B without -", Record({{1, "Q"}, {5, "+"}, {6, "no"}, {10, "T"}}), "choice B \"no\""},
      {"multiple choice answer AB", Record({{1, "Q"}, {5, "a"}, {6, "b"}, {10, "AB"}}), "not one letter A to E"},
      {"multiple choice answer f", Record({{1, "Q"}, {5, "a"}, {6, "b"}, {10, "f"}}), "not one letter A to E"},
      {"multiple choice answer F", Record({{1, "Q"}, {5, "a"}, {6, "b"}, {10, "F"}}), "not one letter A to E"},
      {"answer on an empty choice", Record({{1, "Q"}, {5, "a"}, {6, "b"}, {10, "D"}}), "choice D is empty"},
      {"small answer on an empty choice", Record({{1, "Q"}, {5, "a"}, {6, "b"}, {10, "d"}}), "choice D is empty"},
      {"choice A with -", Record({{1, "Q"}, {5, "-"}, {6, "+"}, {10, "A"}}), "meant as true/false?"},
      {"fill-in answer of one character", Record({{1, "Q"}, {10, "7"}}), "one character"},
      {"fill-in without an answer", Record({{1, "Q"}}), "without an answer"},
      {"answer without question text", Record({{10, "paris"}}), "no question text"},
      {"empty record", QuestionRecord(), "empty record"},
      {"good true/false", Record({{1, "Q"}, {5, "+"}, {6, "-"}, {10, "F"}}), ""},
      // The key and grading read small letters as capitals.
      {"true/false answer t", Record({{1, "Q"}, {5, "+"}, {6, "-"}, {10, "t"}}), ""},
      {"true/false answer f", Record({{1, "Q"}, {5, "+"}, {6, "-"}, {10, "f"}}), ""},
      {"multiple choice answer b", Record({{1, "Q"}, {5, "a"}, {6, "b"}, {10, "b"}}), ""},
      {"good multiple choice", Record({{1, "Q"}, {5, "a"}, {6, "b"}, {9, "e"}, {10, "E"}}), ""},
      {"good fill-in", Record({{1, "Q"}, {10, "42"}}), ""},
      {"good short answer", Record({{1, "Q"}, {10, "x"}}), ""},
  };
  for (const CheckCase& c : cases) {
    // Each record is checked as a bank of its own. That makes its number 1, and it keeps the
    // question text "Q", which most cases share, from being reported as a repeat.
    const std::vector<CheckFinding> found = CheckBank({c.record});
    if (c.findingPart.empty()) {
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(found.empty()) << c.name << ": " << found.front().what;
      continue;
    }
    ASSERT_FALSE(found.empty()) << c.name;
    EXPECT_EQ(found.front().record, 1) << c.name;
    EXPECT_NE(found.front().what.find(c.findingPart), std::string::npos) << c.name << ": " << found.front().what;
  }
}

// All question lines are compared, but not choices or answer: record 3 repeats record 1 despite
// its new choices, while record 4 differs by its second line. Record 5 is traced back to record 1,
// not to the nearer record 3.
TEST(BankCheck, SameQuestionTextIsNamedOnTheLaterRecordWithTheFirst) {
  const QuestionRecord a = Record({{1, "Capital of France?"}, {10, "Paris"}});
  const QuestionRecord b = Record({{1, "Capital of Spain?"}, {10, "Madrid"}});
  const QuestionRecord againA = Record({{1, "Capital of France?"}, {5, "Paris"}, {6, "Lyon"}, {10, "A"}});
  const QuestionRecord sameLineOneOnly = Record({{1, "Capital of France?"}, {2, "In one word."}, {10, "Paris"}});
  const std::vector<CheckFinding> found = CheckBank({a, b, againA, sameLineOneOnly, a});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].record, 3);
  EXPECT_NE(found[0].what.find("same question text as record 1"), std::string::npos) << found[0].what;
  EXPECT_EQ(found[1].record, 5);
  EXPECT_NE(found[1].what.find("record 1"), std::string::npos) << found[1].what;
}

// The second record has three faults, each with a finding: no question text, a choice B that is
// not "-", and a true/false answer that is not T or F. The first record is in order and adds none.
TEST(BankCheck, EveryFindingOfARecordHasItsOwnLine) {
  const std::vector<CheckFinding> found =
      CheckBank({Record({{1, "Good"}, {10, "Yes"}}), Record({{5, "+"}, {6, "x"}, {10, "Y"}})});
  ASSERT_EQ(found.size(), 3u);
  for (const CheckFinding& f : found) EXPECT_EQ(f.record, 2);
}

}  // namespace
}  // namespace kwz
