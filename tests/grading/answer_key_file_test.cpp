/*
 * Checks how answers become the cells of a printed key, the matching cells of a student's sheet
 * and the key file of a booklet, and how that file is read back. Writing sets the sheet cells to
 * letters or words and puts only X marks in the file; reading replaces those cells with the marks.
 * The writer leaves its file open, and the new contents take their place only when the test closes
 * it, while the reader closes its own. Answers, cells and line count travel together in one key
 * state, and each test or table row starts with a rig of its own.
 */
#include "grading/answer_key_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/question_record.h"
#include "grading/grading_fixtures.h"
#include "kernel/file_numbers.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::KeyFileOf;
using test::SetAnswers;
using test::TestRig;

// One answer as the bank holds it, with the cell it gives on the key and the cell a student fills
// in.
struct CellCase {
  std::string answer;
  std::string keyCell;
  std::string studentCell;
};

// Cells are 12 characters wide. A to E stand at offsets 2, 4, 6, 8 and 10, and T and F at 4 and 8,
// so a mark for T lies where B would and one for F where D would. A longer answer is a fill-in and
// keeps its padding blanks; any other single character, or nothing, gives two empty cells.
TEST(AnswerKeyCells, KeyAndStudentCellOfEveryKindOfAnswer) {
  const std::vector<CellCase> cases = {
      {"A", "  A", "  A B C D E "},
      {"B", "    B", "  A B C D E "},
      {"C", "      C", "  A B C D E "},
      {"D", "        D", "  A B C D E "},
      {"E", "          E", "  A B C D E "},
      {"T", "    T", "    T   F   "},
      {"F", "        F", "    T   F   "},
      {"X", "SHORT ANSWER", "  on paper  "},
      {"PHOTOSYNTHES", "PHOTOSYNTHES", "------------"},
      {"RED WINE    ", "RED WINE    ", "------------"},
      // The one-letter answers count alike in either case.
      {"a", "  A", "  A B C D E "},
      {"b", "    B", "  A B C D E "},
      {"c", "      C", "  A B C D E "},
      {"d", "        D", "  A B C D E "},
      {"e", "          E", "  A B C D E "},
      {"t", "    T", "    T   F   "},
      {"f", "        F", "    T   F   "},
      {"x", "SHORT ANSWER", "  on paper  "},
      {"G", "", ""},
      {"g", "", ""},
      {"7", "", ""},
      {" ", "", ""},  // an entirely blank answer field
      {"", "", ""},
  };
  for (const CellCase& k : cases) {
    EXPECT_EQ(KeyCell(k.answer), k.keyCell) << "answer \"" << k.answer << "\"";
    EXPECT_EQ(StudentCell(k.answer), k.studentCell) << "answer \"" << k.answer << "\"";
  }
}

// This is what lets a key be laid over a sheet. The key cell ends at its letter, so its length
// less one is the letter's offset: for B the cell has 5 characters, the student's cell has B at
// offset 4, and the mark line is 4 blanks and an X. X is left out, as a short answer has no letter
// to mark.
TEST(AnswerKeyCells, TheKeyLetterStandsOnTheSameLetterOfTheStudentCell) {
  for (char letter : std::string("ABCDETF")) {
    const std::string key = KeyCell(std::string(1, letter));
    const std::string student = StudentCell(std::string(1, letter));
    // Must stop the test here: with an empty cell the length less one would wrap round to a huge
    // offset.
    ASSERT_FALSE(key.empty());
    EXPECT_EQ(student[key.size() - 1], letter) << letter;
    EXPECT_EQ(XMarkLine(key), std::string(key.size() - 1, ' ') + "X") << letter;
  }
}

// The number is text and is used as it is, so an empty one still gives a name.
TEST(AnswerKeyCells, FileNameOfTheBooklet) {
  EXPECT_EQ(AnswerKeyFileName("7"), "X7.ANS");
  EXPECT_EQ(AnswerKeyFileName("12"), "X12.ANS");
  EXPECT_EQ(AnswerKeyFileName(""), "X.ANS");
}

// Builds a run of equal answers, to be strung together with others by Join.
std::vector<std::string> Repeat(const std::string& answer, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), answer);
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The answers of one test, and the line count and exact file bytes they must give.
struct KeyFileCase {
  const char* what;
  std::vector<std::string> answers;
  int keyLineCount;
  std::string file;
};

