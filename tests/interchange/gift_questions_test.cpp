/*
 * Runs bank records through the GIFT writer and GIFT text through the reader, and compares what
 * comes out. QuestionsToGift gives text and a list of losses, QuestionsFromGift gives records or
 * throws ImportRefused, and ReadGiftQuestions hands over records, refusals, warnings and notes
 * side by side. Expected records are built from pairs of field number and text: question lines
 * from field 1, choices from field 5, the answer in field 10. Expected line numbers come from
 * counting the line breaks in the literals, so editing a literal can shift them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/awkward_bank.h"
#include "interchange/exchange_text.h"
#include "interchange/gift_reader.h"
#include "interchange/gift_writer.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

using test::AwkwardBank;
using test::Record;

// A true/false record is told by its choices: "+" in field 5 and "-" in field 6, with "T" or "F"
// as the answer. It is not a fill-in whose answer happens to be T.
QuestionRecord TrueFalse(const std::string& text, const char* answer) {
  return Record({{1, text}, {5, "+"}, {6, "-"}, {10, answer}});
}

// The right choice is marked with =, the others with ~, and a true/false record shrinks to {T} or
// {F} without its "+" and "-". The essay gets empty braces.
TEST(GiftQuestions, EachTypeAsGiftWritesIt) {
  const GiftText gift = QuestionsToGift(test::EveryTypeBank());
  // In the fourth question the C++ literal \\n is a backslash and an n in the file. A real line
  // break could not stand there for a new question line, since the reader joins lines of the file
  // with a blank.
  EXPECT_EQ(gift.text,
            "::Q1:: The earth is round. {T}\n\n"
            "::Q2:: 2 + 2 \\= ? {~3 =4}\n\n"
            "::Q3:: Water boils at ___ degrees C. {=100}\n\n"
            "::Q4:: Why is the sky blue?\\nUse two sentences. {}\n\n"
            "::Q5:: Fish can fly. {F}\n\n");
  EXPECT_TRUE(gift.losses.empty());
}

// The reader takes a leading [html] for a format marker and strips tags from unmarked text that
// looks like HTML. The [plain] in front stops both, and it covers the choices as well: without it
// <i>yes</i> would come back as yes.
TEST(GiftQuestions, TextThatLooksLikeHtmlOrAMarkerIsWrittenAsPlainText) {
  const std::vector<QuestionRecord> records = {
      Record({{1, "[html] is a marker"}, {10, "X"}}),
      Record({{1, "Is 1 <b> 2?"}, {5, "<i>yes</i>"}, {6, "&amp;"}, {10, "A"}}),
  };
  const GiftText gift = QuestionsToGift(records);
  EXPECT_EQ(gift.text, "::Q1:: [plain][html] is a marker {}\n\n::Q2:: [plain]Is 1 <b> 2? {=<i>yes</i> ~&amp;}\n\n");
  EXPECT_TRUE(gift.losses.empty());
}

// The characters ~ = # { } : and the backslash each get a backslash in front, in the answer as
// well as in the question. Text with none of them stays as it is.
TEST(GiftQuestions, SpecialCharactersAreEscaped) {
  const GiftText gift = QuestionsToGift({Record({{1, "a~b=c#d{e}f:g\\h"}, {10, "x:y"}})});
  EXPECT_EQ(gift.text, "::Q1:: a\\~b\\=c\\#d\\{e\\}f\\:g\\\\h {=x\\:y}\n\n");
}

TEST(GiftQuestions, EveryAwkwardRecordComesBackByteForByte) {
  const std::vector<QuestionRecord> records = AwkwardBank();
  const GiftText gift = QuestionsToGift(records);
  // The streamed message is evaluated only when the expectation fails, which is when losses has an
  // entry, so front() is never called on an empty list.
  EXPECT_TRUE(gift.losses.empty()) << gift.losses.front().record << ": " << gift.losses.front().reason;
  const std::vector<QuestionRecord> back = QuestionsFromGift(gift.text);
  // This has to be an ASSERT: the loop below indexes back with the positions of records.
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(back[i].Bytes(), records[i].Bytes()) << "record " << i + 1;
}

// A loss names its record by position, counted from 1, and gives a reason. Only the empty record
// is said to be left out; the other reasons tell what would come back changed.
TEST(GiftQuestions, RecordsGiftCannotCarryAreNamed) {
  // GIFT lists choices without their letters, so with A and C filled and B blank, "three" would
  // return as choice B. The small "b" is lost because the reader gives the key as a capital
  // letter.
  const std::vector<QuestionRecord> records = {
      Record({{1, "Gaps between choices"}, {5, "one"}, {7, "three"}, {10, "C"}}),
      QuestionRecord(),
      Record({{1, "Lower-case letter"}, {5, "one"}, {6, "two"}, {10, "b"}}),
      Record({{1, "True or false, with words"}, {5, "+True"}, {6, "-False"}, {10, "T"}}),
      Record({{1, "Fine"}, {10, "X"}}),
  };
  const GiftText gift = QuestionsToGift(records);
  ASSERT_EQ(gift.losses.size(), 4u);
  EXPECT_EQ(gift.losses[0].record, 1);
  EXPECT_EQ(gift.losses[0].reason, "choice B does not come back as it is");
  EXPECT_EQ(gift.losses[1].record, 2);
  EXPECT_EQ(gift.losses[1].reason, "an empty record: left out");
  EXPECT_EQ(gift.losses[2].record, 3);
  EXPECT_EQ(gift.losses[2].reason, "the answer does not come back as it is");
  EXPECT_EQ(gift.losses[3].record, 4);
  // Titles follow the position in the bank. If numbers were closed up after the empty record, a
  // later question would carry ::Q2::.
  EXPECT_EQ(gift.text.find("::Q2::"), std::string::npos);
}

// One whole GIFT file and the records it must give, in the order of the file.
struct ReadCase {
  const char* name;
  std::string text;
  std::vector<QuestionRecord> records;
};

// Covers forms the writer does not produce but the reader must take. Some turn on small
// differences: {TRUE}, {FALSE} and {T} are true/false, while {true} is a fill-in with the answer
// "true". Several = answers without any ~ become a fill-in that keeps the first one of full
// credit, so {#=%50%3:1 =4:0#yes} gives 4.
TEST(GiftQuestions, ReadsWhatOtherProgramsWrite) {
  // Weights override the marks: in {~%50%a ~%100%b ~%-50%c} the key is B though all three have ~.
  // A margin as in {#1822:5} is stored with the byte F1, the plus-minus sign of code page 437; its
  // literal is split before the 5 because a hex escape would swallow that digit.
  const ReadCase cases[] = {
      {"comments, a category, blank lines, CR LF",
       "// written by a platform\r\n$CATEGORY: $course$/Science\r\n\r\n\r\n// question: 1\r\n"
       "::Earth:: The earth is round.{TRUE}\r\n\r\n\r\n::Fish::Fish can fly.{FALSE}\r\n",
       {TrueFalse("The earth is round.", "T"), TrueFalse("Fish can fly.", "F")}},
      {"format markers and feedback",
       "::q1::[moodle]2 + 2 \\= ?{\n\t=4#right\n\t~3#no\n\t~%0%5\n}\n\n[markdown]Sky?{T#yes#no}\n\n"
       "[plain] Boils at?{=100 #### general feedback}",
       {Record({{1, "2 + 2 = ?"}, {5, "4"}, {6, "3"}, {7, "5"}, {10, "A"}}), TrueFalse("Sky?", "T"),
        Record({{1, "Boils at?"}, {10, "100"}})}},
      {"format markers and the category line in any case",
       "$category: Science\n[HTML]Sky  and sea?{T}\n\n$Category: Art\n\n[Plain]<b> as typed{F}",
       {TrueFalse("Sky and sea?", "T"), TrueFalse("<b> as typed", "F")}},
      {"no title, essays, the right answer last, weight 100",
       "Explain rain. {}\n\nPick one {~a ~b =%100%c}\n\nExplain snow. {####it is cold}\n",
       {Record({{1, "Explain rain."}, {10, "X"}}), Record({{1, "Pick one"}, {5, "a"}, {6, "b"}, {7, "c"}, {10, "C"}}),
        Record({{1, "Explain snow."}, {10, "X"}})}},
      {"text over several lines of the file, \\n and a byte-order mark",
       "\xEF\xBB\xBF::t::First part\n   goes on here\\nsecond line\\n\\n  fourth line {T}",
       {Record({{1, "First part goes on here"}, {2, "second line"}, {4, "  fourth line"}, {5, "+"}, {6, "-"}, {10, "T"}})}},
      {"a line of the file that ends just after \\n: the next line starts at its first word",
       "Look at the map !\\n\nWhat is the logo?\\n\n\\n\n   Say why. {}",
       {Record({{1, "Look at the map !"}, {2, "What is the logo?"}, {4, "Say why."}, {10, "X"}})}},
      {"CP437 letters", "Größe: \xC2\xBD café{=ñ}",
       {Record({{1, Utf8ToCp437("Größe: ½ café")}, {10, Utf8ToCp437("ñ")}})}},
      {"the answer inside the text: a blank in its place",
       "Grant is {~buried =entombed ~living} in Grant's tomb.\n\n{=Two} plus two is four.\n\nThe {=sun} rises.",
       {Record({{1, "Grant is _____ in Grant's tomb."}, {5, "buried"}, {6, "entombed"}, {7, "living"}, {10, "B"}}),
        Record({{1, "_____ plus two is four."}, {10, "Two"}}), Record({{1, "The _____ rises."}, {10, "sun"}})}},
      {"HTML as platforms write it",
       "[html]<p>Is <b>this</b> bold?<br>Say&nbsp;so &amp; more.</p>{T}\n\n"
       "[html]Plain words a platform marked as HTML{F}\n\n"
       "::t::<p dir=\"ltr\">Caf&eacute; &#8211; &quot;ok&quot;?</p>{=<i>yes</i> ~no}\n\n"
       "[markdown]Keep *stars* and <b> as typed{=x1}\n\n[moodle]Keep <b> as typed{=x2}\n\n"
       "[html]<b>Bold</b> sky?{T}",
       {Record({{1, "Is this bold?"}, {2, "Say so & more."}, {5, "+"}, {6, "-"}, {10, "T"}}),
        TrueFalse("Plain words a platform marked as HTML", "F"),
        Record({{1, Utf8ToCp437("Café - \"ok\"?")}, {5, "yes"}, {6, "no"}, {10, "A"}}),
        Record({{1, "Keep *stars* and <b> as typed"}, {10, "x1"}}), Record({{1, "Keep <b> as typed"}, {10, "x2"}}),
        Record({{1, "Bold sky?"}, {5, "+"}, {6, "-"}, {10, "T"}})}},
      {"the marks and weights of platforms",
       "Pick {~a ~=b ~c}\n\nArrow {=a -> b ~c}\n\nReset {=%reset}\n\nFull {~%50%a ~%100%b ~%-50%c}",
       {Record({{1, "Pick"}, {5, "a"}, {6, "b"}, {7, "c"}, {10, "B"}}),
        Record({{1, "Arrow"}, {5, "a -> b"}, {6, "c"}, {10, "A"}}), Record({{1, "Reset"}, {10, "%reset"}}),
        Record({{1, "Full"}, {5, "a"}, {6, "b"}, {7, "c"}, {10, "B"}})}},
      {"true and false as the reference importer reads them",
       "A {TRUE}\n\nB {FALSE#no#yes}\n\nC {T}\n\nD {true}",
       {TrueFalse("A", "T"), TrueFalse("B", "F"), TrueFalse("C", "T"), Record({{1, "D"}, {10, "true"}})}},
      {"numeric and several answers become fill-in",
       "Born? {#1822}\n\nNear? {#1822:5}\n\nRange? {#1..5}\n\nWho? {=no one =nobody}\n\nOr {#=%50%3:1 =4:0#yes}",
       {Record({{1, "Born?"}, {10, "1822"}}), Record({{1, "Near?"}, {10, "1822\xF1" "5"}}),
        Record({{1, "Range?"}, {10, "1..5"}}), Record({{1, "Who?"}, {10, "no one"}}), Record({{1, "Or"}, {10, "4"}})}},
      {"typographic punctuation and decomposed accents",
       "It\u2019s \u201Cn\u0303\u201D \u2013 wait\u2026{=cafe\u0301}",
       {Record({{1, Utf8ToCp437("It's \"ñ\" - wait...")}, {10, Utf8ToCp437("café")}})}},
  };
  for (const ReadCase& c : cases) {
    try {
      const std::vector<QuestionRecord> records = QuestionsFromGift(c.text);
      // A wrong count ends the whole test here, so later cases do not run. Going on would index
      // past the end of the shorter list.
      ASSERT_EQ(records.size(), c.records.size()) << c.name;
      for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].Bytes(), c.records[i].Bytes()) << c.name << ", question " << i + 1;
    } catch (const ImportRefused& refused) {
      // A refusal counts against its own case and the loop goes on, so one refused file does not
      // hide the results of the others.
      ADD_FAILURE() << c.name << ": refused: " << refused.refusals.front().reason;
    }
  }
}

TEST(GiftQuestions, LongTextIsWrappedAtWordBoundaries) {
  std::string text;
  for (int word = 0; word < 30; ++word) text += "word" + std::to_string(word % 10) + "xx ";  // 8 characters a word
  const std::vector<QuestionRecord> records = QuestionsFromGift(text + "{T}");
  ASSERT_EQ(records.size(), 1u);
  // Nine words and their blanks (71 characters) do not fit: eight words a line, four lines.
  EXPECT_EQ(records[0].Field(1), "word0xx word1xx word2xx word3xx word4xx word5xx word6xx word7xx" + std::string(7, ' '));
  EXPECT_EQ(records[0].Field(2).substr(0, 8), "word8xx ");
  EXPECT_EQ(records[0].Field(4).substr(0, 15), "word4xx word5xx");
  // The blank at a break is dropped and not carried over to the start of the next line.
  EXPECT_NE(records[0].Field(4)[0], ' ');
}

// A file that must be refused, the line the refusal must name, and a piece of its reason. Matching
// a piece leaves the rest of the wording free to change.
struct Refused {
  const char* name;
  std::string text;
  long line;
  std::string reasonPart;
};

TEST(GiftQuestions, RefusesWhatTheBankCannotHoldWithItsLine) {
  const std::string good = "::ok:: Fine {T}\n\n";
  // 4 * 71 is 284 characters, while four lines of 70 hold 280: four letters are left over for a
  // fifth line.
  const std::string tooLong = std::string(4 * 71, 'w');  // one long word per line: five lines
  // Several cases are refused because the record would mean something else in the bank: the answer
  // X marks a short-answer question, and choices starting with + and - mark true/false. {=a =b ~c}
  // is refused, whereas {=a =b} without a ~ would be read as a fill-in.
  const Refused cases[] = {
      {"six choices", good + "Q {=a ~b ~c ~d ~e\n~f}", 4, "more than five choices"},
      {"two right answers", good + "Q {=a =b ~c}", 3, "more than one right answer"},
      {"two full-credit choices", good + "Q {~%100%a ~%100%b ~c}", 3, "more than one right answer"},
      {"only partial credit", good + "Q {~%50%a ~%50%b}", 3, "no right answer"},
      {"matching", good + "Match {\n=cat -> meow\n=dog -> woof\n}", 3, "matching"},
      {"numeric that is no number", good + "Pi? {#three}", 3, "not a number"},
      {"numeric too long for the answer", good + "Pi? {#3.14159265358979}", 3, "holds 12"},
      {"an image", good + "[html]<p>Which is it? <img src=\"@@PLUGINFILE@@/a.png\"></p>{T}", 3, "an image"},
      {"a table", good + "<table><tr><td>1</td></tr></table> {T}", 3, "a table"},
      {"too long for four lines", good + tooLong + "{T}", 3, "too long for four lines"},
      {"answer longer than 12", good + "Q {=ABCDEFGHIJKLM}", 3, "13 characters long; it holds 12"},
      {"choice longer than 70", good + "Q {=" + std::string(71, 'c') + " ~b}", 3, "choice A is 71 characters"},
      {"no CP437 character", good + "Q \xE2\x98\x83 {T}", 3, "U+2603"},
      {"Latin-1 letter", good + "Q caf\xE9 {T}", 3, "not UTF-8"},
      {"sequence cut short", good + "Q \xE2\x80 {T}", 3, "not UTF-8"},
      {"two answers in braces", good + "Two {=2} and {=3}", 3, "second answer in braces"},
      {"unclosed block", good + "Q {=a ~b", 3, "never closed"},
      {"closing brace alone", good + "Q =a}", 3, "without its {"},
      {"no right choice", good + "Q {~a ~b}", 3, "no right answer"},
      {"answer X", good + "Q {=x}", 3, "short-answer question"},
      {"choice A with +", good + "Q {=+1 ~-1}", 3, "true/false"},
      {"a line break in a choice", good + "Q {=one\ntwo ~b}", 4, "line break inside choice A"},
  };
  for (const Refused& c : cases) {
    try {
      QuestionsFromGift(c.text);
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const ImportRefused& refused) {
      // Exactly one refusal also shows that the good question in front raised none.
      ASSERT_EQ(refused.refusals.size(), 1u) << c.name;
      EXPECT_EQ(refused.refusals[0].place.line, c.line) << c.name << ": " << refused.refusals[0].reason;
      EXPECT_NE(refused.refusals[0].reason.find(c.reasonPart), std::string::npos)
          << c.name << ": " << refused.refusals[0].reason;
    }
  }
}

// A text without braces asks nothing, so it yields a note and no record. The four questions after
// it are all kept, and each warning tells what the bank could not take over.
TEST(GiftQuestions, DescriptionsArePassedOverWithANoteAndChangesAreWarnedOf) {
  const ImportedQuestions read = ReadGiftQuestions(
      "// a comment\n::Intro:: Read the map before you answer.\n\n"
      "Who? {=no one =nobody}\n\nPick {~%50%a =b}\n\nNear? {#1822:5}\n\n::t:: {=Paris}\n");
  ASSERT_EQ(read.records.size(), 4u);
  // Counts refused questions only; the description passed over is not among them.
  EXPECT_EQ(read.leftOut, 0);
  ASSERT_EQ(read.notes.Count(), 1);
  EXPECT_EQ(read.notes.Listed()[0].place.line, 2);
  EXPECT_NE(read.notes.Listed()[0].reason.find("passed over"), std::string::npos);
  const struct {
    long line;
    const char* part;
  } warnings[] = {
      {4, "the other answers the file accepts are not kept: \"nobody\""},
      {6, "choice A of partial credit %50% is taken as wrong"},
      {8, "the key shows 1822\u00B15"},
      {10, "no question text"},
  };
  // The loop below runs to the same fixed 4, so a new entry in the table means changing both
  // numbers.
  ASSERT_EQ(read.warnings.Count(), 4);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(read.warnings.Listed()[k].place.line, warnings[k].line) << k;
    EXPECT_NE(read.warnings.Listed()[k].reason.find(warnings[k].part), std::string::npos) << read.warnings.Listed()[k].reason;
  }
}

// The reader does not stop at the first fault of a question. All four are listed, the question is
// left out once, and the good one after it is still read.
TEST(GiftQuestions, EveryProblemOfAQuestionIsListed) {
  const ImportedQuestions read =
      ReadGiftQuestions("Q \xE2\x98\x83 {=a =b ~\xE2\x98\x83 ~" + std::string(71, 'c') + "}\n\nFine {T}\n");
  EXPECT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.leftOut, 1);
  // The order is that of the checks, not of the text: the marks of the answers, then the choices C
  // and D, then the question text.
  ASSERT_EQ(read.refusals.Count(), 4);
  const std::vector<Refusal>& r = read.refusals.Listed();
  EXPECT_NE(r[0].reason.find("more than one right answer"), std::string::npos) << r[0].reason;
  EXPECT_NE(r[1].reason.find("U+2603"), std::string::npos) << r[1].reason;
  // Columns count characters from 1, not bytes. The snowman in choice C is the 13th character, but
  // its first byte is the 15th, because the snowman in the question takes three bytes.
  EXPECT_EQ(r[1].place.column, 13);
  EXPECT_NE(r[2].reason.find("choice D is 71 characters"), std::string::npos) << r[2].reason;
  EXPECT_NE(r[3].reason.find("U+2603"), std::string::npos) << r[3].reason;
  EXPECT_EQ(r[3].place.column, 3);
}

TEST(GiftQuestions, WhatTheReaderWouldMisreadIsWrittenSoThatItComesBack) {
  // Each record holds text that is also GIFT syntax, or lacks a part: TRUE as a fill-in answer
  // would otherwise read as true/false, and the last but two has an answer but no question.
  const std::vector<QuestionRecord> records = {
      Record({{1, "Weights"}, {5, "%50%x"}, {6, "%100%y"}, {10, "A"}}),
      Record({{1, "Weights, the right one second"}, {5, "%50%x"}, {6, "%100%y"}, {10, "B"}}),
      Record({{1, "Reset"}, {10, "%reset"}}),
      Record({{1, "Arrow in a choice"}, {5, "a -> b"}, {6, "c"}, {10, "A"}}),
      Record({{1, "Arrow in the answer"}, {10, "a -> b"}}),
      Record({{1, "Arrow and weight"}, {10, "%5%a->b"}}),
      Record({{10, "Paris"}}),
      Record({{1, "No answer yet"}}),
      Record({{1, "Looks like TRUE"}, {10, "TRUE"}}),
  };
  const GiftText gift = QuestionsToGift(records);
  EXPECT_TRUE(gift.losses.empty()) << gift.losses.front().record << ": " << gift.losses.front().reason;
  const std::vector<QuestionRecord> back = QuestionsFromGift(gift.text);
  ASSERT_EQ(back.size(), records.size()) << gift.text;
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(back[i].Bytes(), records[i].Bytes()) << "record " << i + 1;
  // The writer puts a weight of its own before each choice. The reader takes the first one off and
  // leaves the second as text, so ~%0%%50%x is the wrong choice "%50%x".
  EXPECT_NE(gift.text.find("{~%0%%50%x ~%100%%100%y}"), std::string::npos) << gift.text;
  // The lone answer is written without its =, which keeps the arrow from looking like a matching
  // pair.
  EXPECT_NE(gift.text.find("{a -> b}"), std::string::npos) << gift.text;
}

// The exception is thrown after the whole text is read and carries one entry for each refused
// question. The good question B is not returned in that case; ReadGiftQuestions would still hand
// it over.
TEST(GiftQuestions, EveryRefusedQuestionIsListed) {
  try {
    QuestionsFromGift("A {=a =b ~c}\n\nB {T}\n\n\nC {#x}\n");
    ADD_FAILURE() << "not refused";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 2u);
    EXPECT_EQ(refused.refusals[0].place.line, 1);
    EXPECT_EQ(refused.refusals[1].place.line, 6);
  }
}

}  // namespace
}  // namespace kwz
