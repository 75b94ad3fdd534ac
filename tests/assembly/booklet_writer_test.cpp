/*
 * Checks the booklet text and the answer key made from a question bank, both through calls on
 * single records and through whole runs from bank file to TEST1.TXT. Whole runs share one path:
 * the bank goes into the rig's folder, the answers are scripted, the questions are divided into
 * types, and the tallies from that step drive the writing. Results are read back from the text
 * file, the returned Booklet and the screens the rig recorded. A script needs one points line for
 * each type that has questions, then the shuffle answer. The shuffle tests number their question
 * texts so the written order can be recovered.
 */
#include "assembly/booklet_text.h"
#include "assembly/booklet_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "assembly/tallies.h"
#include "bank/bank_files.h"
#include "kernel/file_numbers.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::Record;
using test::TestRig;

const std::string k70(70, ' ');
// Pads to the 70 characters of a record field, as written in the booklet. The text must not be
// longer than 70: the unsigned subtraction would wrap and the string constructor would throw.
std::string F(const std::string& text) { return text + std::string(70 - text.size(), ' '); }

// Runs the tallies and the writer over a bank, the way the P activity does
// after its dialogue: `keys` are the points answers and the shuffle answer.
BookletSetup QuizSetup(int requested) {
  BookletSetup setup;
  // Must agree with the QUIZ.FIL that WriteTest puts in the folder, as TEST1 must with the
  // TEST1.TXT the tests read back.
  setup.bankName = "QUIZ";
  setup.outputName = "TEST1";
  setup.wordProcessorPath = "";
  setup.requestedCount = requested;
  return setup;
}

Booklet WriteTest(TestRig& rig, const std::vector<QuestionRecord>& bank, int requested,
                  const std::vector<std::string>& points, const std::string& shuffle) {
  test::WriteBank(rig.folder, "QUIZ.FIL", bank);
  Context& c = rig.context;
  const BookletSetup setup = QuizSetup(requested);
  // All answers are queued before either step runs, because both steps take their input from the
  // same script: the points lines go to DivideIntoTypes, and the shuffle key is left for
  // WriteBookletFiles.
  for (const std::string& p : points) rig.Line(p);
  rig.Type(shuffle);
  const Tallies tallies = DivideIntoTypes(c, setup);
  return WriteBookletFiles(c, setup, tallies).booklet;
}

// The booklet's keys by question number (entry 0 unused).
std::vector<std::string> KeysOf(const Booklet& booklet) {
  std::vector<std::string> keys(1);
  for (const BookletQuestion& q : booklet.questions) keys.push_back(q.key);
  return keys;
}

// Three points answers serve four types here, since a type without questions is not asked about. A
// fourth line would be left over for the shuffle question.
TEST(BookletWriter, NoTrueFalseQuestionsMakeMultipleChoicePartOne) {
  TestRig rig;
  const Booklet booklet = WriteTest(rig, test::NoTrueFalseBank(), 12, {"2", "0", "5"}, "N");
  EXPECT_EQ(rig.folder.Read("TEST1.TXT"), test::Golden("no_true_false.txt"));
  EXPECT_EQ(booklet.questions.size(), 12u);
}

TEST(BookletWriter, TheTeacherSeesEachQuestionBeingWritten) {
  TestRig rig;
  WriteTest(rig, test::EveryTypeBank(), 5, {"1", "3", "2", "10"}, "N");
  std::vector<std::string> progress;
  // Goes through every recorded screen, not just the last, because each number overwrites the one
  // before it on row 14. The 25 characters kept hold the 23 of "Now printing question #" plus a
  // blank and one digit, enough for this five-question test.
  for (const std::string& shown : rig.display.shown) {
    // The progress is written over the start of the line naming the file.
    const std::string row = test::ShownRow(shown, 14).substr(0, 25);
    if (row.rfind("Now printing question #", 0) == 0) progress.push_back(row);
  }
  const std::vector<std::string> expected = {"Now printing question # 1", "Now printing question # 2",
                                             "Now printing question # 3", "Now printing question # 4",
                                             "Now printing question # 5"};
  // Comparing the whole list also fails on a number that is skipped, repeated or out of order.
  EXPECT_EQ(progress, expected);
}

