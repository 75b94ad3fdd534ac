/*
 * Checks the export of bank records to CSV and the import of CSV from this program and from
 * spreadsheets. QuestionsToCsv and QuestionsFromCsv are run back to back to show that records
 * return byte for byte. There are two ways in: ReadCsvQuestions returns the records that fit along
 * with refusals and warnings, while QuestionsFromCsv throws ImportRefused if a row is refused.
 * Both find their columns through the header row, and ReadCsvQuestions too throws once a text goes
 * past 300 rows.
 */
#include "interchange/csv_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/awkward_bank.h"
#include "interchange/exchange_text.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

using test::AwkwardBank;
using test::Record;

// Pads with blanks to the field's width, as a record holds its text. A longer text would be cut to
// that width.
std::string PaddedField(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

const std::string kHeader = "number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer\r\n";

TEST(CsvQuestions, OneRowARecordWithoutTrailingBlanksAndWithItsType) {
  const std::vector<QuestionRecord> records = {
      test::EveryTypeBank()[0], test::EveryTypeBank()[1], test::EveryTypeBank()[2], test::EveryTypeBank()[3],
      Record({{1, " lead, and \"quotes\""}, {5, Utf8ToCp437("é")}, {10, "A"}})};
  // The last record shows the quoting: a cell with a leading blank, a comma or quotes goes between
  // quotes, with the quotes inside doubled. Its é is one CP437 byte in the record and two UTF-8
  // bytes in the file.
  EXPECT_EQ(QuestionsToCsv(records),
            kHeader + "1,true/false,The earth is round.,,,,+,-,,,,T\r\n"
                      "2,multiple choice,2 + 2 = ?,,,,3,4,,,,B\r\n"
                      "3,fill-in,Water boils at ___ degrees C.,,,,,,,,,100\r\n"
                      "4,short answer,Why is the sky blue?,Use two sentences.,,,,,,,,X\r\n"
                      "5,multiple choice,\" lead, and \"\"quotes\"\"\",,,,\xC3\xA9,,,,,A\r\n");
}

TEST(CsvQuestions, EveryRecordComesBackByteForByte) {
  std::vector<QuestionRecord> records = AwkwardBank();
  records.push_back(QuestionRecord());  // an empty record inside the count
  // Every byte but code 0 (which shows as a blank) in the fields, the control glyphs included.
  QuestionRecord bytes;
  for (int field = 1; field <= 4; ++field) {
    std::string text;
    for (int k = 0; k < 70; ++k) text += static_cast<char>(1 + ((field - 1) * 70 + k) % 255);
    bytes.SetField(field, text);
  }
  records.push_back(bytes);
  const std::vector<QuestionRecord> back = QuestionsFromCsv(QuestionsToCsv(records));
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(back[i].Bytes(), records[i].Bytes()) << "record " << i + 1;
}

// A cell that a spreadsheet would take for a formula (=, +, -, @, a tab or a
// CR first) is written after an apostrophe, so that it shows as text and
// never runs; an apostrophe before such a beginning is read back off, so
// that every record comes back as it was. A lone + or - (a true/false
// choice) is no formula and stays as it is.
TEST(CsvQuestions, ACellThatWouldRunAsAFormulaIsWrittenAsTextAndReadBack) {
  // Exactly one apostrophe is added and one taken off, also where the field already has some
  // before a formula sign: "'=already" goes out as "''=already" and comes back with one. "'plain"
  // gets none, because no formula sign follows its apostrophe.
  const struct {
    std::string field;  // CP437, as the record holds it
    std::string cell;   // as the export writes it
  } cases[] = {
      {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
      {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
      {"+True", "'+True"},
      {"-False", "'-False"},
      {"-5 degrees", "'-5 degrees"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"+", "+"},
      {"-", "-"},
      {"'=already", "''=already"},
      {"''+twice", "'''+twice"},
      {"'plain", "'plain"},
      {"a=b", "a=b"},
      {" =1", "\" =1\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The same text goes into choices A and B, so the cell is checked twice in a row and a wrong
    // separator between the two would show.
    const QuestionRecord record = Record({{1, "Q"}, {5, c.field}, {6, c.field}, {10, "A"}});
    const std::string csv = QuestionsToCsv({record});
    const std::string row = csv.substr(kHeader.size());
    // The search string is six characters long: the question Q with the comma before it and the
    // four after it. Adding 6 therefore lands on choice A, whatever number and type stand in
    // front.
    EXPECT_EQ(row.substr(row.find(",Q,,,,") + 6), c.cell + "," + c.cell + ",,,,A\r\n");
    const std::vector<QuestionRecord> back = QuestionsFromCsv(csv);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Bytes(), record.Bytes());
  }
  // A cell written so by hand, or by a spreadsheet that keeps the apostrophe, reads alike.
  const std::vector<QuestionRecord> typed = QuestionsFromCsv(kHeader + "1,,'=1+1,,'@x,,'+1,'-,'A,,,A\r\n");
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(TrimTrailingBlanks(typed[0].Field(1)), "=1+1");
  EXPECT_EQ(TrimTrailingBlanks(typed[0].Field(3)), "@x");
  EXPECT_EQ(TrimTrailingBlanks(typed[0].Field(5)), "+1");
  EXPECT_EQ(TrimTrailingBlanks(typed[0].Field(6)), "'-");  // a lone - was never written after one
  EXPECT_EQ(TrimTrailingBlanks(typed[0].Field(7)), "'A");
}

TEST(CsvQuestions, ColumnsAreTakenByTheirNamesInAnyOrder) {
  // No number or type column, the columns shuffled, names in any case, LF line ends, a byte-order mark.
  const std::string text =
      "\xEF\xBB\xBF" "Answer,E,D,C,B,A,Line 4,line 3,line 2,LINE 1\n"
      "B,,,,Paris,Rome,,,,Capital of Italy?\n"
      "\n"
      "F,,,,-,+,,,,Fish fly.\n";
  // The empty row between the two questions makes no record. In the first row B is Paris and A is
  // Rome, and they must change places to land in fields 6 and 5.
  const std::vector<QuestionRecord> records = QuestionsFromCsv(text);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Bytes(),
            Record({{1, "Capital of Italy?"}, {5, "Rome"}, {6, "Paris"}, {10, "B"}}).Bytes());
  EXPECT_EQ(records[1].Bytes(), Record({{1, "Fish fly."}, {5, "+"}, {6, "-"}, {10, "F"}}).Bytes());
}

// The row calls itself a short answer, yet the answer 100 is what the export labels fill-in. The
// import keeps the answer and lets the label go, so a wrong label in a hand-made file does no harm
// to the record.
TEST(CsvQuestions, TheTypeColumnIsNotRead) {
  const auto records = QuestionsFromCsv(kHeader + "7,short answer,Water boils at?,,,,,,,,,100\r\n");
  ASSERT_EQ(records.size(), 1u);
  // The answer field is 12 wide: three digits and nine blanks.
  EXPECT_EQ(records[0].Field(10), "100" + std::string(9, ' '));
}

// One text that must be refused and the place its first refusal must name. Line and column count
// from 1, and the column counts characters, not bytes: in "2,,café ☃" the snowman is at column 9,
// although é takes two bytes.
struct Refused {
  const char* name;
  std::string text;
  long line;
  long column;
  // Looked for anywhere in the reason, so the rest of the wording is free to change.
  std::string reasonPart;
};

TEST(CsvQuestions, RefusesWhatTheBankCannotHoldAtItsPlace) {
  const std::string row2 = "1,,ok,,,,,,,,,100\r\n";
  const Refused cases[] = {
      {"first row not a header", "1,,Capital of France?,,,,,,,,,Paris\r\n", 1, 1, "not the header row"},
      {"no answer column", "line 1,line 2,line 3,A,B,C,D,E\r\n", 1, 1, "\"answer\" is missing"},
      {"no question column", "A;B;C;D;E;Answer\r\n", 1, 1, "\"line 1\" is missing"},
      {"question text twice", "Question,Text,Answer\r\n", 1, 10, "twice"},
      {"wrapped question too long", "Question,Answer\r\n\"" + std::string(282, 'q') + "\",x\r\n", 2, 1,
       "too long for four lines of 70"},
      {"repeated column", "line 1,line 2,line 3,line 4,A,B,C,D,E,answer,A\r\n", 1, 46, "twice"},
      {"short row", kHeader + row2 + "2,,a,b\r\n", 3, 1, "4 fields; the header has 12"},
      {"line break in a question line", kHeader + row2 + "2,,\"one\r\ntwo\",,,,,,,,,x\r\n", 3, 8,
       "line break inside line 1"},
      {"line break in a choice", kHeader + "2,,q,,,,\"a\nb\",,,,,A\r\n", 2, 11, "line break inside choice A"},
      {"no CP437 character", kHeader + row2 + "2,,caf\xC3\xA9 \xE2\x98\x83 bar,,,,,,,,,x\r\n", 3, 9,
       "U+2603"},
      {"not UTF-8", kHeader + "2,,ab\xFF,,,,,,,,,x\r\n", 2, 6, "not UTF-8"},
      {"Latin-1 letter", kHeader + row2 + "2,,caf\xE9 menu,,,,,,,,,x\r\n", 3, 7, "not UTF-8"},
      {"surrogate", kHeader + "2,,caf\xC3\xA9 \xED\xA0\x80,,,,,,,,,x\r\n", 2, 9, "not UTF-8"},
      {"over-long form", kHeader + "2,,ab\xC0\xAF,,,,,,,,,x\r\n", 2, 6, "not UTF-8"},
      {"question line too long", kHeader + "2,," + std::string(71, 'q') + ",,,,,,,,,x\r\n", 2, 4,
       "line 1 is 71 characters long; it holds 70"},
      {"answer too long", kHeader + "2,,q,,,,,,,,,ABCDEFGHIJKLM\r\n", 2, 14, "answer is 13 characters long; it holds 12"},
      {"no header", "\r\n\r\n", 1, 1, "no header"},
      {"only separators", ",,,\r\n,,\r\n", 1, 1, "no header"},
      {"too wide a header", kHeader.substr(0, kHeader.size() - 2) + std::string(300, ',') + "\r\n", 1, 1,
       "312 columns; at most 256"},
      {"quote out of place in the header", "line 1,\"A\"x,B\r\n", 1, 11, "after the closing quote"},
      {"quote never closed", kHeader + row2 + "2,,\"open,,,,,,,,,x\r\n", 3, 4, "never closed"},
      {"Windows-1252 without --encoding", kHeader + "2,,caf\xE9,,,,,,,,,x\r\n", 2, 7, "--encoding"},
  };
  for (const Refused& c : cases) {
    try {
      QuestionsFromCsv(c.text);
      // Reached only when nothing was thrown. The loop then goes on, so one run names each case
      // that was wrongly accepted.
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const ImportRefused& refused) {
      ASSERT_FALSE(refused.refusals.empty()) << c.name;
      // A text may have several problems, so only the first one in the list is compared.
      const Refusal& r = refused.refusals.front();
      EXPECT_EQ(r.place.line, c.line) << c.name << ": " << r.reason;
      EXPECT_EQ(r.place.column, c.column) << c.name << ": " << r.reason;
      EXPECT_NE(r.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << r.reason;
    }
  }
}

// Writes the little-endian mark FF FE and then each character followed by a zero byte. That is
// right for ASCII only, as other characters would need a real conversion.
std::string Utf16Le(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}

TEST(CsvQuestions, SpreadsheetsOfEveryLocaleAreReadWithoutOptions) {
  // The commas inside the question and choice A are the point: with semicolons or tabs between the
  // cells they must not split anything, and with commas between the cells they need quotes. The
  // separator has to be found from the text itself, since no option is given.
  const QuestionRecord expected = Record({{1, "2,5 + 1 = ?"}, {5, "3,5"}, {6, "3"}, {10, "A"}});
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"semicolons, CR LF", "line 1;line 2;line 3;line 4;A;B;C;D;E;answer\r\n2,5 + 1 = ?;;;;3,5;3;;;;A\r\n"},
      {"tabs, LF", "line 1\tline 2\tline 3\tline 4\tA\tB\tC\tD\tE\tanswer\n2,5 + 1 = ?\t\t\t\t3,5\t3\t\t\t\tA\n"},
      {"commas, CR alone", "line 1,line 2,line 3,line 4,A,B,C,D,E,answer\r\"2,5 + 1 = ?\",,,,\"3,5\",3,,,,A\r"},
      {"UTF-16 with its mark", Utf16Le("line 1\tline 2\tline 3\tline 4\tA\tB\tC\tD\tE\tanswer\r\n"
                                       "2,5 + 1 = ?\t\t\t\t3,5\t3\t\t\t\tA\r\n")},
      {"UTF-8 with its mark, blank rows", "\xEF\xBB\xBF" "line 1;line 2;line 3;line 4;A;B;C;D;E;answer\r\n;;;;;;;;;\r\n"
                                          "2,5 + 1 = ?;;;;3,5;3;;;;A\r\n;;;;;;;;;\r\n  ;;;;;;;;;\r\n"},
      {"blank cells past the header's columns", "line 1,line 2,line 3,line 4,A,B,C,D,E,answer\r\n"
                                                "\"2,5 + 1 = ?\",,,,\"3,5\",3,,,,A,,,\r\n"},
  };
  // Rows that hold nothing but separators and blanks make no record, so each text must give
  // exactly one. Empty cells to the right of the header's last column are accepted too.
  for (const auto& c : cases) {
    std::vector<QuestionRecord> records;
    try {
      records = QuestionsFromCsv(c.bytes);
    } catch (const ImportRefused& refused) {
      // Reports the refusal under the name of its case and goes on with the next, where an escaped
      // exception would end the whole test.
      ADD_FAILURE() << c.name << ": " << refused.refusals.front().reason;
      continue;
    }
    ASSERT_EQ(records.size(), 1u) << c.name;
    EXPECT_EQ(records[0].Bytes(), expected.Bytes()) << c.name;
  }
}

TEST(CsvQuestions, TheColumnsSpreadsheetsNameAreReadAndTheQuestionIsWrapped) {
  // A question of 101 characters, under the names a spreadsheet gives the columns.
  const std::string question = "Which of these rivers flows through more countries than any other river of "
                               "Europe from its source on?";
  ASSERT_EQ(question.size(), 101u);
  const QuestionRecord expected =
      Record({{1, "Which of these rivers flows through more countries than any other"},
              {2, "river of Europe from its source on?"},
              {5, "Rhine"}, {6, "Danube"}, {7, "Volga"}, {8, "Elbe"}, {9, "Oder"}, {10, "B"}});
  const struct {
    const char* name;
    std::string header;
  } cases[] = {
      {"letters", "Question;A;B;C;D;E;Answer"},
      {"choice A", "question;choice A;choice B;choice C;choice D;choice E;key"},
      {"option 1", "Stem;Option 1;Option 2;Option 3;Option 4;Option 5;Correct"},
      {"no blanks", "TEXT;optionA;option_B;Option-C;OPTION D;option e;Correct Answer"},
      {"the program's line 1", "line 1;A;B;C;D;E;answer"},
  };
  for (const auto& c : cases) {
    const std::string text = c.header + "\r\n" + question + ";Rhine;Danube;Volga;Elbe;Oder;B\r\n";
    const ImportedQuestions read = ReadCsvQuestions(text);
    EXPECT_TRUE(read.refusals.Empty()) << c.name << ": " << (read.refusals.Empty() ? "" : read.refusals.Listed()[0].reason);
    // No warning means that each column of the header was recognised, since an unknown one would
    // be reported as not read.
    EXPECT_TRUE(read.warnings.Empty()) << c.name;
    ASSERT_EQ(read.records.size(), 1u) << c.name;
    EXPECT_EQ(read.records[0].Bytes(), expected.Bytes()) << c.name;
  }
}

// A question of one column that a spreadsheet would run is read as any cell
// is: the apostrophe that shows it as text is not part of the question.
TEST(CsvQuestions, AOneColumnQuestionAfterAnApostropheIsReadWithoutIt) {
  // "+True" and "-False" have no apostrophe here and are taken as they stand. "'plain words" keeps
  // its own, because no formula sign comes after it.
  const ImportedQuestions read =
      ReadCsvQuestions("Question,A,B,Answer\r\n'=2+2 is four,+True,-False,T\r\n'plain words,x,y,A\r\n");
  ASSERT_TRUE(read.refusals.Empty()) << read.refusals.Listed()[0].reason;
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].Bytes(), Record({{1, "=2+2 is four"}, {5, "+True"}, {6, "-False"}, {10, "T"}}).Bytes());
  EXPECT_EQ(read.records[1].Bytes(), Record({{1, "'plain words"}, {5, "x"}, {6, "y"}, {10, "A"}}).Bytes());
}

