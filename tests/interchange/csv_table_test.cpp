/*
 * Checks how CSV text is cut into rows and fields, how a byte of a field is traced back to its
 * line and column, and how rows are written out again. ReadCsv returns every row in one go, while
 * CsvReader hands them over one by one and stays around to turn an offset in a field's text into
 * an offset in the file. TextLines then makes a line and a column of that offset. Malformed quotes
 * raise no error here: the row carries the place and the reason, and reading continues.
 */
#include "interchange/csv_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kwz {
namespace {

// Keeps only the field texts, so tables compare with one EXPECT_EQ. An empty line becomes {} and
// an empty quoted field {""}, which stay different. Positions and broken marks are lost here and
// need the rows themselves.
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
  const std::string text = "h\r\n\xC3\xA9t\xC3\xA9,\"a\nb\"\"c\"\r\nlast";
  const TextLines lines(text);
  // The reader takes part after the loop too, since OffsetOf is asked about fields of rows read
  // long before; it has to work from the field, not from where reading stopped.
  CsvReader reader(text, ',');
  std::vector<CsvRow> rows;
  // One row object serves every call, so Next must replace what the row before left in it.
  for (CsvRow row; reader.Next(row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(lines.PlaceOf(rows[1].start).line, 2);
  const CsvField& word = rows[1].fields[0];
  auto place = [&](const CsvField& field, std::size_t offset) { return lines.PlaceOf(reader.OffsetOf(field, offset)); };
  // Offset 2 is a byte offset in the field: the first letter takes bytes 0 and 1, so the "t" is
  // byte 2 but column 2.
  EXPECT_EQ(place(word, 2).line, 2);
  EXPECT_EQ(place(word, 2).column, 2);  // the "t"
  EXPECT_EQ(place(word, 3).column, 3);  // the second letter
  const CsvField& quoted = rows[1].fields[1];
  // A quoted field starts at its opening quote, not at its first character: three letters and the
  // comma fill columns 1 to 4.
  EXPECT_EQ(lines.PlaceOf(quoted.start).column, 5);
  EXPECT_EQ(quoted.text, "a\nb\"c");
  EXPECT_EQ(place(quoted, 2).line, 3);  // "b", after the line break inside the quotes
  EXPECT_EQ(place(quoted, 2).column, 1);
  EXPECT_EQ(place(quoted, 4).column, 4);  // "c", after the doubled quote
  EXPECT_EQ(lines.PlaceOf(rows[2].start).line, 4);
  // A field whose text runs past its closing quote names no place past the end.
  const std::string broken = "\"a\"b\"";
  CsvReader brokenReader(broken, ',');
  CsvRow row;
  ASSERT_TRUE(brokenReader.Next(row));
  // The loop includes k equal to the size, the offset just after the last character. The end of
  // the text itself, offset 5, is still allowed.
  for (std::size_t k = 0; k <= row.fields[0].text.size(); ++k)
    EXPECT_LE(brokenReader.OffsetOf(row.fields[0], k), broken.size()) << k;
}

TEST(CsvTable, TheSeparatorIsTheOneTheHeaderLineUses) {
  const struct {
    const char* name;
    std::string text;
    char separator;
  } cases[] = {
      {"commas", "a,b;c,d\r\n", ','},
      {"semicolons of a European spreadsheet", "line 1;A;B;answer\r\n1,5;2,5;x;y\r\n", ';'},
      {"tabs", "line 1\tA\tB,C\n", '\t'},
      {"quoted separators do not count", "\"a;b;c;d\",e,f\n", ','},
      {"after empty lines", "\r\n\nx;y\n", ';'},
      {"none at all", "single\n", ','},
      {"empty", "", ','},
  };
  // In the mixed headers the winner is the separator found more often outside quotes: "a,b;c,d"
  // has two commas against one semicolon. The commas in "1,5;2,5" are in a later row and have no
  // say, and a header without a separator falls back to the comma.
  for (const auto& c : cases) EXPECT_EQ(CsvSeparatorOf(c.text), c.separator) << c.name;
  EXPECT_EQ(Texts(ReadCsv("a;\"b;c\";d\r\n", ';')), (Table{{"a", "b;c", "d"}}));
  EXPECT_EQ(Texts(ReadCsv("a\tb c\t\n", '\t')), (Table{{"a", "b c", ""}}));
}

TEST(CsvTable, ACarriageReturnAloneEndsARowAsSpreadsheetsOfOldMacsSave) {
  EXPECT_EQ(Texts(ReadCsv("a,b\r1,2\r\r3,4")), (Table{{"a", "b"}, {"1", "2"}, {}, {"3", "4"}}));
  EXPECT_EQ(TextLines("a\rb\r\nc\nd").PlaceOf(7).line, 4);
}

TEST(CsvTable, ARowOfSeparatorsAloneIsBlankAndFieldsPastTheKeptOnesAreCounted) {
  CsvReader reader(",,  ,\r\na,b,c,,\r\na,b,,x\r\n", ',');
  CsvRow row;
  // The second argument limits how many fields are kept, not how many are counted: four are
  // counted here and two kept. Blank() has to cover the dropped ones as well.
  ASSERT_TRUE(reader.Next(row, 2));
  EXPECT_TRUE(row.Blank());
  EXPECT_EQ(row.fieldCount, 4u);
  EXPECT_EQ(row.fields.size(), 2u);
  ASSERT_TRUE(reader.Next(row, 2));
  EXPECT_FALSE(row.Blank());
  // One filled field among those dropped is enough, even with empty ones after it.
  EXPECT_FALSE(row.unkeptBlank);  // "c"
  EXPECT_EQ(row.fieldCount, 5u);
  ASSERT_TRUE(reader.Next(row, 3));
  EXPECT_FALSE(row.unkeptBlank);  // "x"
  EXPECT_FALSE(reader.Next(row));
}

struct BrokenCase {
  const char* name;
  std::string text;
  long line;
  long column;
  std::string reasonPart;
  Table rows;  // read on as if the quote were not out of place
};

TEST(CsvTable, AQuoteOutOfPlaceIsMarkedAtItsPlaceAndTheReadingGoesOn) {
  const BrokenCase cases[] = {
      {"quote never closed", "a,b\r\nc,\"open\r\nmore\r\n", 2, 3, "never closed", {{"a", "b"}, {"c", "open\r\nmore\r\n"}}},
      {"text after the closing quote", "\"ab\"c,d\r\ne,f\r\n", 1, 5, "after the closing quote", {{"abc", "d"}, {"e", "f"}}},
      {"quote inside a plain field", "ab\"c\"\r\nx\r\n", 1, 3, "does not start with a quote", {{"ab\"c\""}, {"x"}}},
  };
  // An unclosed quote is marked where it opens and takes the rest of the text, line ends included.
  // Text after a closing quote is marked at its first character, column 5 in "ab"c, and joined to
  // the field. A quote inside a plain field stays in the text.
  for (const BrokenCase& c : cases) {
    const std::vector<CsvRow> rows = ReadCsv(c.text);
    EXPECT_EQ(Texts(rows), c.rows) << c.name;
    const auto broken = std::find_if(rows.begin(), rows.end(), [](const CsvRow& r) { return r.brokenAt != std::string::npos; });
    ASSERT_NE(broken, rows.end()) << c.name;
    const TextPlace place = TextLines(c.text).PlaceOf(broken->brokenAt);
    EXPECT_EQ(place.line, c.line) << c.name;
    EXPECT_EQ(place.column, c.column) << c.name;
    EXPECT_NE(broken->brokenReason.find(c.reasonPart), std::string::npos) << c.name << ": " << broken->brokenReason;
    // The plain field with two stray quotes still gives one broken row, marked at the first of
    // them.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const CsvRow& r) { return r.brokenAt != std::string::npos; }), 1)
        << c.name;
  }
}

TEST(CsvTable, WritesQuotesOnlyWhereNeededAndReadsItBack) {
  EXPECT_EQ(CsvRowText({"a", "", "b c"}), "a,,b c\r\n");
  // Blanks at either end call for quotes, while the blank inside "b c" above does not.
  EXPECT_EQ(CsvRowText({"x,y", "say \"hi\"", " lead", "trail "}), "\"x,y\",\"say \"\"hi\"\"\",\" lead\",\"trail \"\r\n");
  const std::vector<std::string> awkward = {"", ",", "\"", "\"\"", "a\r\nb", " ", "{x}", "\xE2\x96\x91"};
  // Written twice, so that a row whose quoting leaked into the next one would show.
  EXPECT_EQ(Texts(ReadCsv(CsvRowText(awkward) + CsvRowText(awkward))), (Table{awkward, awkward}));
  EXPECT_EQ(CsvRowText({"a;b", "c,d"}, ';'), "\"a;b\";c,d\r\n");
  // A lone empty field cannot be written as a bare line end, which would read back as an empty
  // line with no fields.
  EXPECT_EQ(Texts(ReadCsv(CsvRowText({""}))), (Table{{""}}));
  EXPECT_EQ(Texts(ReadCsv(CsvRowText(awkward, '\t'), '\t')), (Table{awkward}));
}

}  // namespace
}  // namespace kwz
