#include "interchange/gift_questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/awkward_bank.h"
#include "interchange/exchange_text.h"

namespace kwz {
namespace {

using test::AwkwardBank;
using test::Record;

QuestionRecord TrueFalse(const std::string& text, const char* answer) {
  return Record({{1, text}, {5, "+"}, {6, "-"}, {10, answer}});
}

TEST(GiftQuestions, EachTypeAsGiftWritesIt) {
  const GiftText gift = QuestionsToGift(test::EveryTypeBank());
  EXPECT_EQ(gift.text,
            "::Q1:: The earth is round. {T}\n\n"
            "::Q2:: 2 + 2 \\= ? {~3 =4}\n\n"
            "::Q3:: Water boils at ___ degrees C. {=100}\n\n"
            "::Q4:: Why is the sky blue?\\nUse two sentences. {}\n\n"
            "::Q5:: Fish can fly. {F}\n\n");
  EXPECT_TRUE(gift.losses.empty());
}

TEST(GiftQuestions, TextThatLooksLikeHtmlOrAMarkerIsWrittenAsPlainText) {
  const std::vector<QuestionRecord> records = {
      Record({{1, "[html] is a marker"}, {10, "X"}}),
      Record({{1, "Is 1 <b> 2?"}, {5, "<i>yes</i>"}, {6, "&amp;"}, {10, "A"}}),
  };
  const GiftText gift = QuestionsToGift(records);
  EXPECT_EQ(gift.text, "::Q1:: [plain][html] is a marker {}\n\n::Q2:: [plain]Is 1 <b> 2? {=<i>yes</i> ~&amp;}\n\n");
  EXPECT_TRUE(gift.losses.empty());
}

TEST(GiftQuestions, SpecialCharactersAreEscaped) {
  const GiftText gift = QuestionsToGift({Record({{1, "a~b=c#d{e}f:g\\h"}, {10, "x:y"}})});
  EXPECT_EQ(gift.text, "::Q1:: a\\~b\\=c\\#d\\{e\\}f\\:g\\\\h {=x\\:y}\n\n");
}

TEST(GiftQuestions, EveryAwkwardRecordComesBackByteForByte) {
  const std::vector<QuestionRecord> records = AwkwardBank();
  const GiftText gift = QuestionsToGift(records);
  EXPECT_TRUE(gift.losses.empty()) << gift.losses.front().record << ": " << gift.losses.front().reason;
  const std::vector<QuestionRecord> back = QuestionsFromGift(gift.text);
  ASSERT_EQ(back.size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(back[i].Bytes(), records[i].Bytes()) << "record " << i + 1;
}

TEST(GiftQuestions, RecordsGiftCannotCarryAreNamed) {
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
  EXPECT_EQ(gift.text.find("::Q2::"), std::string::npos);
}

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<QuestionRecord> records;
};

TEST(GiftQuestions, ReadsWhatOtherProgramsWrite) {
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
      {"no title, essays, the right answer last, weight 100",
       "Explain rain. {}\n\nPick one {~a ~b =%100%c}\n\nExplain snow. {####it is cold}\n",
       {Record({{1, "Explain rain."}, {10, "X"}}), Record({{1, "Pick one"}, {5, "a"}, {6, "b"}, {7, "c"}, {10, "C"}}),
        Record({{1, "Explain snow."}, {10, "X"}})}},
      {"text over several lines of the file, \\n and a byte-order mark",
       "\xEF\xBB\xBF::t::First part\n   goes on here\\nsecond line\\n\\n  fourth line {T}",
       {Record({{1, "First part goes on here"}, {2, "second line"}, {4, "  fourth line"}, {5, "+"}, {6, "-"}, {10, "T"}})}},
      {"CP437 letters", "Größe: \xC2\xBD café{=ñ}",
       {Record({{1, Utf8ToCp437("Größe: ½ café")}, {10, Utf8ToCp437("ñ")}})}},
  };
  for (const ReadCase& c : cases) {
    try {
      const std::vector<QuestionRecord> records = QuestionsFromGift(c.text);
      ASSERT_EQ(records.size(), c.records.size()) << c.name;
      for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].Bytes(), c.records[i].Bytes()) << c.name << ", question " << i + 1;
    } catch (const ImportRefused& refused) {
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
  EXPECT_NE(records[0].Field(4)[0], ' ');
}

struct Refused {
  const char* name;
  std::string text;
  long line;
  std::string reasonPart;
};

TEST(GiftQuestions, RefusesWhatTheBankCannotHoldWithItsLine) {
  const std::string good = "::ok:: Fine {T}\n\n";
  const std::string tooLong = std::string(4 * 71, 'w');  // one long word per line: five lines
  const Refused cases[] = {
      {"six choices", good + "Q {=a ~b ~c ~d ~e\n~f}", 4, "more than five choices"},
      {"two right answers", good + "Q {=a =b ~c}", 3, "more than one right answer"},
      {"alternative short answers", good + "Q {=a =b}", 3, "more than one right answer"},
      {"partial credit", good + "Q {=a ~%50%b}", 3, "partial credit"},
      {"matching", good + "Match {\n=cat -> meow\n=dog -> woof\n}", 4, "matching"},
      {"numeric range", good + "Pi? {#3.14:0.01}", 3, "numeric"},
      {"HTML marker", good + "[html]<p>Q</p>{T}", 3, "HTML"},
      {"HTML tags", good + "::t::Is <b>this</b> bold?{T}", 3, "HTML"},
      {"HTML in a choice", good + "Q {=<i>a</i> ~b}", 3, "HTML in an answer"},
      {"HTML entity", good + "Q&nbsp;R {T}", 3, "HTML"},
      {"too long for four lines", good + tooLong + "{T}", 3, "too long for four lines"},
      {"answer longer than 12", good + "Q {=ABCDEFGHIJKLM}", 3, "13 characters long; it holds 12"},
      {"choice longer than 70", good + "Q {=" + std::string(71, 'c') + " ~b}", 3, "choice A is 71 characters"},
      {"no CP437 character", good + "Q \xE2\x80\x94 {T}", 3, "U+2014"},
      {"Latin-1 letter", good + "Q caf\xE9 {T}", 3, "not UTF-8"},
      {"sequence cut short", good + "Q \xE2\x80 {T}", 3, "not UTF-8"},
      {"no answer block", good + "Just a description.", 3, "no answer in braces"},
      {"answer inside the text", good + "The {=sun} rises.", 3, "text after the answer"},
      {"unclosed block", good + "Q {=a ~b", 3, "never closed"},
      {"no right choice", good + "Q {~a ~b}", 3, "no right answer"},
      {"answer X", good + "Q {=x}", 3, "short-answer question"},
      {"choice A with +", good + "Q {=+1 ~-1}", 3, "true/false"},
      {"no question text", good + "::t:: {T}", 3, "no question text"},
  };
  for (const Refused& c : cases) {
    try {
      QuestionsFromGift(c.text);
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const ImportRefused& refused) {
      ASSERT_EQ(refused.refusals.size(), 1u) << c.name;
      EXPECT_EQ(refused.refusals[0].place.line, c.line) << c.name << ": " << refused.refusals[0].reason;
      EXPECT_NE(refused.refusals[0].reason.find(c.reasonPart), std::string::npos)
          << c.name << ": " << refused.refusals[0].reason;
    }
  }
}

TEST(GiftQuestions, EveryRefusedQuestionIsListed) {
  try {
    QuestionsFromGift("A {=a =b}\n\nB {T}\n\n\nC {#1}\n");
    ADD_FAILURE() << "not refused";
  } catch (const ImportRefused& refused) {
    ASSERT_EQ(refused.refusals.size(), 2u);
    EXPECT_EQ(refused.refusals[0].place.line, 1);
    EXPECT_EQ(refused.refusals[1].place.line, 6);
  }
}

}  // namespace
}  // namespace kwz