// In these cases the file runs to the last question keyed by a letter A to E, T or F. Whatever has
// no such key before that point takes an empty quoted line, so that line n still belongs to
// question n: T, a blank and A give 3 lines, while A, a blank, a word and X give only 1.
TEST(AnswerKeyFile, WrittenForTheLeadingKeyedQuestions) {
  const std::vector<KeyFileCase> cases = {
      {"only true/false and multiple choice", {"T", "F", "A", "E"}, 4, KeyFileOf("TFAE")},
      {"no fill-in but short answers", {"T", "C", "X", "X"}, 2, "\"    X\"\r\n\"      X\"\r\n"},
      // A test lists its true/false and multiple-choice questions first: one
      // that begins with another type has none.
      {"first question a fill-in", {"MITOSIS     ", "OSMOSIS     ", "X"}, 0, ""},
      {"first question a short answer", {"X", "x"}, 0, ""},
      {"a lower-case answer is keyed like its capital", {"A", "b", "c", "D"}, 4, KeyFileOf("ABCD")},
      {"lower-case true/false", {"t", "f"}, 2, KeyFileOf("TF")},
      {"a blank answer in the run is an empty line", {"T", " ", "A"}, 3,
       KeyFileOf("T") + "\"\"\r\n" + KeyFileOf("A")},
      {"a digit in the run is an empty line", {"7", "B"}, 2, "\"\"\r\n" + KeyFileOf("B")},
      {"the file ends with the last keyed question", {"A", " ", "WORD        ", "X"}, 1, KeyFileOf("A")},
      {"the C line", {"C"}, 1, "\"      X\"\r\n"},
      {"no questions", {}, 0, ""},
      {"a keyed letter after a fill-in is written after its empty line", {"T", "WORD        ", "A"}, 3,
       KeyFileOf("T") + "\"\"\r\n" + KeyFileOf("A")},
  };
  for (const KeyFileCase& k : cases) {
    // A new rig for each row, so that a file left by the row before cannot pass for this one's.
    TestRig rig;
    test::KeyState state;
    state.bookletNumber = "7";
    SetAnswers(state.answers, k.answers);
    WriteAnswerKey(rig.files, state.bookletNumber, state.answers, state.sheets);
    // The file has to be closed before it is looked at, as its new contents are not in place until
    // then.
    rig.files.Close(FILE_ANSWER_KEY);
    EXPECT_EQ(state.sheets.keyLineCount, k.keyLineCount) << k.what;
    // Holds for a count of 0 too: a test without keyed questions leaves an empty file, not a
    // missing one.
    ASSERT_TRUE(rig.folder.Exists("X7.ANS")) << k.what;
    EXPECT_EQ(rig.folder.Read("X7.ANS"), k.file) << k.what;
  }
}

TEST(AnswerKeyFile, TenTrueFalseTwentyChoiceFiveFillInThreeShortGiveThirtyLines) {
  TestRig rig;
  test::KeyState state;
  state.bookletNumber = "3";
  std::vector<std::string> mc;
  // The letters go round in the order D, A, B, C, E, which makes a shifted line show up: question
  // 11 is D, question 12 is A, and question 30, with i = 19, is E.
  for (int i = 0; i < 20; ++i) mc.push_back(std::string(1, "DABCE"[i % 5]));
  SetAnswers(state.answers, Join({Repeat("T", 5), Repeat("F", 5), mc, Repeat("OSMOSIS     ", 5), Repeat("X", 3)}));
  WriteAnswerKey(rig.files, state.bookletNumber, state.answers, state.sheets);
  rig.files.Close(FILE_ANSWER_KEY);
  EXPECT_EQ(state.sheets.keyLineCount, 30);
  const std::string file = rig.folder.Read("X3.ANS");
  std::vector<std::string> lines;
  // Splits at each CR LF and fails if any text is left without one, so the last line must be ended
  // as well.
  for (std::size_t at = 0; at < file.size();) {
    std::size_t end = file.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  // 10 true/false and 20 multiple-choice questions make 30 lines; the 8 fill-ins and short answers
  // behind them add none.
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines[0], "\"    X\"");
  EXPECT_EQ(lines[9], "\"        X\"");
  EXPECT_EQ(lines[10], "\"        X\"");  // question 11, the first multiple choice: D
  EXPECT_EQ(lines[11], "\"  X\"");
  EXPECT_EQ(lines[29], "\"          X\"");
}

