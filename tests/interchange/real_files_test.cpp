// GIFT files as learning platforms and other GIFT readers' test suites have
// them, and CSV files of a CSV readers' test suite (tests/interchange/real/
// SOURCES names where each comes from): how many questions come in, what is
// left out and why, and the fields of some.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "interchange/csv_table.h"
#include "interchange/exchange_text.h"
#include "interchange/csv_questions.h"
#include "interchange/gift_reader.h"
#include "interchange/gift_writer.h"
#include "interchange/text_encoding.h"
#include "platform/base/code_page.h"
#include "platform/base/cp437.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::Record;

std::string RealBytes(const std::string& name) {
  const std::string bytes = test::ReadWholeFile(std::filesystem::path(KWIZ_SOURCE_DIR) / "tests/interchange/real" / name);
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

ImportedQuestions ReadReal(const std::string& name) { return ReadGiftQuestions(DecodedText(RealBytes(name), "")); }

struct RealFile {
  const char* name;
  std::size_t imported;
  long leftOut;
  std::vector<std::string> refusedFor;  // a part of each refusal, in order
};

TEST(RealGiftFiles, WhatFitsComesInAndWhatDoesNotIsNamed) {
  const RealFile files[] = {
      {"gift-format-php-examples.gift", 9, 1, {"matching"}},
      {"format-examples.gift", 1, 1, {"matching"}},
      {"totara-moodle-multichoice.gift", 1, 0, {}},
      {"short-first-embedded-html.gift", 2, 0, {}},
      {"numerical1.gift", 4, 1, {"3.1415\u00B10.0005 is 13 characters long"}},
      {"escape-all.gift", 0, 1, {"more than five choices"}},
      {"mc-html-comment.gift", 0, 1, {"choice A is 115 characters long"}},
      {"moodle-export-html-mc.gift", 2, 1, {"HTML <img> (an image) cannot be text"}},
      {"gift-examples-treetop.gift", 7, 1, {"a matching question"}},
      {"pygift-moodle-format.gift", 5, 0, {}},
      {"pygift-test.gift", 4, 1, {"answer is 25 characters long; it holds 12"}},
      {"pygift-specials.gift", 2, 1, {"a line break inside answer"}},
      {"ide-unescaped-characters.gift", 0, 1, {"more than five choices"}},
      {"ide-missing-answer.gift", 0, 1, {"no right answer (= or %100%) among the choices"}},
      {"ide-escape-bracket.gift", 2, 0, {}},
      {"ide-incomplete-title.gift", 5, 1, {"a matching question"}},
      {"pygift-numerical.gift", 3, 1, {"the numeric answer 3.14159\u00B10.0005 is 14 characters long"}},
      {"pygift-inline.gift", 4, 0, {}},
  };
  for (const RealFile& f : files) {
    const ImportedQuestions read = ReadReal(f.name);
    EXPECT_EQ(read.records.size(), f.imported) << f.name;
    EXPECT_EQ(read.leftOut, f.leftOut) << f.name;
    ASSERT_EQ(read.refusals.Listed().size(), f.refusedFor.size()) << f.name;
    for (std::size_t k = 0; k < f.refusedFor.size(); ++k)
      EXPECT_NE(read.refusals.Listed()[k].reason.find(f.refusedFor[k]), std::string::npos)
          << f.name << ": " << read.refusals.Listed()[k].reason;
  }
}

TEST(RealGiftFiles, QuestionsComeInAsTheReferenceImporterReadsThem) {
  const ImportedQuestions examples = ReadReal("gift-format-php-examples.gift");
  ASSERT_EQ(examples.records.size(), 9u);
  const std::vector<QuestionRecord> expected = {
      Record({{1, "Who's buried in Grant's tomb?"}, {5, "Grant"}, {6, "Jefferson"}, {7, "no one"}, {10, "C"}}),
      Record({{1, "Grant is _____ in Grant's tomb."}, {5, "buried"}, {6, "entombed"}, {7, "living"}, {10, "B"}}),
      Record({{1, "Grant is buried in Grant's tomb."}, {5, "+"}, {6, "-"}, {10, "F"}}),
      Record({{1, "Who's buried in Grant's tomb?"}, {10, "no one"}}),
      Record({{1, "When was Ulysses S. Grant born?"}, {10, "1822\xF1" "5"}}),
      Record({{1, "Grant is _____ in Grant's tomb."}, {5, "buried"}, {6, "entombed"}, {7, "living"}, {10, "B"}}),
      Record({{1, "Difficult multiple choice question."}, {5, "wrong answer"}, {6, "half credit answer"},
              {7, "full credit answer"}, {10, "C"}}),
      Record({{1, "Jesus Christ was from _____."}, {10, "Nazareth"}}),
      Record({{1, "When was Ulysses S. Grant born?"}, {10, "1822"}}),
  };
  for (std::size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(examples.records[k].Bytes(), expected[k].Bytes()) << "question " << k + 1;

  const ImportedQuestions html = ReadReal("format-examples.gift");
  ASSERT_EQ(html.records.size(), 1u);
  EXPECT_EQ(html.records[0].Bytes(), Record({{1, "The sun rises in which direction?"}, {5, "The east."},
                                              {6, "The west."}, {10, "A"}}).Bytes());
  const ImportedQuestions blank = ReadReal("short-first-embedded-html.gift");
  ASSERT_EQ(blank.records.size(), 2u);
  EXPECT_EQ(blank.records[1].Bytes(), Record({{1, "_____ is the largest continent in the world."}, {10, "Asia"}}).Bytes());
  // A platform's own export: [html] with \n and \: escaped, feedback after a choice.
  const ImportedQuestions exported = ReadReal("moodle-export-html-mc.gift");
  ASSERT_EQ(exported.records.size(), 2u);
  EXPECT_EQ(exported.records[0].Bytes(), Record({{1, "Example 1"}, {2, "Therefore:"}, {3, "Question:"}, {5, "First"},
                                                 {6, "Second."}, {7, "Correct."}, {8, "Fourth."}, {9, "Fifth."},
                                                 {10, "C"}}).Bytes());
  // \n at the end of a file line, alone on one, twice, and HTML a question marked as nothing carries.
  const ImportedQuestions breaks = ReadReal("pygift-moodle-format.gift");
  ASSERT_EQ(breaks.records.size(), 5u);
  const QuestionRecord twoLines = Record({{1, "Look at http://www.univ-lille.fr !"}, {2, "What is the logo?"}, {10, "X"}});
  for (std::size_t k : {0u, 1u, 2u, 4u}) EXPECT_EQ(breaks.records[k].Bytes(), twoLines.Bytes()) << "question " << k + 1;
  EXPECT_EQ(breaks.records[3].Bytes(),
            Record({{1, "Look at http://www.univ-lille.fr !"}, {3, "What is the logo?"}, {10, "X"}}).Bytes());
  // An answer without = is the one answer; comments inside a question; text after an essay's braces.
  const ImportedQuestions plain = ReadReal("pygift-test.gift");
  ASSERT_EQ(plain.records.size(), 4u);
  EXPECT_EQ(plain.records[1].Bytes(),
            Record({{1, "first paret of text of Q2 second part of text of Q2"}, {10, "answer Q2"}}).Bytes());
  EXPECT_EQ(plain.records[3].Bytes(), Record({{1, "question 6 _____ with tail"}, {10, "X"}}).Bytes());
  ASSERT_EQ(plain.notes.Listed().size(), 1u);
  EXPECT_EQ(plain.notes.Listed()[0].place.line, 22);
  // An escaped # stays in the answer, general feedback goes, the second answer is named.
  const ImportedQuestions escaped = ReadReal("pygift-specials.gift");
  ASSERT_EQ(escaped.records.size(), 2u);
  EXPECT_EQ(escaped.records[0].Field(10), Record({{10, "answer Q2#"}}).Field(10));
  ASSERT_EQ(escaped.warnings.Listed().size(), 1u);
  EXPECT_NE(escaped.warnings.Listed()[0].reason.find("\"s\""), std::string::npos) << escaped.warnings.Listed()[0].reason;
  const ImportedQuestions doc = ReadReal("gift-examples-treetop.gift");
  ASSERT_EQ(doc.records.size(), 7u);
  EXPECT_EQ(doc.records[2].Bytes(), Record({{1, "Two plus _____ equals four."}, {10, "two"}}).Bytes());
  EXPECT_EQ(doc.records[3].Field(10), Record({{10, "3\xF1" "2"}}).Field(10));
  EXPECT_EQ(doc.warnings.Listed().size(), 4u);  // the other answer of Q3, two margins, Q7's second answer

  // Escaped braces inside a choice; a title with one colon is text, as the reference importer reads it.
  const ImportedQuestions braces = ReadReal("ide-escape-bracket.gift");
  ASSERT_EQ(braces.records.size(), 2u);
  EXPECT_EQ(braces.records[0].Bytes(), Record({{1, "b+ is equivalent to"}, {5, "b{2,}"}, {6, "bb*"}, {10, "B"}}).Bytes());
  const ImportedQuestions untitled = ReadReal("ide-incomplete-title.gift");
  ASSERT_EQ(untitled.records.size(), 5u);
  EXPECT_EQ(untitled.records[2].Bytes(), Record({{1, ":Incomplete::"}, {10, "Answer"}}).Bytes());
  // The answer inside the text with choices, with general feedback, and an essay's: blanks in their places.
  const ImportedQuestions blanks = ReadReal("pygift-inline.gift");
  ASSERT_EQ(blanks.records.size(), 4u);
  const QuestionRecord choices = Record({{1, "inline _____ question."}, {5, "zez"}, {6, "sdfkj"}, {10, "A"}});
  EXPECT_EQ(blanks.records[0].Bytes(), choices.Bytes());
  EXPECT_EQ(blanks.records[1].Bytes(), choices.Bytes());
  EXPECT_EQ(blanks.records[2].Bytes(), Record({{1, "inline _____ essay."}, {10, "X"}}).Bytes());
  EXPECT_EQ(blanks.records[3].Bytes(), Record({{1, "inline _____ short set."}, {10, "toto"}}).Bytes());
  // A numeric range of twelve characters fits; punctuation after the braces follows the blank.
  const ImportedQuestions numbers = ReadReal("pygift-numerical.gift");
  ASSERT_EQ(numbers.records.size(), 3u);
  EXPECT_EQ(numbers.records[1].Bytes(),
            Record({{1, "What is the value of pi (to 3 decimal places)? _____."}, {10, "3.141..3.142"}}).Bytes());
  EXPECT_EQ(numbers.refusals.Listed().front().place.line, 3);

  // The refusal points at the sixth of the seven choices.
  const ImportedQuestions many = ReadReal("ide-unescaped-characters.gift");
  ASSERT_EQ(many.refusals.Listed().size(), 1u);
  EXPECT_EQ(many.refusals.Listed()[0].place.line, 8);

  const ImportedQuestions marked = ReadReal("totara-moodle-multichoice.gift");
  ASSERT_EQ(marked.records.size(), 1u);
  EXPECT_EQ(marked.records[0].Bytes(), Record({{1, "What's between orange and green in the spectrum?"}, {5, "yellow"},
                                                {6, "red"}, {7, "blue"}, {10, "A"}}).Bytes());
}

TEST(RealGiftFiles, WhatExportWritesOfThemComesBackAsItIs) {
  for (const char* name : {"gift-format-php-examples.gift", "format-examples.gift", "short-first-embedded-html.gift",
                           "numerical1.gift", "totara-moodle-multichoice.gift",
                           "moodle-export-html-mc.gift", "gift-examples-treetop.gift", "pygift-moodle-format.gift",
                           "pygift-test.gift", "pygift-specials.gift", "ide-escape-bracket.gift",
                           "ide-incomplete-title.gift", "pygift-numerical.gift", "pygift-inline.gift"}) {
    const std::vector<QuestionRecord> records = ReadReal(name).records;
    const GiftText gift = QuestionsToGift(records);
    EXPECT_TRUE(gift.losses.empty()) << name << ": " << gift.losses.front().reason;
    const std::vector<QuestionRecord> back = QuestionsFromGift(gift.text);
    ASSERT_EQ(back.size(), records.size()) << name;
    for (std::size_t k = 0; k < back.size(); ++k) EXPECT_EQ(back[k].Bytes(), records[k].Bytes()) << name << " " << k + 1;
  }
}

using Table = std::vector<std::vector<std::string>>;

TEST(RealCsvFiles, RowsComeAsTheSuiteExpectsThemAndTheImportSaysWhatIsMissing) {
  const struct {
    const char* name;
    Table rows;
  } files[] = {
      {"newlines_cr.csv", {{"a", "b", "c"}, {"1", "2", "3"}, {"Once upon \ra time", "5", "6"}, {"7", "8", "9"}}},
      {"null.csv", {{"a", "b", "c"}, {"1", "", "2"}, {"3", "NULL", "4"}, {"5", "NULL", "6"}}},
  };
  for (const auto& f : files) {
    const std::string text = DecodedText(RealBytes(f.name), "");
    Table rows;
    for (const CsvRow& row : ReadCsv(text, CsvSeparatorOf(text))) {
      EXPECT_EQ(row.brokenAt, std::string::npos) << f.name;
      std::vector<std::string> fields;
      for (const CsvField& field : row.fields) fields.push_back(field.text);
      rows.push_back(fields);
    }
    EXPECT_EQ(rows, f.rows) << f.name;
    // Their columns a, b and c are the bank's choices A to C: the import names the question text and the
    // answer missing.
    try {
      ReadCsvQuestions(text);
      ADD_FAILURE() << f.name << ": not refused";
    } catch (const ImportRefused& refused) {
      EXPECT_EQ(refused.refusals.front().reason, "the column \"line 1\" is missing") << f.name;
      EXPECT_EQ(refused.refusals.size(), 2u) << f.name;  // line 1 and answer
    }
  }
}

TEST(RealCsvFiles, TabsAndAByteOrderMarkAreReadAsSpreadsheetsSaveThem) {
  // A tab-separated table whose header names one column the bank has (E): the question text and the
  // answer are named missing.
  const std::string tabs = DecodedText(RealBytes("salaries.csv"), "");
  ASSERT_EQ(CsvSeparatorOf(tabs), '\t');
  const std::vector<CsvRow> rows = ReadCsv(tabs, '\t');
  ASSERT_EQ(rows.size(), 47u);
  ASSERT_EQ(rows[1].fields.size(), 4u);
  EXPECT_EQ(rows[1].fields[0].text, "13876 ");
  EXPECT_EQ(rows[1].fields[3].text, "1");
  try {
    ReadCsvQuestions(tabs);
    ADD_FAILURE() << "salaries.csv: not refused";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 2u);  // line 1 and answer
    EXPECT_EQ(refused.refusals.front().reason, "the column \"line 1\" is missing");
    EXPECT_EQ(refused.refusals.back().reason, "the column \"answer\" is missing");
  }
  // The mark is no part of the first field, and a last row without a line end is a row.
  const std::string marked = DecodedText(RealBytes("test_utf8_bom.csv"), "");
  const std::vector<CsvRow> table = ReadCsv(marked, CsvSeparatorOf(marked));
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].fields[0].text, "foo");
  EXPECT_EQ(table[2].fields[2].text, "\u02A4");
  try {
    ReadCsvQuestions(marked);
    ADD_FAILURE() << "test_utf8_bom.csv: not refused";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_NE(refused.refusals.front().reason.find("the first row is not the header row"), std::string::npos);
    EXPECT_EQ(refused.refusals.front().place.line, 1);
    EXPECT_EQ(refused.refusals.front().place.column, 1);
  }
}