TEST(BookletWriter, TheFinishedTestIsOnDiskBeforeAnythingIsPrinted) {
  TestRig rig;
  test::WriteBank(rig.folder, "QUIZ.FIL", test::EveryTypeBank());
  // An older file of the same name is put there first, so the final comparison also shows that its
  // text was replaced and not added to.
  rig.folder.Write("TEST1.TXT", "an older test");
  Context& c = rig.context;
  const BookletSetup setup = QuizSetup(5);
  for (const char* p : {"1", "3", "2", "10"}) rig.Line(p);
  rig.Type("N");
  const Tallies tallies = DivideIntoTypes(c, setup);
  WriteBookletFiles(c, setup, tallies);
  // The file has to be closed by the time the writer returns; only then is its content compared.
  EXPECT_FALSE(c.files.IsOpen(FILE_TEST_TEXT));
  EXPECT_EQ(rig.folder.Read("TEST1.TXT"), test::Golden("every_type.txt"));
}

TEST(BookletWriter, EveryTypeInItsOwnNumberedPart) {
  TestRig rig;
  WriteTest(rig, test::EveryTypeBank(), 5, {"1", "3", "2", "10"}, "N");
  EXPECT_EQ(rig.folder.Read("TEST1.TXT"), test::Golden("every_type.txt"));
}

TEST(BookletWriter, AnEmptyTestHoldsOnlyTheGeneralDirections) {
  TestRig rig;
  // With no questions requested there are no points answers to script, so the Y is the only key.
  const Booklet booklet = WriteTest(rig, test::EveryTypeBank(), 0, {}, "Y");
  EXPECT_EQ(rig.folder.Read("TEST1.TXT"), test::Golden("empty.txt"));
  EXPECT_TRUE(booklet.questions.empty());
  // The shuffle question is still asked (and the Y answered).
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
}

// A crafted bank's control bytes (ESC, BEL, a CR or LF inside a field) would
// run as commands when the text file is shown (cat T.TXT), or break its
// lines: each is written as a blank, and every other byte as it stands.
TEST(BookletWriter, TheTextFileCarriesNoControlByteButItsLineEnds) {
  // Builds the same three records with different fillers, one of each of three types: multiple
  // choice, fill-in and true/false. The control bytes thus pass through question lines, a choice
  // and a true/false text.
  auto bank = [](const std::string& esc, const std::string& bel, const std::string& cr, const std::string& nul) {
    return std::vector<QuestionRecord>{
        Record({{1, "Caf\x82 " + esc + "[2J" + bel}, {2, "line" + cr + "two"}, {5, "x" + esc}, {6, "y"}, {10, "B"}}),
        Record({{1, "The " + bel + "sun" + nul + "rises"}, {10, "east"}}),
        Record({{1, "\xE1 is beta" + esc}, {5, "+"}, {6, "-"}, {10, "T"}}),
    };
  };
  TestRig crafted;
  // The NUL is passed as a counted string because a "\0" literal would arrive as an empty string
  // and test nothing.
  WriteTest(crafted, bank("\x1b", "\x07", "\r\n", std::string(1, '\0')), 3, {"1", "2", "3"}, "N");
  TestRig blanked;
  // Each control byte has exactly one blank as its counterpart, so CR LF becomes two blanks. Equal
  // files then prove that no byte was dropped or merged and that the columns did not shift.
  WriteTest(blanked, bank(" ", " ", "  ", " "), 3, {"1", "2", "3"}, "N");
  const std::string text = crafted.folder.Read("TEST1.TXT");
  EXPECT_EQ(text, blanked.folder.Read("TEST1.TXT"));
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Without the cast, CP437 bytes from 0x80 up would be negative where char is signed, and would
    // fail the 0x20 check below.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      // A CR as the very last byte fails here too, since substr then returns one character only.
      EXPECT_EQ(text.substr(i, 2), "\r\n") << "at " << i;
    } else if (c == '\n') {
      EXPECT_EQ(text[i - 1], '\r') << "at " << i;
    } else {
      EXPECT_GE(c, 0x20) << "at " << i;
    }
  }
  // The bank's own characters (CP437 letters) stay the bytes they are.
  EXPECT_NE(text.find("Caf\x82"), std::string::npos);
  EXPECT_NE(text.find("\xE1 is beta"), std::string::npos);
}