TEST(AnswerKeyFile, SetsTheKeyCellsAndEmptiesTheCellsOfAnEarlierLongerTest) {
  TestRig rig;
  test::KeyState state;
  state.bookletNumber = "1";
  // Fills 200 cells first, so that the test of 4 questions has something to clear away.
  SetAnswers(state.answers, Repeat("B", 200));
  WriteAnswerKey(rig.files, state.bookletNumber, state.answers, state.sheets);
  rig.files.Close(FILE_ANSWER_KEY);
  SetAnswers(state.answers, {"A", "WORD        ", "X", "q"});
  // The shorter test leaves stale answers behind it in the list, as the assembly does.
  state.answers.answerKey[5] = "B";
  WriteAnswerKey(rig.files, state.bookletNumber, state.answers, state.sheets);
  // The cells cover every question, with words and short answers as well, although only the first
  // question is keyed and counted. Had the stale B at 5 been taken for a question, cell 5 would be
  // filled and the count would be 5.
  const auto& cell = state.sheets.sheetCell;
  EXPECT_EQ(cell[1], "  A");
  EXPECT_EQ(cell[2], "WORD        ");
  EXPECT_EQ(cell[3], "SHORT ANSWER");
  EXPECT_EQ(cell[4], "");
  for (int n = 5; n <= kMaxQuestions; ++n) EXPECT_EQ(cell[n], "") << n;
  EXPECT_EQ(state.sheets.keyLineCount, 1);
}

TEST(AnswerKeyFile, ReplacesTheKeyOfABookletAlreadyOnFile) {
  TestRig rig;
  test::KeyState state;
  rig.folder.Write("X4.ANS", KeyFileOf("ABCDEABCDE"));
  state.bookletNumber = "4";
  SetAnswers(state.answers, {"E"});
  WriteAnswerKey(rig.files, state.bookletNumber, state.answers, state.sheets);
  // Nothing of the old key may be lost while the new one is being written; the swap comes with the
  // close.
  EXPECT_EQ(rig.folder.Read("X4.ANS"), KeyFileOf("ABCDEABCDE")) << "the old key stays until the new one is closed";
  rig.files.Close(FILE_ANSWER_KEY);
  EXPECT_EQ(rig.folder.Read("X4.ANS"), "\"          X\"\r\n");
}

// The bytes of a key file and the cells they must give; the line count expected is the number of
// those cells.
struct ReadCase {
  const char* what;
  std::string file;
  std::vector<std::string> cells;  // the cells read, from cell 1 on
};

// Blanks count inside quotes, where they place the mark, but are dropped in front of an item
// without quotes, so "      X" unquoted gives just "X". Text past 12 characters is cut even if it
// holds the mark: 12 blanks and an X leave only the blanks. Trailing blanks and empty lines add no
// cells, whereas a quoted empty item would count as a line.
TEST(AnswerKeyFile, ReadBackAsQuotedItems) {
  const std::vector<ReadCase> cases = {
      {"an empty file", "", {}},
      {"lines as written", KeyFileOf("AFC"), {"  X", "        X", "      X"}},
      {"no line end after the last line", "\"  X\"\r\n\"    X\"", {"  X", "    X"}},
      {"blanks before the opening quote", "   \"    X\"\r\n", {"    X"}},
      {"line feeds only", "\"  X\"\n\"      X\"\n", {"  X", "      X"}},
      {"a line without quotes", "\"  X\"\r\n      X\r\n\"    X\"\r\n", {"  X", "X", "    X"}},
      {"an unclosed quote ends at its line end", "\"  X\r\n\"    X\"\r\n", {"  X", "    X"}},
      {"a line longer than a cell is cut to 12 characters", "\"            X       \"\r\n\"  X\"\r\n",
       {"            ", "  X"}},
      {"control characters become blanks", "\"\t \x0CX\"\r\n", {"   X"}},
      // As an editor leaves a file: the end of it is quietly reached.
      {"empty lines after the last line", "\"  X\"\r\n\r\n\r\n", {"  X"}},
      {"blanks and tabs on the lines after it", "\"  X\"\r\n   \t\r\n  ", {"  X"}},
      {"blanks after the closing quote", "\"  X\"   \r\n\"    X\"  \n\n", {"  X", "    X"}},
      {"nothing but empty lines", "\r\n\n  \r\n", {}},
  };
  for (const ReadCase& k : cases) {
    TestRig rig;
    test::KeyState state;
    rig.folder.Write("X9.ANS", k.file);
    state.bookletNumber = "9";
    // Stale cells and a wrong count are put in beforehand, so a reader that only set the cells it
    // found, or added to the old count, would be caught.
    for (auto& cell : state.sheets.sheetCell) cell = "STALE";
    state.sheets.keyLineCount = 77;
    ReadAnswerKey(rig.files, state.bookletNumber, state.sheets);
    const auto& cell = state.sheets.sheetCell;
    EXPECT_EQ(state.sheets.keyLineCount, static_cast<int>(k.cells.size())) << k.what;
    for (std::size_t n = 0; n < k.cells.size(); ++n) EXPECT_EQ(cell[n + 1], k.cells[n]) << k.what << ", cell " << n + 1;
    // Every cell past the last line must have been emptied, up to the end of the sheet.
    for (int n = static_cast<int>(k.cells.size()) + 1; n <= kMaxQuestions; ++n)
      ASSERT_EQ(cell[n], "") << k.what << ", cell " << n;
    EXPECT_FALSE(rig.files.IsOpen(FILE_ANSWER_KEY)) << k.what;
  }
}