TEST(RealCsvFiles, ASemicolonTableAndLatin1AreReadAsTheirLocalesSaveThem) {
  const std::string semicolons = DecodedText(RealBytes("issue-1009-semicolon.csv"), "");
  ASSERT_EQ(CsvSeparatorOf(semicolons), ';');
  const std::vector<CsvRow> rows = ReadCsv(semicolons, ';');
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[1].fields.size(), 2u);
  EXPECT_EQ(rows[1].fields[0].text, "0123");  // the leading zero is kept: a field is text
  EXPECT_EQ(rows[1].fields[1].text, "c");

  // Latin-1 without its name is refused at its first byte with the way out; with it, it reads.
  const std::string latin1 = RealBytes("latin1.csv");
  try {
    DecodedText(latin1, "");
    ADD_FAILURE() << "latin1.csv: read as UTF-8";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_EQ(refused.refusals.front().place.line, 3);
    EXPECT_EQ(refused.refusals.front().place.column, 3);
    EXPECT_NE(refused.refusals.front().reason.find("--encoding"), std::string::npos) << refused.refusals.front().reason;
  }
  const std::vector<CsvRow> named = ReadCsv(DecodedText(latin1, "latin1"), ',');
  ASSERT_EQ(named.size(), 3u);
  EXPECT_EQ(named[2].fields[1].text, "\u00A9");
}