TEST(CsvQuestions, AWrappedQuestionKeepsItsLineBreaksAndOtherColumnsAreNamed) {
  const std::string text = "Question,Option A,Option B,Option C,Option D,Correct Answer,Explanation\r\n"
                           "\"Look at the list.\nWhich one is a noun?\",Run,Happy,Table,Quickly,C,A noun names a thing.\r\n"
                           "Fill in: 2 + 2 = ___,,,,,4,\r\n";
  const ImportedQuestions read = ReadCsvQuestions(text);
  ASSERT_TRUE(read.refusals.Empty()) << read.refusals.Listed()[0].reason;
  ASSERT_EQ(read.records.size(), 2u);
  // Both sentences together would fit on one line of 70, so it is the line break in the cell that
  // puts the second into field 2. There is no column for choice E, and field 9 just stays blank.
  EXPECT_EQ(read.records[0].Bytes(),
            Record({{1, "Look at the list."}, {2, "Which one is a noun?"}, {5, "Run"}, {6, "Happy"}, {7, "Table"},
                    {8, "Quickly"}, {10, "C"}}).Bytes());
  EXPECT_EQ(read.records[1].Bytes(), Record({{1, "Fill in: 2 + 2 = ___"}, {10, "4"}}).Bytes());
  ASSERT_EQ(read.warnings.Count(), 1);
  // The warning points at the header cell: "Question," takes 9 characters, the four options 36 and
  // "Correct Answer," 15, so "Explanation" starts at column 61. It is given once for the column,
  // not for each row.
  EXPECT_EQ(read.warnings.Listed()[0].place.column, 61);
  EXPECT_NE(read.warnings.Listed()[0].reason.find("column \"Explanation\" is not read"), std::string::npos);
}