// The number is written after one blank and filled up to six characters: 9 takes four blanks after
// it, 10 takes three and 100 takes two. Numbers of up to three digits therefore leave the text in
// the same column.
TEST(BookletWriter, TheNumberPaddingPutsTheTextInColumnSeven) {
  const QuestionRecord r = Record({{1, "Text"}, {10, "east"}});
  EXPECT_EQ(QuestionBlock(9, r)[0], " 9    " + F("Text"));
  EXPECT_EQ(QuestionBlock(10, r)[0], " 10   " + F("Text"));
  EXPECT_EQ(QuestionBlock(99, r)[0], " 99   " + F("Text"));
  EXPECT_EQ(QuestionBlock(100, r)[0], " 100  " + F("Text"));
  EXPECT_EQ(QuestionBlock(300, r)[0], " 300  " + F("Text"));
}

// The first question line carries the number and the following ones six blanks, so that the texts
// line up. An empty line parts them from the choices, and two more close the block.
TEST(BookletWriter, QuestionLinesStopAtTheFirstBeginningWithABlank) {
  const QuestionRecord all = Record({{1, "one"}, {2, "two"}, {3, "three"}, {4, "four"}, {5, "a"}, {10, "A"}});
  const std::vector<std::string> four = {" 1    " + F("one"), "      " + F("two"), "      " + F("three"),
                                         "      " + F("four"), "", "   A. " + F("a"), "", ""};
  EXPECT_EQ(QuestionBlock(1, all), four);
  // Line 3 begins with a blank: line 4 is not written although it holds text.
  const QuestionRecord gap = Record({{1, "one"}, {2, "two"}, {3, " three"}, {4, "four"}, {5, "a"}, {10, "A"}});
  const std::vector<std::string> two = {" 1    " + F("one"), "      " + F("two"), "", "   A. " + F("a"), "", ""};
  EXPECT_EQ(QuestionBlock(1, gap), two);
}

// Only the first character of a choice decides. "-anything" is shown as False whatever follows the
// sign, while " +late" begins with a blank and stays ordinary text. An empty choice comes back as
// 70 blanks, not as an empty string.
TEST(BookletWriter, ChoiceDisplayTexts) {
  const QuestionRecord r = Record({{5, "+"}, {6, "-anything"}, {7, "plain"}, {8, " +late"}});
  EXPECT_EQ(ChoiceDisplayText(r, 5), "True");
  EXPECT_EQ(ChoiceDisplayText(r, 6), "False");
  EXPECT_EQ(ChoiceDisplayText(r, 7), F("plain"));
  EXPECT_EQ(ChoiceDisplayText(r, 8), F(" +late"));
  EXPECT_EQ(ChoiceDisplayText(r, 9), k70);
}

TEST(BookletWriter, ATrueFalseRecordWithAnXAnswerGetsBothForms) {
  // Choice A "+" decides true/false; the X answer still adds the two empty lines.
  const QuestionRecord r = Record({{1, "Odd one"}, {5, "+"}, {6, "-"}, {10, "X"}});
  const std::vector<std::string> block = {" 1    " + F("Odd one"), "", "", "", "      <T>rue  or  <F>alse", "", ""};
  EXPECT_EQ(QuestionBlock(1, r), block);
}

