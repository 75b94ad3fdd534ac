// Moodle XML and Aiken files as a learning platform's own fixtures, an editor
// of question banks and a course's question generator have them
// (tests/interchange/real/SOURCES names where each comes from): how many
// questions come in, what is left out and why, and the fields of some.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "interchange/aiken_questions.h"
#include "interchange/exchange_text.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/text_encoding.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::Record;

// The name alone picks the reader: ".xml" anywhere in it means Moodle XML, and everything else
// goes to the Aiken reader. So "moodle-aiken-errors.txt" is read as Aiken, and a new XML file
// needs ".xml" in its name.
ImportedQuestions ReadReal(const std::string& name) {
  const std::string bytes = test::ReadWholeFile(std::filesystem::path(KWIZ_SOURCE_DIR) / "tests/interchange/real" / name);
  // ASSERT needs a function returning void, so an empty file is only reported here and reading
  // goes on.
  EXPECT_FALSE(bytes.empty()) << name;
  const std::string text = DecodedText(bytes, "");
  return name.find(".xml") != std::string::npos ? ReadMoodleXmlQuestions(text) : ReadAikenQuestions(text);
}

// The rows below fill this by position, so the order of the fields matters; warnings and notes are
// both long, and swapping them would still compile.
struct RealFile {
  const char* name;
  std::size_t imported;
  // Equals the number of parts in refusedFor in each row: sonsoles-test.xml has 9 and nine parts.
  long leftOut;
  std::vector<std::string> refusedFor;  // a part of each refusal, in order
  long warnings;
  long notes;
};

TEST(RealPlatformFiles, WhatFitsComesInAndWhatDoesNotIsNamed) {
  const RealFile files[] = {
      {"moodle-nested-categories.xml", 5, 0, {}, 0, 4},
      {"moodle-old-image-tag.xml", 1, 1, {"cloze"}, 1, 1},
      {"qas-shortanswer.xml", 1, 0, {}, 0, 0},
      {"qas-numerical.xml", 1, 0, {}, 1, 0},
      {"dima-multiple-choice.xml", 2, 0, {}, 1, 0},
      {"dima-true-false.xml", 3, 0, {}, 0, 0},
      {"dima-shortanswer.xml", 3, 0, {}, 2, 0},
      {"sonsoles-test.xml", 13, 9,
       {"more than one right answer", "more than one right answer", "more than one right answer", "a matching question",
        "a matching question", "a matching question", "an essay without text", "type \"order\"", "cloze"},
       2, 2},
      {"harrysoler-test.xml", 1, 0, {}, 0, 0},
      {"qas-essay.xml", 1, 0, {}, 0, 0},
      {"qas-matching.xml", 0, 1, {"a matching question"}, 0, 0},
      {"moodle-questions.aiken.txt", 2, 0, {}, 0, 0},
      {"moodle-aiken-errors.txt", 2, 3,
       {"needs two choices or more", "a choice without a question line", "no ANSWER line after the choices"}, 0, 0},
      {"qas-aiken-1.txt", 3, 2, {"too long for four lines", "too long for four lines"}, 0, 0},
  };
  for (const RealFile& f : files) {
    const ImportedQuestions read = ReadReal(f.name);
    EXPECT_EQ(read.records.size(), f.imported) << f.name;
    EXPECT_EQ(read.leftOut, f.leftOut) << f.name;
    // Warnings and notes do not cost a question its place: qas-numerical.xml has one warning, one
    // record and nothing left out.
    EXPECT_EQ(read.warnings.Count(), f.warnings) << f.name;
    EXPECT_EQ(read.notes.Count(), f.notes) << f.name;
    // The loop below indexes the list by k, so a different size must stop here; that ends the
    // whole test, and the files after this one go unchecked.
    ASSERT_EQ(read.refusals.Listed().size(), f.refusedFor.size()) << f.name;
    for (std::size_t k = 0; k < f.refusedFor.size(); ++k)
      EXPECT_NE(read.refusals.Listed()[k].reason.find(f.refusedFor[k]), std::string::npos)
          << f.name << ": " << read.refusals.Listed()[k].reason;
  }
}

