// A class list comes from a school system or a gradebook in whatever column
// order, case and separator it uses; a list the sheets cannot be made from is
// refused at its line, before anything is printed.
#include <gtest/gtest.h>

#include <string>

#include "answer_sheets/class_list.h"
#include "platform/base/failure.h"

namespace kwz {
namespace {

TEST(ClassList, TakesTheIdAndNameColumnsWhereverTheyAreAndKeepsTheOthers) {
  // The quoted comma stays inside Ann's name, the blanks around "Bo Ek" are trimmed, and neither
  // the empty row nor the row of bare commas becomes a student.
  const ClassList list = ParseClassList(
      "Email,Name,ID,Section\r\n"
      "ann@school.org,\"Smith, Ann\",1001,A\r\n"
      "\r\n"
      ",,,\r\n"
      "bo@school.org, Bo Ek ,1002,B\r\n",
      "class.csv");
  EXPECT_EQ(list.otherColumns, (std::vector<std::string>{"Email", "Section"}));
  ASSERT_EQ(list.students.size(), 2u);
  EXPECT_EQ(list.students[0].id, "1001");
  EXPECT_EQ(list.students[0].name, "Smith, Ann");
  EXPECT_EQ(list.students[0].others, (std::vector<std::string>{"ann@school.org", "A"}));
  EXPECT_EQ(list.students[1].name, "Bo Ek");
  EXPECT_EQ(list.students[1].others, (std::vector<std::string>{"bo@school.org", "B"}));
}

TEST(ClassList, ReadsTheSemicolonsOfADecimalCommaLocale) {
  // The separator is taken from the text itself, and the headings match in lower case as well as
  // in the capitals used above.
  const ClassList list = ParseClassList("id;name\n7;Zoë Ærø\n", "class.csv");
  ASSERT_EQ(list.students.size(), 1u);
  EXPECT_EQ(list.students[0].id, "7");
  EXPECT_EQ(list.students[0].name, "Zoë Ærø");
  EXPECT_TRUE(list.otherColumns.empty());
}

TEST(ClassList, RefusesAListTheSheetsCannotBeMadeFrom) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "class.csv:1: the class list is empty"},
      {"\n\n", "class.csv:1: the class list is empty"},
      {"name,email\nAnn,a@b\n", "class.csv:1: the header has no column named id"},
      {"\nid,email\n1,a@b\n", "class.csv:2: the header has no column named name"},
      {"id,name\n1,Ann\n,Bo\n", "class.csv:3: the student \"Bo\" has no id"},
      {"id,name\n1|2,Ann\n", "class.csv:2: the id \"1|2\" holds \"|\""},
      {"id,name\n123456789012345678901234567890123,Ann\n", "is longer than 32 characters"},
      {"id,name\n1,Ann\n2,Bo\n1,Cy\n", "class.csv:4: the id \"1\" is given twice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseClassList(c.text, "class.csv");
      // Reached only if the parser returns, so a list that is wrongly accepted fails here and the
      // catch below is passed over.
      ADD_FAILURE() << "not refused";
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, FAIL_ILLEGAL_VALUE);
      // A search rather than an equality, since the expected texts are parts of the reason; the
      // one for the long id leaves out file and line.
      EXPECT_NE(f.reason.find(c.reason), std::string::npos) << f.reason;
    }
  }
}

TEST(ClassList, GivesTheGridAsManyDigitsAsTheLongestIdOrSix) {
  EXPECT_EQ(IdDigitsFor(nullptr), 6);
  const ClassList two{{}, {{"12", "A", {}}}};
  // Six is a minimum as well as the default: an id of two digits does not narrow the grid, while
  // one of eight widens it.
  EXPECT_EQ(IdDigitsFor(&two), 6);
  const ClassList eight{{}, {{"12", "A", {}}, {"20231234", "B", {}}}};
  EXPECT_EQ(IdDigitsFor(&eight), 8);
}

}  // namespace
}  // namespace kwz
