/*
 * Checks that questions survive the way into and out of the Aiken text format. ReadAikenQuestions
 * turns text into bank records and gathers what it cannot take as refusals with a line and column,
 * and QuestionsToAiken returns the text together with a list of losses. Records are compared by
 * Bytes(), so a shifted field or a different line break counts as a failure. A bad question is
 * left out and reading goes on, but a 301st question ends it with a thrown ImportRefused.
 */
#include "interchange/aiken_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "bank/awkward_bank.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

using test::Record;

// Flattens the listed refusals to "line:column:reason" lines, so that one comparison checks their
// number, order, place and wording. No refusals give an empty string.
std::string Reasons(const FoundList& found) {
  std::string out;
  for (const Refusal& r : found.Listed())
    out += std::to_string(r.place.line) + ":" + std::to_string(r.place.column) + ":" + r.reason + "\n";
  return out;
}

// Fields 1 to 4 hold the question lines, 5 to 9 the choices A to E, and 10 the answer.
const QuestionRecord kCapital = Record({{1, "Capital of France?"}, {5, "Lyon"}, {6, "Paris"}, {7, "Rome"}, {10, "B"}});

TEST(Aiken, ChoicesAreReadAsThePlatformAndRealFilesWriteThem) {
  const std::string files[] = {
      "Capital of France?\nA. Lyon\nB. Paris\nC. Rome\nANSWER: B\n",
      "Capital of France?\nA) Lyon\nB) Paris\nC) Rome\nANSWER: B\n",
      "Capital of France?\nA)Lyon\nB)Paris\nC)Rome\nANSWER:B\n",
      "Capital of France?\na) Lyon\nb) Paris\nc) Rome\nanswer: b\n",
      "Capital of France?\nA Lyon\nB Paris\nC Rome\nANSWER: B\n",
      "\xEF\xBB\xBF  Capital of France?  \r\n\r\n A. Lyon\r\n B. Paris \r\n C. Rome\r\nANSWER: B\r\n",
      "Capital of France?\nA. Lyon\nB. Paris\nC. Rome\nANSWER: B\nNUMBERING: abc\n",
      "Capital of France?\nA. Lyon\nB. Paris\nC. Rome\nAnswer : B\n",
  };
  for (const std::string& file : files) {
    // The decoding comes first because it takes off the byte-order mark that one of the files
    // starts with.
    const ImportedQuestions read = ReadAikenQuestions(DecodedText(file, ""));
    EXPECT_EQ(Reasons(read.refusals), "") << file;
    ASSERT_EQ(read.records.size(), 1u) << file;
    EXPECT_EQ(read.records[0].Bytes(), kCapital.Bytes()) << file;
  }
}

TEST(Aiken, QuestionsNeedNoBlankLineBetweenThemAndLongTextIsWrapped) {
  std::string words;
  while (words.size() < 100) words += "word ";
  const ImportedQuestions read =
      ReadAikenQuestions("One?\nA. a\nB. b\nANSWER: A\nTwo?\nA. a\nB. b\nANSWER: B\n" + words + "\nA. a\nB. b\nANSWER: A\n");
  EXPECT_EQ(Reasons(read.refusals), "");
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[1].Bytes(), Record({{1, "Two?"}, {5, "a"}, {6, "b"}, {10, "B"}}).Bytes());
  EXPECT_FALSE(read.records[2].FieldBlank(2));
  EXPECT_TRUE(read.records[2].FieldBlank(3));
}