TEST(RealCsvFiles, ASpreadsheetsQuestionAndAnswerColumnsComeInAsFillIns) {
  // Question,Answer: no lines 2 to 4, no choices. Answers of 2 to 12 characters fit a fill-in; the
  // names and lists longer than the answer field are each refused with their length.
  const ImportedQuestions read = ReadCsvQuestions(DecodedText(RealBytes("quizzer-sample-questions.csv"), ""));
  EXPECT_TRUE(read.warnings.Empty());
  EXPECT_EQ(read.records.size(), 15u);
  EXPECT_EQ(read.leftOut, 10);
  ASSERT_EQ(read.refusals.Count(), 10);
  EXPECT_EQ(read.refusals.Listed()[0].place.line, 3);
  EXPECT_EQ(read.refusals.Listed()[0].reason, "answer is 17 characters long; it holds 12");
  ASSERT_FALSE(read.records.empty());
  EXPECT_EQ(read.records[0].Bytes(), Record({{1, "What is the capital of France?"}, {10, "Paris"}}).Bytes());
  EXPECT_EQ(read.records.back().Bytes(), Record({{1, "How many bones are in the human body?"}, {10, "206"}}).Bytes());
}

TEST(RealGiftFiles, ARussianFileComesInWholeInCodePage866) {
  // Every character of the file has its byte in code page 866 (the angle quotes, which 866 lacks,
  // as plain quotes); one question is left out for a choice longer than the record holds.
  const ImportedQuestions read = ReadGiftQuestions(DecodedText(RealBytes("pmbok-ru.gift"), ""), CodePage::Cp866);
  EXPECT_EQ(read.records.size(), 49u);
  EXPECT_EQ(read.leftOut, 1);
  ASSERT_EQ(read.refusals.Count(), 1);
  EXPECT_EQ(read.refusals.Listed()[0].place.line, 99);
  EXPECT_EQ(read.refusals.Listed()[0].reason, "choice B is 79 characters long; it holds 70");
  ASSERT_EQ(read.records.size(), 49u);
  // Q1, its question wrapped into two lines, the right choice C given as the fourth.
  const QuestionRecord& first = read.records[0];
  EXPECT_EQ(CodePageToUtf8(CodePage::Cp866, TrimTrailingBlanks(first.Field(1))),
            "\u0427\u0442\u043E \u043B\u0443\u0447\u0448\u0435 \u0432\u0441\u0435\u0433\u043E \u043E\u043F\u0438"
            "\u0441\u044B\u0432\u0430\u0435\u0442 \u043E\u0441\u043D\u043E\u0432\u043D\u043E\u0439 \u0444\u043E"
            "\u043A\u0443\u0441 PMBOK 7-\u0433\u043E \u0438\u0437\u0434\u0430\u043D\u0438\u044F?");
  EXPECT_EQ(first.Field(10), "D" + std::string(11, ' '));
  // Q2 a true/false record; Q17 (after Q16, left out) with its angle quotes as plain ones.
  EXPECT_EQ(read.records[1].Field(10), "F" + std::string(11, ' '));
  EXPECT_EQ(CodePageToUtf8(CodePage::Cp866, read.records[15].Field(1)).substr(0, 37),
            "\u041F\u0440\u0438\u043D\u0446\u0438\u043F \"\u0421\u0438\u0441\u0442\u0435\u043C\u043D\u043E"
            "\u0435 \u043C");
  // In code page 437 nothing of it comes in, and the refusals name 866.
  const ImportedQuestions in437 = ReadGiftQuestions(DecodedText(RealBytes("pmbok-ru.gift"), ""));
  EXPECT_EQ(in437.records.size(), 0u);
  EXPECT_NE(in437.refusals.Listed()[0].reason.find("code page 866 has it"), std::string::npos);
}

}  // namespace
}  // namespace kwz