// A blank second character means a one-character key: "A B" gives "A", and an empty answer gives a
// single blank. Otherwise the entry is twelve characters wide, so "east" gets eight blanks after
// it. The first character does not matter: " B" is still a twelve-character entry.
TEST(BookletWriter, AnswerKeyEntryIsDecidedByTheSecondCharacter) {
  struct Case {
    const char* answer;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"A", "A"},
      {"east", "east        "},
      {"A B", "A"},
      {"", " "},
      {"x", "x"},
      {"AB", "AB          "},
      {" B", " B          "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnswerKeyEntry(Record({{10, c.answer}})), c.expected) << '"' << c.answer << '"';
}

TEST(BookletWriter, TheAnswerKeyFollowsTheTestsNumbering) {
  TestRig rig;
  const std::vector<std::string> key = KeysOf(WriteTest(rig, test::NoTrueFalseBank(), 12, {"2", "0", "5"}, "N"));
  // Multiple choice 1-7 (records 1-5, 8, 12), fill-in 8-10 (6, 9, 11), short answer 11-12 (7, 10).
  const std::vector<std::string> expected = {"A", "B", "C", "C", "AB          ", "B", "X.          ",
                                             "east        ", " ", "A", "x", "X"};
  // The key counts from 1 and the expected list from 0. Question 6, for instance, is the sixth
  // multiple choice question, record 8, whose key "B" is expected[5].
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(key[static_cast<std::size_t>(n)], expected[static_cast<std::size_t>(n - 1)]) << n;
}

TEST(BookletWriter, AnEarlierTestsAnswerKeyIsReplacedUpToTheNewCount) {
  TestRig rig;
  WriteTest(rig, test::EveryTypeBank(), 5, {"1", "1", "1", "1"}, "N");
  // The second run uses the same rig and output name. Its three questions fall into three
  // different types, hence three points answers instead of four.
  const std::vector<std::string> key = KeysOf(WriteTest(rig, test::EveryTypeBank(), 3, {"1", "1", "1"}, "N"));
  EXPECT_EQ(key[1], "T");
  EXPECT_EQ(key[2], "B");
  EXPECT_EQ(key[3], "100         ");
  EXPECT_EQ(key.size(), 4u);  // nothing of the earlier, longer test
}

TEST(BookletWriter, TheProgressLinesOnTheScreen) {
  TestRig rig;
  WriteTest(rig, test::EveryTypeBank(), 5, {"1", "3", "2", "10"}, "N");
  // The last question's number over the start of "Now sending your test to an ASCII disk file -> ...".
  EXPECT_EQ(rig.Row(14), "Now printing question # 5 n ASCII disk file -> TEST1.TXT");
  EXPECT_EQ(rig.Row(15), "");
  EXPECT_EQ(rig.Row(16), "Do you want to RANDOMIZE the order of questions within each part (Y/N) ?");
  // The accepted key is not shown.
  EXPECT_EQ(rig.screen.At(16, 75).character, ' ');
}

TEST(BookletWriter, TheShuffleQuestionRefusesOtherKeys) {
  TestRig rig;
  // The q and the ESC are each refused with a bell. The lower-case n is then accepted as No, which
  // the unshuffled golden file confirms.
  WriteTest(rig, test::EveryTypeBank(), 5, {"1", "3", "2", "10"}, "q\x1bn");
  EXPECT_EQ(rig.bell.rings, 2);
  EXPECT_EQ(rig.folder.Read("TEST1.TXT"), test::Golden("every_type.txt"));
}

// The record numbers of the questions as written, read back from their first lines.
std::vector<int> WrittenOrder(const std::string& text) {
  // Relies on "Record " appearing in question texts only, as in the banks of NumberedBank. Three
  // characters are read after it, enough for 300; for shorter numbers stoi stops at the field's
  // padding.
  std::vector<int> order;
  std::size_t at = 0;
  while ((at = text.find("Record ", at)) != std::string::npos) {
    at += 7;
    order.push_back(std::stoi(text.substr(at, 3)));
  }
  return order;
}

