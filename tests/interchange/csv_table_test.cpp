#include "interchange/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kwz {
namespace {

std::vector<std::vector<std::string>> Texts(const std::vector<CsvRow>& rows) {
  std::vector<std::vector<std::string>> out;
  for (const CsvRow& row : rows) {
    std::vector<std::string> fields;
    for (const CsvField& f : row.fields) fields.push_back(f.text);
    out.push_back(fields);
  }
  return out;
}

using Table = std::vector<std::vector<std::string>>;

struct ReadCase {
  const char* name;
  std::string text;
  Table rows;
};

TEST(CsvTable, ReadsWhatRfc4180Allows) {
  const ReadCase cases[] = {
      {"plain fields, CR LF", "a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
      {"LF alone, no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"empty fields", ",,\r\n", {{"", "", ""}}},
      {"quoted comma and quote", "\"x, y\",\"say \"\"hi\"\"\"\r\n", {{"x, y", "say \"hi\""}}},
      {"line break inside quotes", "\"one\r\ntwo\",b\n", {{"one\r\ntwo", "b"}}},
      {"byte-order mark", "\xEF\xBB\xBFnumber,type\r\n", {{"number", "type"}}},
      {"blanks are kept", "  lead,trail  \r\n", {{"  lead", "trail  "}}},
      {"an empty quoted field", "\"\",x\r\n", {{"", "x"}}},
      {"an empty line between rows", "a\r\n\r\nb\r\n", {{"a"}, {}, {"b"}}},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(Texts(ReadCsv(c.text)), c.rows) << c.name;
}

TEST(CsvTable, AnEmptyLineIsNoRowOfOneEmptyField) {
  const std::vector<CsvRow> rows = ReadCsv("a\r\n\r\n\"\"\r\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].emptyLine);
  EXPECT_FALSE(rows[2].emptyLine);
  EXPECT_EQ(rows[2].fields.size(), 1u);
}

TEST(CsvTable, EveryByteKnowsItsLineAndColumn) {
  // Columns count characters: the two-byte letter takes one column.
  const std::vector<CsvRow> rows = ReadCsv("h\r\n\xC3\xA9t\xC3\xA9,\"a\nbc\"\r\nlast");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].line, 2);
  const CsvField& word = rows[1].fields[0];
  EXPECT_EQ(word.PlaceOf(2).line, 2);
  EXPECT_EQ(word.PlaceOf(2).column, 2);  // the "t"
  EXPECT_EQ(word.PlaceOf(3).column, 3);  // the second letter
  const CsvField& quoted = rows[1].fields[1];
  EXPECT_EQ(quoted.place.column, 5);
  EXPECT_EQ(quoted.PlaceOf(2).line, 3);  // "b", after the line break inside the quotes
  EXPECT_EQ(quoted.PlaceOf(2).column, 1);
  EXPECT_EQ(rows[2].line, 4);
}

struct RefusedCase {
  const char* name;
  std::string text;
  long line;
  long column;
  std::string reasonPart;
};

TEST(CsvTable, RefusesBrokenQuotesAtTheirPlace) {
  const RefusedCase cases[] = {
      {"quote never closed", "a,b\r\nc,\"open\r\nmore\r\n", 2, 3, "never closed"},
      {"text after the closing quote", "\"ab\"c,d\r\n", 1, 5, "after the closing quote"},
      {"quote inside a plain field", "ab\"c\"\r\n", 1, 3, "does not start with a quote"},
  };
  for (const RefusedCase& c : cases) {
    try {
      ReadCsv(c.text);
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const ImportRefused& refused) {
      ASSERT_EQ(refused.refusals.size(), 1u) << c.name;
      EXPECT_EQ(refused.refusals[0].place.line, c.line) << c.name;
      EXPECT_EQ(refused.refusals[0].place.column, c.column) << c.name;
      EXPECT_NE(refused.refusals[0].reason.find(c.reasonPart), std::string::npos) << c.name << ": " << refused.refusals[0].reason;
    }
  }
}

TEST(CsvTable, WritesQuotesOnlyWhereNeededAndReadsItBack) {
  EXPECT_EQ(CsvRowText({"a", "", "b c"}), "a,,b c\r\n");
  EXPECT_EQ(CsvRowText({"x,y", "say \"hi\"", " lead", "trail "}), "\"x,y\",\"say \"\"hi\"\"\",\" lead\",\"trail \"\r\n");
  const std::vector<std::string> awkward = {"", ",", "\"", "\"\"", "a\r\nb", " ", "{x}", "\xE2\x96\x91"};
  EXPECT_EQ(Texts(ReadCsv(CsvRowText(awkward) + CsvRowText(awkward))), (Table{awkward, awkward}));
}

}  // namespace
}  // namespace kwz