TEST(AnswerKeyFile, MoreThanThreeHundredLinesFillEveryCellAndNoMore) {
  TestRig rig;
  test::KeyState state;
  std::string file;
  for (int n = 1; n <= 305; ++n) file += n <= 300 ? "\"  X\"\r\n" : "\"          X\"\r\n";
  rig.folder.Write("X1.ANS", file);
  state.bookletNumber = "1";
  ReadAnswerKey(rig.files, state.bookletNumber, state.sheets);
  EXPECT_EQ(state.sheets.keyLineCount, kMaxQuestions);
  EXPECT_EQ(state.sheets.sheetCell[300], "  X");
  // The reader stops with lines still left in the file, and must close it in that case too.
  EXPECT_FALSE(rig.files.IsOpen(FILE_ANSWER_KEY));
}

TEST(AnswerKeyFile, WrittenKeyReadsBackAsItsMarkLines) {
  TestRig rig;
  test::KeyState state;
  state.bookletNumber = "22";
  SetAnswers(state.answers, {"T", "F", "A", "B", "C", "D", "E", "X"});
  WriteAnswerKey(rig.files, state.bookletNumber, state.answers, state.sheets);
  rig.files.Close(FILE_ANSWER_KEY);
  // Writing has filled the cells with letters; they are cleared so that what is checked can only
  // come from the file.
  for (auto& cell : state.sheets.sheetCell) cell.clear();
  ReadAnswerKey(rig.files, state.bookletNumber, state.sheets);
  const auto& cell = state.sheets.sheetCell;
  EXPECT_EQ(state.sheets.keyLineCount, 7);
  // The letters themselves do not come back, only their places: T and B give the same line, as do
  // F and D. The X at the end is a short answer, so 8 answers give 7 lines and cell 8 stays empty.
  const std::vector<std::string> marks = {"    X", "        X", "  X", "    X", "      X", "        X", "          X"};
  for (std::size_t n = 0; n < marks.size(); ++n) EXPECT_EQ(cell[n + 1], marks[n]) << n + 1;
  EXPECT_EQ(cell[8], "");
}

// The sheet cells G prints from a key file: those of a file with a gap, and
// those of a key file as it was written before gaps were kept (the leading
// keyed questions only), which must mark exactly as it always did.
TEST(AnswerKeyFile, AKeyWithAGapMarksEveryKeyedQuestionAndOlderFilesMarkAsBefore) {
  TestRig rig;
  test::KeyState state;
  state.bookletNumber = "4";
  SetAnswers(state.answers, {"T", " ", "b", "WORD        "});
  WriteAnswerKey(rig.files, state.bookletNumber, state.answers, state.sheets);
  rig.files.Close(FILE_ANSWER_KEY);
  ReadAnswerKey(rig.files, state.bookletNumber, state.sheets);
  // A reference, so after the second read below it shows the cells of booklet 8.
  const auto& cell = state.sheets.sheetCell;
  EXPECT_EQ(state.sheets.keyLineCount, 3);
  EXPECT_EQ(cell[1], "    X");
  EXPECT_EQ(cell[2], "");
  EXPECT_EQ(cell[3], "    X");
  // Writing had put the fill-in word in this cell; the file ends at question 3, so reading empties
  // it.
  EXPECT_EQ(cell[4], "");

  rig.folder.Write("X8.ANS", "\"    X\"\r\n\"        X\"\r\n\"  X\"\r\n");
  state.bookletNumber = "8";
  ReadAnswerKey(rig.files, state.bookletNumber, state.sheets);
  EXPECT_EQ(state.sheets.keyLineCount, 3);
  EXPECT_EQ(cell[1], "    X");
  EXPECT_EQ(cell[2], "        X");
  EXPECT_EQ(cell[3], "  X");
  EXPECT_EQ(cell[4], "");
}

TEST(AnswerKeyFile, AMissingKeyFileFailsWithFiftyFour) {
  TestRig rig;
  test::KeyState state;
  state.bookletNumber = "5";
  try {
    ReadAnswerKey(rig.files, state.bookletNumber, state.sheets);
    // Reached only if the read returns normally, which would otherwise let the test pass without
    // checking anything.
    FAIL() << "no failure for a missing key file";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.failureNumber, FAIL_NOT_OPEN);
  }
}

}  // namespace
}  // namespace kwz