TEST(RealPlatformFiles, QuestionsComeInAsThePlatformShowsThem) {
  const ImportedQuestions nested = ReadReal("moodle-nested-categories.xml");
  // The size is asserted before any record is indexed, here and for the files below.
  ASSERT_EQ(nested.records.size(), 5u);
  // A true/false question has "+" and "-" as choices A and B, in fields 5 and 6, and its letter in
  // field 10.
  EXPECT_EQ(nested.records[0].Bytes(), Record({{1, "Testing Iota Question"}, {5, "+"}, {6, "-"}, {10, "T"}}).Bytes());
  EXPECT_EQ(nested.records[1].Bytes(), Record({{1, "Testing Kappa Essay Question"}, {10, "X"}}).Bytes());
  // Answers written across lines, an image in the old image field, &quot; in CDATA of HTML.
  const ImportedQuestions old = ReadReal("moodle-old-image-tag.xml");
  ASSERT_EQ(old.records.size(), 1u);
  EXPECT_EQ(old.records[0].Bytes(),
            Record({{1, "This is a multichoice question with an image in the old \"image\" field"},
                    {2, "that was used in Moodle 1.9"},
                    {5, "wrong answer"},
                    {6, "another wrong answer"},
                    {7, "right answer"},
                    {10, "C"}})
                .Bytes());
  EXPECT_EQ(old.refusals.Listed()[0].place.line, 16);
  const ImportedQuestions number = ReadReal("qas-numerical.xml");
  ASSERT_EQ(number.records.size(), 1u);
  EXPECT_EQ(number.records[0].Bytes(),
            Record({{1, "Find \\(x\\) such \\(2x-300=0\\) ?"},
                    {2, "Here \\(x\\) is an integer, test for exact match, only."},
                    {10, "150"}})
                .Bytes());
  const ImportedQuestions truth = ReadReal("dima-true-false.xml");
  ASSERT_EQ(truth.records.size(), 3u);
  // Field 10 is padded with blanks, so the expected value is taken from a Record too and not
  // written as a bare "F".
  EXPECT_EQ(truth.records[0].Field(10), Record({{10, "F"}}).Field(10));
  EXPECT_EQ(truth.records[1].Field(10), Record({{10, "T"}}).Field(10));
  const ImportedQuestions fill = ReadReal("dima-shortanswer.xml");
  ASSERT_EQ(fill.records.size(), 3u);
  EXPECT_EQ(fill.records[1].Bytes(),
            Record({{1, "An SQL statement starts with a __________ clause."}, {10, "SELECT"}}).Bytes());

  // Text written straight into <questiontext>, and answers of no format.
  const ImportedQuestions hand = ReadReal("sonsoles-test.xml");
  ASSERT_EQ(hand.records.size(), 13u);
  // The bytes are code page 437: A8 is the inverted question mark, 82 an e with an acute accent.
  // The literal is split after \xA8 because the E of "En" is a hex digit and would be read into
  // the escape.
  EXPECT_EQ(hand.records[3].Bytes(), Record({{1, "\xA8" "En qu\x82 unidades se mide la fuerza?"}, {5, "Metros cuadrados"},
                                              {6, "Newtons"}, {7, "Kilogramos"}, {8, "Pascales"}, {10, "B"}}).Bytes());
  // Indexes count only the questions that came in, so 10 is the eleventh kept, whatever was left
  // out before it.
  EXPECT_EQ(hand.records[10].Bytes(), Record({{1, "Escribe lo que has hecho el fin de semana:"}, {10, "X"}}).Bytes());

  // Aiken as the platform's fixture has it: HTML is text, a choice needs no blank after its letter.
  const ImportedQuestions aiken = ReadReal("moodle-questions.aiken.txt");
  ASSERT_EQ(aiken.records.size(), 2u);
  // True and False are ordinary choices here: they keep their words, and the answer is the letter
  // A, not T.
  EXPECT_EQ(aiken.records[1].Bytes(),
            Record({{1, "Moodle's abilities include handling user input that includes <html"},
                    {2, "class=\"cool\"> & images:"},
                    {5, "True"},
                    {6, "False"},
                    {10, "A"}})
                .Bytes());
  const ImportedQuestions errors = ReadReal("moodle-aiken-errors.txt");
  ASSERT_EQ(errors.records.size(), 2u);
  EXPECT_EQ(errors.records[1].Bytes(), Record({{1, "A second good question"}, {5, "Incorrect (No space)"},
                                               {6, "Correct (No space)"}, {10, "B"}}).Bytes());
  // The third refusal is the one for the missing ANSWER line, as in the table above.
  EXPECT_EQ(errors.refusals.Listed()[2].place.line, 14);
}

}  // namespace
}  // namespace kwz