// Records up to multipleChoice have a choice A and the key A; the rest have no choice and the
// answer X, which makes them short answers. The types therefore lie in two unbroken runs of record
// numbers.
std::vector<QuestionRecord> NumberedBank(int multipleChoice, int shortAnswers) {
  std::vector<QuestionRecord> bank;
  for (int i = 1; i <= multipleChoice + shortAnswers; ++i) {
    const bool mc = i <= multipleChoice;
    bank.push_back(Record({{1, "Record " + std::to_string(i)}, {5, mc ? "choice" : ""}, {10, mc ? "A" : "X"}}));
  }
  return bank;
}

TEST(BookletWriterShuffle, EachPartIsAPermutationAndTheNumberingRunsOn) {
  TestRig rig;
  const std::vector<std::string> key = KeysOf(WriteTest(rig, NumberedBank(12, 8), 20, {"1", "1"}, "Y"));
  const std::string text = rig.folder.Read("TEST1.TXT");
  const std::vector<int> order = WrittenOrder(text);
  ASSERT_EQ(order.size(), 20u);
  // Split where the first part ends. Each half, once sorted, must give exactly its own range, so a
  // question that was lost, doubled or moved into the other part shows up.
  std::vector<int> first(order.begin(), order.begin() + 12), second(order.begin() + 12, order.end());
  std::vector<int> sortedFirst = first, sortedSecond = second;
  std::sort(sortedFirst.begin(), sortedFirst.end());
  std::sort(sortedSecond.begin(), sortedSecond.end());
  EXPECT_EQ(sortedFirst, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(sortedSecond, (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 20}));
  EXPECT_NE(first, sortedFirst);  // with the rig's fixed clock the order is not the record order
  EXPECT_NE(second, sortedSecond);
  // The second part begins with question 13.
  EXPECT_NE(text.find("\r\n 13   Record "), std::string::npos);
  EXPECT_NE(text.find("     PART 2 SHORT ANSWER\r\n"), std::string::npos);
  // The answer key follows the shuffled questions.
  EXPECT_EQ(key[13], "X");
  EXPECT_EQ(key[12], "A");
}

TEST(BookletWriterShuffle, TheSameClockGivesTheSameOrderAndAnotherClockAnother) {
  // Each call builds a new rig, so only the clock can make two orders differ. It is set before the
  // run because the shuffle takes its seed from it.
  auto orderAt = [](long seconds) {
    TestRig rig;
    rig.clock.seconds = seconds;
    WriteTest(rig, NumberedBank(30, 0), 30, {"1"}, "Y");
    return WrittenOrder(rig.folder.Read("TEST1.TXT"));
  };
  EXPECT_EQ(orderAt(1000), orderAt(1000));
  EXPECT_NE(orderAt(1000), orderAt(2000));
}

TEST(BookletWriterShuffle, TheAnswerNKeepsRecordOrder) {
  TestRig rig;
  WriteTest(rig, NumberedBank(6, 4), 10, {"1", "1"}, "N");
  EXPECT_EQ(WrittenOrder(rig.folder.Read("TEST1.TXT")), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(BookletWriterShuffle, APartOfOneQuestionTakesOneDrawOnly) {
  TestRig rig;
  WriteTest(rig, NumberedBank(1, 0), 1, {"1"}, "Y");
  // The generator was seeded from the clock and drew exactly once.
  RandomFractions expected(0);
  expected.Seed(static_cast<std::uint32_t>(rig.clock.seconds));
  expected.Next();
  EXPECT_EQ(rig.context.random.Next(), expected.Next());
}

TEST(BookletWriterShuffle, ThreeHundredQuestionsAreEachPlacedOnce) {
  TestRig rig;
  WriteTest(rig, NumberedBank(300, 0), 300, {"1"}, "Y");
  const std::vector<int> order = WrittenOrder(rig.folder.Read("TEST1.TXT"));
  ASSERT_EQ(order.size(), 300u);
  // 300 different numbers with a smallest of 1 and a largest of 300 can only be 1 to 300, each
  // once.
  EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 300u);
  EXPECT_EQ(*std::min_element(order.begin(), order.end()), 1);
  EXPECT_EQ(*std::max_element(order.begin(), order.end()), 300);
}

}  // namespace
}  // namespace kwz