// Places count from 1. A fault in a choice points at its text, so the second "A. b" is at 3:4,
// behind the letter, the dot and the blank, while a fault in the answer points at the start of its
// line.
TEST(Aiken, WhatTheBankCannotHoldIsListedWithItsLine) {
  const struct {
    std::string file;
    std::string refusals;
  } cases[] = {
      {"Q?\nA. a\nB. b\nANSWER: A,B\n", "4:1:several right answers (ANSWER: A,B): the bank keeps one\n"},
      {"Q?\nA. a\nC. c\nANSWER: A\n", "3:4:choice B is missing: C follows A\n"},
      {"Q?\nA. a\nA. b\nANSWER: A\n", "3:4:choice A is there twice\n"},
      {"Q?\nA. a\nB. b\nC. c\nD. d\nE. e\nF. f\nANSWER: A\n", "7:4:more than five choices: the bank holds five\n"},
      {"Q?\nA. a\nB. b\nANSWER: C\n", "4:1:the answer C names no choice\n"},
      {"Q?\nA. a\nB. b\nANSWER: maybe\n", "4:1:the ANSWER line names no choice letter\n"},
      {"Q?\nA. a\nANSWER: A\n", "1:1:a multiple-choice question needs two choices or more\n"},
      {"Q?\nA. a\nB. b\n\nNext\nA. a\nB. b\nANSWER: A\n", "1:1:no ANSWER line after the choices\n"},
      {"A) stray\nB) stray\nANSWER: A\n", "1:1:a choice without a question line before it\n"},
      {"Q?\nA. +plus\nB. b\nANSWER: A\n", "2:4:choice A begins with + and would make a true/false question\n"},
      {"Q? \xE2\x98\x83\nA. a\nB. b\nANSWER: A\n",
       "1:4:the character \xE2\x98\x83 (U+2603) is not in code page 437, which the bank holds\n"},
  };
  for (const auto& c : cases) {
    const ImportedQuestions read = ReadAikenQuestions(c.file);
    EXPECT_EQ(Reasons(read.refusals), c.refusals) << c.file;
    EXPECT_EQ(read.leftOut, 1) << c.file;
    // Only the file with "Next" has a sound question after the bad one, which shows that a refusal
    // does not stop the reading.
    const std::size_t good = c.file.find("Next") != std::string::npos ? 1u : 0u;
    EXPECT_EQ(read.records.size(), good) << c.file;
  }
}

TEST(Aiken, ExportWritesMultipleChoiceAndListsTheOthersAsLeftOut) {
  const AikenText aiken = QuestionsToAiken(test::EveryTypeBank());
  EXPECT_EQ(aiken.text, "2 + 2 = ?\nA) 3\nB) 4\nANSWER: B\n");
  ASSERT_EQ(aiken.losses.size(), 4u);
  // Losses name records counted from 1, so this is the first one of the bank.
  EXPECT_EQ(aiken.losses[0].record, 1);
  EXPECT_TRUE(aiken.losses[0].leftOut);
  EXPECT_EQ(aiken.losses[0].reason, "a true/false question: Aiken holds multiple choice only");
}

TEST(Aiken, MultipleChoiceRecordsComeBackByteForByte) {
  const std::vector<QuestionRecord> records = {
      kCapital,
      Record({{1, Utf8ToCp437("Größe of a café? (choices of 70)")}, {5, std::string(70, 'a')}, {6, "b"}, {7, "c"},
              {8, "d"}, {9, "e"}, {10, "E"}}),
      Record({{1, test::FullLine("A question of two full lines,")}, {2, "wrapped where the import wraps it"},
              {5, "a"}, {6, "b"}, {10, "A"}}),
  };
  const AikenText aiken = QuestionsToAiken(records);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(aiken.losses.empty()) << aiken.losses.front().reason;
  const ImportedQuestions back = ReadAikenQuestions(aiken.text);
  EXPECT_EQ(Reasons(back.refusals), "");
  ASSERT_EQ(back.records.size(), records.size());
  for (std::size_t k = 0; k < records.size(); ++k) EXPECT_EQ(back.records[k].Bytes(), records[k].Bytes()) << k;
  // Lines broken elsewhere than the import would break them come back joined: export says so.
  const AikenText joined = QuestionsToAiken({Record({{1, "Two"}, {2, "lines"}, {5, "a"}, {6, "b"}, {10, "A"}})});
  EXPECT_EQ(joined.text, "Two lines\nA) a\nB) b\nANSWER: A\n");
  ASSERT_EQ(joined.losses.size(), 1u);
  EXPECT_FALSE(joined.losses[0].leftOut);
}

}  // namespace
}  // namespace kwz

namespace kwz {
namespace {

TEST(Aiken, ReadingStopsAtTheQuestionNoBankHasRoomFor) {
  std::string text;
  for (int k = 0; k < 300; ++k) text += "Q?\nA. a\nB. b\nANSWER: A\n";
  EXPECT_EQ(ReadAikenQuestions(text).records.size(), 300u);
  // A stray choice is enough to begin question 301, even though no complete question follows.
  text += "A. stray\nOne more?\nA. a\n";
  try {
    ReadAikenQuestions(text);
    ADD_FAILURE() << "301 questions read";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_EQ(refused.refusals[0].place.line, 1201);
    EXPECT_NE(refused.refusals[0].reason.find("question 301"), std::string::npos) << refused.refusals[0].reason;
  }
}

}  // namespace
}  // namespace kwz
