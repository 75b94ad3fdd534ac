#include "interchange/csv_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/awkward_bank.h"
#include "interchange/exchange_text.h"

namespace kwz {
namespace {

using test::AwkwardBank;
using test::Record;

const std::string kHeader = "number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer\r\n";

TEST(CsvQuestions, OneRowARecordWithoutTrailingBlanksAndWithItsType) {
  const std::vector<QuestionRecord> records = {
      test::EveryTypeBank()[0], test::EveryTypeBank()[1], test::EveryTypeBank()[2], test::EveryTypeBank()[3],
      Record({{1, " lead, and \"quotes\""}, {5, Utf8ToCp437("é")}, {10, "A"}})};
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

TEST(CsvQuestions, ColumnsAreTakenByTheirNamesInAnyOrder) {
  // No number or type column, the columns shuffled, names in any case, LF line ends, a byte-order mark.
  const std::string text =
      "\xEF\xBB\xBF" "Answer,E,D,C,B,A,Line 4,line 3,line 2,LINE 1\n"
      "B,,,,Paris,Rome,,,,Capital of Italy?\n"
      "\n"
      "F,,,,-,+,,,,Fish fly.\n";
  const std::vector<QuestionRecord> records = QuestionsFromCsv(text);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Bytes(),
            Record({{1, "Capital of Italy?"}, {5, "Rome"}, {6, "Paris"}, {10, "B"}}).Bytes());
  EXPECT_EQ(records[1].Bytes(), Record({{1, "Fish fly."}, {5, "+"}, {6, "-"}, {10, "F"}}).Bytes());
}

TEST(CsvQuestions, TheTypeColumnIsNotRead) {
  const auto records = QuestionsFromCsv(kHeader + "7,short answer,Water boils at?,,,,,,,,,100\r\n");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Field(10), "100" + std::string(9, ' '));
}

struct Refused {
  const char* name;
  std::string text;
  long line;
  long column;
  std::string reasonPart;
};

TEST(CsvQuestions, RefusesWhatTheBankCannotHoldAtItsPlace) {
  const std::string row2 = "1,,ok,,,,,,,,,100\r\n";
  const Refused cases[] = {
      {"unknown column", "number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer,points\r\n", 1, 58, "unknown column"},
      {"missing column", "line 1,line 2,line 3,A,B,C,D,E,answer\r\n", 1, 1, "\"line 4\" is missing"},
      {"repeated column", "line 1,line 2,line 3,line 4,A,B,C,D,E,answer,A\r\n", 1, 46, "twice"},
      {"short row", kHeader + row2 + "2,,a,b\r\n", 3, 1, "4 fields; the header has 12"},
      {"line break in a question line", kHeader + row2 + "2,,\"one\r\ntwo\",,,,,,,,,x\r\n", 3, 8,
       "line break inside line 1"},
      {"line break in a choice", kHeader + "2,,q,,,,\"a\nb\",,,,,A\r\n", 2, 11, "line break inside choice A"},
      {"no CP437 character", kHeader + row2 + "2,,caf\xC3\xA9 \xE2\x80\x94 bar,,,,,,,,,x\r\n", 3, 9,
       "U+2014"},
      {"not UTF-8", kHeader + "2,,ab\xFF,,,,,,,,,x\r\n", 2, 6, "not UTF-8"},
      {"Latin-1 letter", kHeader + row2 + "2,,caf\xE9 menu,,,,,,,,,x\r\n", 3, 7, "not UTF-8"},
      {"surrogate", kHeader + "2,,caf\xC3\xA9 \xED\xA0\x80,,,,,,,,,x\r\n", 2, 9, "not UTF-8"},
      {"over-long form", kHeader + "2,,ab\xC0\xAF,,,,,,,,,x\r\n", 2, 6, "not UTF-8"},
      {"question line too long", kHeader + "2,," + std::string(71, 'q') + ",,,,,,,,,x\r\n", 2, 4,
       "line 1 is 71 characters long; it holds 70"},
      {"answer too long", kHeader + "2,,q,,,,,,,,,ABCDEFGHIJKLM\r\n", 2, 14, "answer is 13 characters long; it holds 12"},
      {"no header", "\r\n\r\n", 1, 1, "no header"},
  };
  for (const Refused& c : cases) {
    try {
      QuestionsFromCsv(c.text);
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const ImportRefused& refused) {
      ASSERT_FALSE(refused.refusals.empty()) << c.name;
      const Refusal& r = refused.refusals.front();
      EXPECT_EQ(r.place.line, c.line) << c.name << ": " << r.reason;
      EXPECT_EQ(r.place.column, c.column) << c.name << ": " << r.reason;
      EXPECT_NE(r.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << r.reason;
    }
  }
}

TEST(CsvQuestions, TrailingBlanksDoNotCountAndEveryBadRowIsListed) {
  // 70 characters and blanks after them fit; each bad row is named, not just the first.
  const std::string text = kHeader + "1,," + std::string(70, 'q') + "   ,,,,,,,,,x\r\n" +
                           "2,,\xE2\x80\x94,,,,,,,,,x\r\n" + "3,,ok,,,,,,,,,x\r\n" + "4,,ok,,,,,,,,,TOO LONG ANSWER\r\n";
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