TEST(CsvQuestions, AnEncodingNamedIsReadThroughIconv) {
  // The literal is cut after \x93 because the c that follows is a hexadecimal digit and would be
  // read as part of the escape.
  const std::string bytes = kHeader + "1,,Caf\xE9 \x96 \x93" "cr\xE8me\x94,,,,,,,,,X\r\n";
  // DecodedText turns the bytes into UTF-8 before the CSV is read. The reader takes its input for
  // UTF-8 and would refuse the single byte E9.
  const std::vector<QuestionRecord> records = AllOrNothing(ReadCsvQuestions(DecodedText(bytes, "windows-1252")));
  ASSERT_EQ(records.size(), 1u);
  // The en dash and the curly quotes, which CP437 lacks, come in as their look-alikes.
  EXPECT_EQ(records[0].Field(1), PaddedField(Utf8ToCp437("Café - \"crème\""), 70));
  EXPECT_FALSE(EncodingKnown("no-such-encoding"));
  EXPECT_TRUE(EncodingKnown("windows-1252"));
}

TEST(CsvQuestions, AColumnTheBankHasNoFieldForIsLeftAsideWithAWarning) {
  const std::string text = "points,line 1,line 2,line 3,line 4,A,B,C,D,E,answer,\r\n"
                           "5,Capital of France?,,,,,,,,,Paris,\r\n"
                           "3,Capital of Spain?,,,,,,,,,Madrid,see atlas\r\n";
  const ImportedQuestions read = ReadCsvQuestions(text);
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[1].Bytes(), Record({{1, "Capital of Spain?"}, {10, "Madrid"}}).Bytes());
  ASSERT_EQ(read.warnings.Count(), 2);
  EXPECT_EQ(read.warnings.Listed()[0].place.column, 1);
  EXPECT_NE(read.warnings.Listed()[0].reason.find("column \"points\" is not read"), std::string::npos);
  EXPECT_EQ(read.warnings.Listed()[1].place.line, 3);
  EXPECT_NE(read.warnings.Listed()[1].reason.find("column 12 has no name"), std::string::npos);
  EXPECT_TRUE(read.refusals.Empty());
}

