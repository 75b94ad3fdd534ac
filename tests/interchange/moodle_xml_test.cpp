/*
 * Feeds Moodle XML to ReadMoodleXmlQuestions and checks records, refusals, warnings and notes, and
 * sends bank records through QuestionsToMoodleXml and back. Faults of a single question are listed
 * in the result while reading goes on; faults of the file as a whole, and more questions than the
 * bank has room for, throw ImportRefused. Small helpers build the XML with a fixed number of
 * lines, and the expected line numbers rest on that layout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "bank/awkward_bank.h"
#include "interchange/exchange_text.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/moodle_xml_writer.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::Record;

std::string Quiz(const std::string& questions) { return "<?xml version=\"1.0\"?>\n<quiz>\n" + questions + "</quiz>\n"; }

std::string Question(const std::string& type, const std::string& text, const std::string& rest) {
  return "<question type=\"" + type + "\">\n<questiontext format=\"html\"><text><![CDATA[" + text +
         "]]></text></questiontext>\n" + rest + "</question>\n";
}

std::string Answer(const std::string& fraction, const std::string& text) {
  return "<answer fraction=\"" + fraction + "\"><text>" + text + "</text></answer>\n";
}

// Puts the whole list into one string, so that a single comparison checks number, order, lines and
// wording. An empty string means that nothing was found. Columns are left out.
std::string Reasons(const FoundList& found) {
  std::string out;
  for (const Refusal& r : found.Listed()) out += std::to_string(r.place.line) + ":" + r.reason + "\n";
  return out;
}

// Records that the platform's own elements do not carry as they are.
std::vector<QuestionRecord> OddRecords() {
  // They fail in different ways: gaps between choices, keys in small letters or without a choice,
  // leading blanks, and bytes such as 01 and 02 that XML 1.0 does not allow even as character
  // references.
  return {
      QuestionRecord(),
      Record({{1, "Gap"}, {5, "a"}, {7, "c"}, {10, "C"}}),
      Record({{1, "Gap, and the glyphs of LF \x0A and CR \x0D"}, {5, "a"}, {7, "c"}, {10, "C"}}),
      Record({{1, "Small key"}, {5, "a"}, {6, "b"}, {10, "b"}}),
      Record({{1, "No such choice"}, {5, "a"}, {6, "b"}, {10, "Z"}}),
      Record({{2, "line 1 is blank"}, {5, "  indented choice"}, {6, "b"}, {10, "A"}}),
      Record({{1, "True, small"}, {5, "+"}, {6, "-"}, {10, "t"}}),
      Record({{1, "True with words"}, {5, "+Yes"}, {6, "-No"}, {10, "T"}}),
      Record({{1, "Fill-in with a choice B"}, {6, "stray"}, {10, "ANSWER"}}),
      Record({{1, "x short answer"}, {10, "x"}}),
      Record({{1, "Fill-in without an answer"}}),
      Record({{1, "Glyphs \x01\x02\x0F\x7F and a no-break\xFFspace"}, {5, "<b>&amp;</b>"}, {6, "]]>"}, {10, "A"}}),
  };
}

// The empty record has to come back too, as the equal counts show, although the GIFT writer leaves
// such a record out.
TEST(MoodleXml, EveryRecordComesBackByteForByte) {
  std::vector<QuestionRecord> records = test::AwkwardBank();
  for (const QuestionRecord& odd : OddRecords()) records.push_back(odd);
  const std::string xml = QuestionsToMoodleXml(records);
  const ImportedQuestions back = ReadMoodleXmlQuestions(xml);
  // Checked before the counts, so that a refused record shows its reason and not just a missing
  // entry.
  EXPECT_EQ(Reasons(back.refusals), "");
  ASSERT_EQ(back.records.size(), records.size());
  for (std::size_t k = 0; k < records.size(); ++k) EXPECT_EQ(back.records[k].Bytes(), records[k].Bytes()) << k;
}

TEST(MoodleXml, OrdinaryRecordsAreWrittenInThePlatformsOwnElementsAlone) {
  const std::string xml = QuestionsToMoodleXml(test::EveryTypeBank());
  // The extra element is for records the ordinary ones cannot carry. If it turned up here, the
  // writer would have judged a plain record not to come back by itself.
  EXPECT_EQ(xml.find(kMoodleXmlRecordElement), std::string::npos) << xml;
  EXPECT_NE(xml.find("<question type=\"truefalse\">"), std::string::npos);
  EXPECT_NE(xml.find("<question type=\"multichoice\">"), std::string::npos);
  EXPECT_NE(xml.find("<question type=\"shortanswer\">"), std::string::npos);
  EXPECT_NE(xml.find("<question type=\"essay\">"), std::string::npos);
  // Pins the line break and the indentation as well, so a change of layout in the writer fails
  // here.
  EXPECT_NE(xml.find("<answer fraction=\"100\" format=\"plain_text\">\n      <text>4</text>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<text>Why is the sky blue?\nUse two sentences.</text>"), std::string::npos) << xml;
  // Only what does not come back otherwise is kept beside the question.
  const std::string odd = QuestionsToMoodleXml({Record({{1, "Gap"}, {5, "a"}, {7, "c"}, {10, "C"}})});
  // Answers in the XML carry no letter, so with B blank the third choice would come back as B. Its
  // field number, 7, is what puts it back in place.
  EXPECT_NE(odd.find("<field n=\"7\">c</field>"), std::string::npos) << odd;
}

// Uses a second parser, because the reader under test might accept what the writer gets wrong.
// xmllint has to be on the path: without it the shell returns a nonzero status and the test fails.
TEST(MoodleXml, ExportIsWellFormedAsXmllintChecksIt) {
  test::TempFolder folder;
  std::vector<QuestionRecord> records = test::AwkwardBank();
  for (const QuestionRecord& odd : OddRecords()) records.push_back(odd);
  folder.Write("bank.xml", QuestionsToMoodleXml(records));
  // The single quotes keep a path with blanks in one piece. --noout prints no document, --nonet
  // forbids fetching over the network, and 2>&1 puts the error messages into the test's output.
  const std::string command = "xmllint --noout --nonet '" + (folder.Path() / "bank.xml").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// An empty refusals string means that the file is read without any. Otherwise it must match the
// output of Reasons exactly, with the line break at its end.
struct ReadCase {
  const char* what;
  std::string xml;
  std::vector<QuestionRecord> records;
  std::string refusals;  // line:reason lines
  std::size_t warnings = 0;
  std::size_t notes = 0;
};

// Refusals are compared in full, but warnings and notes only by their number.
TEST(MoodleXml, EachTypeIsReadAsThePlatformShowsIt) {
  // The answer of fraction 100 decides the key: Paris is second, so the key is B. The negative
  // fraction of Rome counts as plainly wrong and brings no warning, unlike the 50 in the partial
  // credit case.
  const std::string mc = Answer("0", "Lyon") + Answer("100", "Paris") + Answer("-33.33333", "Rome");
  const ReadCase cases[] = {
      {"multichoice", Quiz(Question("multichoice", "<p>Capital of <b>France</b>?</p>", mc)),
       {Record({{1, "Capital of France?"}, {5, "Lyon"}, {6, "Paris"}, {7, "Rome"}, {10, "B"}})}, ""},
      {"truefalse", Quiz(Question("truefalse", "Sky is blue", Answer("0", "true") + Answer("100", "false"))),
       {Record({{1, "Sky is blue"}, {5, "+"}, {6, "-"}, {10, "F"}})}, ""},
      {"shortanswer with two right answers",
       Quiz(Question("shortanswer", "Who?", Answer("100", "Grant") + Answer("100", "U. S. Grant") + Answer("0", "Lee"))),
       {Record({{1, "Who?"}, {10, "Grant"}})}, "", 1},
      {"numerical with a margin",
       Quiz(Question("numerical", "Born?", "<answer fraction=\"100\"><text>1822</text><tolerance>5</tolerance></answer>")),
       {Record({{1, "Born?"}, {10, "1822\xF1" "5"}})}, "", 1},
      {"essay", Quiz(Question("essay", "Why?", "")), {Record({{1, "Why?"}, {10, "X"}})}, ""},
      {"description and category",
       Quiz("<question type=\"category\"><category><text>$course$/A</text></category></question>\n" +
            Question("description", "Read this", "")),
       {}, "", 0, 2},
      {"partial credit", Quiz(Question("multichoice", "Q", Answer("100", "a") + Answer("50", "b"))),
       {Record({{1, "Q"}, {5, "a"}, {6, "b"}, {10, "A"}})}, "", 1},
      {"no type", Quiz("<question><questiontext><text>Q</text></questiontext>" + Answer("100", "a") + Answer("0", "b") + "</question>\n"),
       {Record({{1, "Q"}, {5, "a"}, {6, "b"}, {10, "A"}})}, "", 1},
      {"matching", Quiz(Question("matching", "Pair", "<subquestion><text>a</text></subquestion>")), {},
       "3:a matching question: the bank has no pairs\n"},
      {"cloze", Quiz(Question("cloze", "{1:SHORTANSWER:=x}", "")), {},
       "3:an embedded-answers (cloze) question: the bank holds one answer a question\n"},
      {"calculated", Quiz(Question("calculated", "{a}+{b}", "")), {}, "3:a calculated question: the bank holds no formulas\n"},
      {"several right", Quiz(Question("multichoice", "Q", "<single>false</single>" + Answer("50", "a") + Answer("50", "b"))), {},
       "3:several right answers (more than one may be chosen): the bank keeps one\n"},
      {"six choices",
       Quiz(Question("multichoice", "Q",
                     Answer("100", "a") + Answer("0", "b") + Answer("0", "c") + Answer("0", "d") + Answer("0", "e") + Answer("0", "f"))),
       {}, "10:more than five choices: the bank holds five\n"},
      {"no right answer", Quiz(Question("multichoice", "Q", Answer("0", "a") + Answer("0", "b"))), {},
       "3:no right answer (an answer of fraction 100) among the choices\n"},
      {"a long choice", Quiz(Question("multichoice", "Q", Answer("100", std::string(71, 'a')) + Answer("0", "b"))), {},
       "5:choice A is 71 characters long; it holds 70\n"},
      {"a long answer", Quiz(Question("shortanswer", "Q", Answer("100", "thirteen long"))), {},
       "5:answer is 13 characters long; it holds 12\n"},
      {"a table", Quiz(Question("essay", "<table><tr><td>1</td></tr></table>", "")), {},
       "4:HTML <table> (a table) cannot be text: the bank holds plain text\n"},
      {"a letter no code page holds", Quiz(Question("essay", "\xE2\x98\x83 snow", "")), {},
       "4:the character \xE2\x98\x83 (U+2603) is not in code page 437, which the bank holds\n"},
  };
  for (const ReadCase& c : cases) {
    const ImportedQuestions read = ReadMoodleXmlQuestions(c.xml);
    EXPECT_EQ(Reasons(read.refusals), c.refusals) << c.what;
    // Each refused case holds a single question, hence 1. The category and the description bring
    // notes and do not count as left out.
    EXPECT_EQ(read.leftOut, c.refusals.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(read.warnings.Count(), static_cast<long>(c.warnings)) << c.what << "\n" << Reasons(read.warnings);
    EXPECT_EQ(read.notes.Count(), static_cast<long>(c.notes)) << c.what;
    // Stops the test on a wrong count, since the next line indexes both lists.
    ASSERT_EQ(read.records.size(), c.records.size()) << c.what;
    for (std::size_t k = 0; k < c.records.size(); ++k) EXPECT_EQ(read.records[k].Bytes(), c.records[k].Bytes()) << c.what;
  }
}

// Forty words of five characters make 200. Fourteen fit on a line, 14 * 5 - 1 = 69 characters, as
// a fifteenth would need 74; the text therefore ends on the third line with twelve words.
TEST(MoodleXml, LongTextIsWrappedIntoFourLinesAndLongerTextRefused) {
  std::string words;
  while (words.size() < 200) words += "word ";
  const ImportedQuestions read = ReadMoodleXmlQuestions(Quiz(Question("essay", "<p>" + words + "</p>", "")));
  ASSERT_EQ(read.records.size(), 1u) << Reasons(read.refusals);
  EXPECT_EQ(TrimTrailingBlanks(read.records[0].FieldView(1)).size(), 69u);
  EXPECT_FALSE(read.records[0].FieldBlank(3));
  // Eighty words need six lines, and four lines hold only 56 of them.
  std::string more = words + words;
  const ImportedQuestions refused = ReadMoodleXmlQuestions(Quiz(Question("essay", more, "")));
  EXPECT_EQ(Reasons(refused.refusals), "4:the question is too long for four lines of 70 characters\n");
}

TEST(MoodleXml, HtmlsNamedEntitiesAreReadWhereXmlDoesNotDeclareThem) {
  // Outside CDATA, as older exports write it: not well-formed XML, yet the platform wrote it.
  const std::string xml = Quiz(
      "<question type=\"essay\"><questiontext format=\"html\"><text>Caf&eacute;&nbsp;&amp;&lt;b&gt;"
      "bold&lt;/b&gt; &rsquo;</text></questiontext></question>\n"
      "<question type=\"essay\"><questiontext format=\"plain_text\"><text><![CDATA[&eacute; stays]]></text>"
      "</questiontext></question>\n");
  // The first text is decoded twice: as XML, &amp;&lt;b&gt; becomes &<b>, and then as HTML the tag
  // is dropped and the & stays. The second is marked plain_text and stands in CDATA, so neither
  // step touches its &eacute;.
  const ImportedQuestions read = ReadMoodleXmlQuestions(xml);
  EXPECT_EQ(Reasons(read.refusals), "");
  ASSERT_EQ(read.records.size(), 2u);
  EXPECT_EQ(read.records[0].Bytes(), Record({{1, Utf8ToCp437("Café &bold '")}, {10, "X"}}).Bytes());
  EXPECT_EQ(read.records[1].Bytes(), Record({{1, "&eacute; stays"}, {10, "X"}}).Bytes());
}

TEST(MoodleXml, FilesAreReadAsTheyAreFound) {
  const std::string bare = "<question type=\"essay\"><questiontext><text>Why?</text></questiontext></question>";
  const QuestionRecord why = Record({{1, "Why?"}, {10, "X"}});
  // FF FE is the byte-order mark of little-endian UTF-16.
  std::string utf16 = "\xFF\xFE";
  // A zero byte after each character gives UTF-16 only because the text is pure ASCII. The braces
  // build a string of exactly two characters, the zero included.
  for (char c : "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + bare) utf16 += std::string{c, '\0'};
  const std::string files[] = {
      bare,                                                 // a lone question, no declaration
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<quiz>\r\n" + bare + "\r\n</quiz>\r\n",  // BOM, CRLF
      utf16,
  };
  for (const std::string& file : files) {
    // The reader gets text, not the bytes of the file: DecodedText has to deal with the byte-order
    // mark and UTF-16 first.
    const ImportedQuestions read = ReadMoodleXmlQuestions(DecodedText(file, ""));
    EXPECT_EQ(Reasons(read.refusals), "");
    ASSERT_EQ(read.records.size(), 1u);
    EXPECT_EQ(read.records[0].Bytes(), why.Bytes());
  }
  // Places are those of the file, whatever its line ends.
  const ImportedQuestions cr = ReadMoodleXmlQuestions("<quiz>\r\r<question type=\"ordering\"/>\r</quiz>");
  EXPECT_EQ(Reasons(cr.refusals), "3:an ordering question: the bank holds no such questions\n");
  EXPECT_EQ(cr.refusals.Listed()[0].place.column, 1);
}

// The question is kept without its picture, whereas the GIFT reader refuses a question with an
// image.
TEST(MoodleXml, ImagesAreLeftOutWithAWarning) {
  const std::string xml = Quiz(Question(
      "multichoice", "<p>Logo <img src=\"@@PLUGINFILE@@/logo.png\" alt=\"\"> here</p>",
      "<file name=\"logo.png\" encoding=\"base64\">iVBORw0KGgo=</file>" + Answer("100", "a") + Answer("0", "b")));
  // The <file> sits beside the text inside <questiontext>: it is named once with the image.
  const ImportedQuestions read = ReadMoodleXmlQuestions(xml);
  EXPECT_EQ(Reasons(read.refusals), "");
  ASSERT_EQ(read.records.size(), 1u);
  // The blanks on both sides of the removed image run together into one.
  EXPECT_EQ(read.records[0].Bytes(), Record({{1, "Logo here"}, {5, "a"}, {6, "b"}, {10, "A"}}).Bytes());
  EXPECT_EQ(Reasons(read.warnings), "4:an image is left out of the text: the bank holds text only\n");
}

// For faults that stop the whole file: the reader must throw, with a single refusal. The ASSERT
// leaves only this helper, so the calls after a failed one still run.
void ExpectRefusedAt(const std::string& xml, long line, const std::string& part) {
  try {
    ReadMoodleXmlQuestions(xml);
    ADD_FAILURE() << "not refused: " << xml;
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_EQ(refused.refusals[0].place.line, line) << refused.refusals[0].reason;
    EXPECT_NE(refused.refusals[0].reason.find(part), std::string::npos) << refused.refusals[0].reason;
  }
}

TEST(MoodleXml, EntitiesOfTheFilesOwnAndExternalOnesAreRefusedWithTheirLine) {
  const std::string laughs =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE quiz [\n <!ENTITY lol \"lol\">\n"
      " <!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
      " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n]>\n"
      "<quiz><question type=\"essay\"><questiontext><text>&lol3;</text></questiontext></question></quiz>\n";
  ExpectRefusedAt(laughs, 3, "declares an entity of its own");
  ExpectRefusedAt("<?xml version=\"1.0\"?>\n\n<!DOCTYPE quiz [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<quiz>&x;</quiz>",
                  3, "declares an entity of its own");
  ExpectRefusedAt("<!DOCTYPE quiz SYSTEM \"http://example.com/quiz.dtd\">\n<quiz/>", 1, "external DTD");
  // An entity neither XML nor HTML knows, and markup that is not XML.
  ExpectRefusedAt("<quiz>\n<question type=\"essay\">&nosuch;</question>\n</quiz>", 2, "nosuch");
  ExpectRefusedAt("<quiz>\n<question type=\"essay\">\n</quiz>", 3, "not well-formed XML");
  // A DOCTYPE that declares nothing is read.
  EXPECT_EQ(ReadMoodleXmlQuestions("<!DOCTYPE quiz>\n<quiz/>").records.size(), 0u);
}

}  // namespace
}  // namespace kwz

namespace kwz {
namespace {

// The category stands in front to show that it takes no place in the count: the 300 essays after
// it are all read.
TEST(MoodleXml, ReadingStopsAtTheQuestionNoBankHasRoomFor) {
  std::string questions = "<question type=\"category\"><category><text>a</text></category></question>\n";
  for (int k = 0; k < 300; ++k) questions += "<question type=\"essay\"><questiontext><text>Q</text></questiontext></question>\n";
  EXPECT_EQ(ReadMoodleXmlQuestions(Quiz(questions)).records.size(), 300u);
  // The 301st question is of a type that would normally be listed as refused. Here the limit comes
  // first and throws, and the essay behind it adds no second refusal.
  questions += "<question type=\"ordering\"/>\n<question type=\"essay\"/>\n";
  try {
    ReadMoodleXmlQuestions(Quiz(questions));
    ADD_FAILURE() << "301 questions read";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 1u);
    EXPECT_EQ(refused.refusals[0].place.line, 304);
    EXPECT_NE(refused.refusals[0].reason.find("question 301"), std::string::npos) << refused.refusals[0].reason;
  }
}

}  // namespace
}  // namespace kwz