TEST(CsvQuestions, EveryProblemOfARowIsListedAndTheRowsThatFitAreKept) {
  const std::string text = kHeader + "1,,\xE2\x98\x83 snow,,,,\"a\nb\",,,,,TOO LONG ANSWER\r\n" + "2,,fine,,,,,,,,,x\r\n" +
                           "3,,short\r\n";
  const ImportedQuestions read = ReadCsvQuestions(text);
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0].Bytes(), Record({{1, "fine"}, {10, "x"}}).Bytes());
  // Rows are counted here and problems below: the first row has three problems and the short row
  // one, which makes two rows left out and four refusals.
  EXPECT_EQ(read.leftOut, 2);
  ASSERT_EQ(read.refusals.Count(), 4);
  const std::vector<Refusal>& r = read.refusals.Listed();
  EXPECT_NE(r[0].reason.find("U+2603"), std::string::npos) << r[0].reason;
  EXPECT_NE(r[1].reason.find("line break inside choice A"), std::string::npos) << r[1].reason;
  EXPECT_NE(r[2].reason.find("answer is 15 characters"), std::string::npos) << r[2].reason;
  EXPECT_EQ(r[3].place.line, 5);
}

// A bank's worth of bad rows is counted, but only the first listed; a row
// past a bank's worth stops the reading there.
TEST(CsvQuestions, ABanksWorthOfBadRowsIsCountedButOnlyTheFirstListed) {
  std::string text = kHeader;
  for (int k = 0; k < 300; ++k) text += "1,,q\r\n";
  const ImportedQuestions read = ReadCsvQuestions(text);
  // Exactly 300 rows are still read to the end, even though none of them fits. Refused rows count
  // towards the limit just as good ones do.
  EXPECT_EQ(read.leftOut, 300);
  EXPECT_EQ(read.refusals.Count(), 300);
  EXPECT_EQ(read.refusals.Listed().size(), kListedAtMost);
  EXPECT_EQ(read.refusals.Listed().back().place.line, static_cast<long>(kListedAtMost) + 1);
  for (int k = 0; k < 5000; ++k) text += "1,,q\r\n";
  try {
    ReadCsvQuestions(text);
    ADD_FAILURE() << "read past question 300";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_EQ(refused.refusals[0].place.line, 302);
    EXPECT_EQ(refused.fitting, -1);
  }
}

TEST(CsvQuestions, TrailingBlanksDoNotCountAndEveryBadRowIsListed) {
  // 70 characters and blanks after them fit; each bad row is named, not just the first.
  const std::string text = kHeader + "1,," + std::string(70, 'q') + "   ,,,,,,,,,x\r\n" +
                           "2,,\xE2\x98\x83,,,,,,,,,x\r\n" + "3,,ok,,,,,,,,,x\r\n" + "4,,ok,,,,,,,,,TOO LONG ANSWER\r\n";
  try {
    QuestionsFromCsv(text);
    ADD_FAILURE() << "not refused";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 2u);
    EXPECT_EQ(refused.refusals[0].place.line, 3);
    EXPECT_EQ(refused.refusals[1].place.line, 5);
  }
}

}  // namespace
}  // namespace kwz
