// F7 takes the question on screen out of the bank after a Y on row 25, F8
// puts a blank one in before it; both replace the bank file and its count
// file whole, and the editor keeps the bank locked throughout.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "editor/editor_fixture.h"
#include "editor/question_editor.h"
#include "platform/base/failure.h"
#include "platform/base/keyboard.h"
#include "platform/files/bank_lock.h"
#include "support/screen_picture.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::MakeBank;
using test::Record;
using test::RecordOnDisk;
using test::RunEditor;
using test::TestRig;

// A bank of questions named by letters ('.' a blank record): question line 1
// of each is "Question " and its letter.
std::vector<QuestionRecord> Questions(const std::string& letters) {
  std::vector<QuestionRecord> records;
  for (char letter : letters)
    records.push_back(letter == '.' ? QuestionRecord() : Record({{1, std::string("Question ") + letter}}));
  return records;
}

// The bank's records on disk as letters, as Questions names them.
std::string LettersOnDisk(const TestRig& rig, const std::string& name) {
  const std::string bank = rig.folder.Read(name + ".FIL");
  std::string letters;
  for (std::size_t at = 0; at + kRecordLength <= bank.size(); at += kRecordLength) {
    const QuestionRecord r = QuestionRecord::FromBytes(bank.substr(at, kRecordLength));
    letters += r.FieldBlank(1) ? '.' : r.Field(1)[9];
  }
  return letters;
}

TEST(EditorDelete, TheQuestionStandsOnRowTwentyFiveInBlinkingWhite) {
  TestRig rig;
  MakeBank(rig, "QUIZ", Questions("ABCD."), " 4 \r\n");
  rig.Line("QUIZ").Press({KEY_F4, KEY_F4, KEY_F7});
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_TRUE(test::ScreenShows(rig.screen, test::EditorScreen(test::RecordHeader(2), "Question B",
                                                               std::string(27, ' ') + "DELETE RECORD # 2 (Y/N) ?")));
  // Blinking white on a row otherwise blank in the normal colours.
  EXPECT_EQ(test::ColourPicture(rig.screen)[24], std::string(27, '.') + std::string(25, 'W') + std::string(27, '.') + "w");
  EXPECT_FALSE(rig.screen.CursorShown());
  EXPECT_EQ(rig.bell.rings, 0);
}

TEST(EditorDelete, YTakesTheQuestionOutAndShowsTheOneThatMovedUp) {
  TestRig rig;
  MakeBank(rig, "QUIZ", Questions("ABCDE"), " 4 \r\n");
  rig.Line("QUIZ").Press({KEY_F4, KEY_F4, KEY_F7}).Type("y");
  ASSERT_FALSE(RunEditor(rig));
  // D moves up after C; the place D left is blank; E, above the count, stays.
  EXPECT_EQ(LettersOnDisk(rig, "QUIZ"), "ACD.E");
  EXPECT_EQ(rig.folder.Read("QUIZ.REC"), " 3 \r\n");
  EXPECT_EQ(rig.Row(2), test::RowOf({{35, "Record # 2"}}));
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: Question C");
  EXPECT_EQ(rig.Row(25), test::kEditorKeyLine);
  EXPECT_EQ(test::ColourPicture(rig.screen)[24],
            "hh......hh......hh......hh......hh......hh......hh......hh......hh......hh.....w");
  // Editing goes on at field 1 of the record shown, and F2 finds the new last one.
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_EQ(rig.screen.Row(), 4);
}

TEST(EditorDelete, WhatIsShownAfterwardsAndTheCount) {
  struct Case {
    const char* bank;
    const char* count;
    int backs;  // F4 presses from the last record in use
    const char* after;
    const char* countAfter;
    int shown;
  };
  for (Case k : {Case{"ABC", " 3 \r\n", 0, "AB.", " 2 \r\n", 2},  // the last: the new last is shown
                 Case{"A..", " 1 \r\n", 0, "...", " 1 \r\n", 1},  // the only one: blank, one still in use
                 Case{"ABC", " 3 \r\n", 2, "BC.", " 2 \r\n", 1}}) {
    SCOPED_TRACE(std::string(k.bank) + " " + std::to_string(k.backs));
    TestRig rig;
    MakeBank(rig, "QUIZ", Questions(k.bank), k.count);
    rig.Line("QUIZ");
    for (int i = 0; i < k.backs; ++i) rig.Press(KEY_F4);
    rig.Press(KEY_F7).Type("Y");
    ASSERT_FALSE(RunEditor(rig));
    EXPECT_EQ(LettersOnDisk(rig, "QUIZ"), k.after);
    EXPECT_EQ(rig.folder.Read("QUIZ.REC"), k.countAfter);
    EXPECT_EQ(rig.Row(2), test::RowOf({{35, "Record # " + std::to_string(k.shown)}}));
  }
}

TEST(EditorDelete, NAndOtherKeysKeepTheQuestionAndTheTyping) {
  TestRig rig;
  MakeBank(rig, "QUIZ", Questions("AB"), " 2 \r\n");
  // "x" typed, F7, a refused key, N, then "y" goes on in the same field.
  rig.Line("QUIZ").Press(KEY_END).Type("x").Press(KEY_F7).Type("qN").Type("y");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.bell.rings, 1);
  EXPECT_EQ(LettersOnDisk(rig, "QUIZ"), "AB");
  EXPECT_EQ(RecordOnDisk(rig, "QUIZ", 2).Field(1).substr(0, 11), "Question Bx");  // written by F7
  EXPECT_EQ(rig.folder.Read("QUIZ.REC"), " 2 \r\n");
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: Question Bxy");
  EXPECT_EQ(rig.Row(25), test::kEditorKeyLine);
}

TEST(EditorInsert, ABlankQuestionGoesInBeforeTheOneOnScreen) {
  TestRig rig;
  MakeBank(rig, "QUIZ", Questions("ABC.."), " 3 \r\n");
  rig.Line("QUIZ").Press({KEY_F4, KEY_F8});
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(LettersOnDisk(rig, "QUIZ"), "A.BC.");
  EXPECT_EQ(rig.folder.Read("QUIZ.REC"), " 4 \r\n");
  EXPECT_EQ(rig.bell.rings, 0);
  EXPECT_TRUE(test::ScreenShows(rig.screen, test::EditorScreen(test::RecordHeader(2), "")));
}

TEST(EditorInsert, TheNewQuestionIsTypedIntoAndTheCountKept) {
  TestRig rig;
  MakeBank(rig, "QUIZ", Questions("AB."), " 2 \r\n");
  rig.Line("QUIZ").Press(KEY_F8).Type("Question N").Press(KEY_F2).Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  EXPECT_EQ(LettersOnDisk(rig, "QUIZ"), "ANB");
  EXPECT_EQ(rig.folder.Read("QUIZ.REC"), " 3 \r\n");
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: Question B");  // F2: the last in use is B now
}

TEST(EditorInsert, RefusedWithTheBellWhenThereIsNoRoom) {
  struct Case {
    const char* what;
    std::vector<QuestionRecord> bank;
    const char* count;
    std::vector<KeyCode> keys;  // after the bank's name
  };
  const std::vector<Case> cases = {
      {"the bank file is full", Questions("ABC"), " 3 \r\n", {KEY_F8}},
      {"300 in use", std::vector<QuestionRecord>(301, Record({{1, "Question Z"}})), " 300 \r\n", {KEY_F1, KEY_F8}},
      {"a record above the count", Questions("AB.."), " 2 \r\n", {KEY_F5, KEY_F6, '4', KEY_ENTER, KEY_F8}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TestRig rig;
    MakeBank(rig, "QUIZ", k.bank, k.count);
    const std::string before = rig.folder.Read("QUIZ.FIL");
    rig.Line("QUIZ");
    for (KeyCode key : k.keys) rig.Press(key);
    rig.Type("x");
    ASSERT_FALSE(RunEditor(rig));
    EXPECT_EQ(rig.bell.rings, 1);
    // Still in the same field of the same record, which was written as it stood.
    EXPECT_EQ(rig.screen.Row(), 4);
    EXPECT_EQ(rig.folder.Read("QUIZ.REC"), k.count);
    EXPECT_EQ(rig.folder.Read("QUIZ.FIL").size(), before.size());
  }
}

// The bank stays locked against other programs across the replacement: the
// lock goes over to the new bank file before it takes the old one's name.
TEST(EditorDeleteInsert, TheBankStaysLockedOnTheNewFile) {
  for (KeyCode key : {KEY_F7, KEY_F8}) {
    SCOPED_TRACE(key);
    TestRig rig;
    MakeBank(rig, "QUIZ", Questions("AB.."), " 2 \r\n");
    rig.Line("QUIZ").Press(key);
    if (key == KEY_F7) rig.Type("Y");
    const std::size_t quitKey = rig.keyboard.Remaining();  // the number of F10 in the script (none taken yet)
    rig.Press(KEY_F10).Type("Y");
    int refused = -1;
    const fs::path bankFile = rig.folder.Path() / "QUIZ.FIL";
    // Before F10: the change is made and the editor still has the bank.
    test::KeyboardWithHooks keys(rig.keyboard);
    keys.At(quitKey, [&] {
      refused = test::FailureNumberOf([&] { BankLock other(bankFile, BankLock::Absent::LockNothing); });
    });
    Context c(Machine{rig.screen, keys, rig.bell, rig.clock, rig.printer, rig.files, rig.display});
    RunQuestionEditor(c);
    EXPECT_EQ(refused, FAIL_ACCESS_DENIED);
    EXPECT_EQ(LettersOnDisk(rig, "QUIZ"), key == KEY_F7 ? "A..." : "A.B.");
    // Free again once the editor is left.
    EXPECT_EQ(test::FailureNumberOf([&] { BankLock other(bankFile, BankLock::Absent::LockNothing); }), 0);
    // No temporary file is left beside the bank.
    for (const auto& entry : fs::directory_iterator(rig.folder.Path()))
      EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  }
}

// The records and the count change together: when the count file cannot
// be written, the records are put back as before the key, and no question
// drops out of use nor a blank one comes into it.
TEST(EditorDeleteInsert, ACountFileThatCannotBeWrittenLosesNoQuestion) {
  struct Case {
    KeyCode key;
    const char* bankAfter;
  };
  for (Case k : {Case{KEY_F7, "ABCD.."}, Case{KEY_F8, "ABCD.."}}) {
    SCOPED_TRACE(k.key);
    TestRig rig;
    MakeBank(rig, "QUIZ", Questions("ABCD.."), " 4 \r\n");
    rig.Line("QUIZ").Press({KEY_F4, KEY_F4}).Press(k.key).Type("Y");
    // Once the count is read, the count file becomes a folder no file can replace.
    test::KeyboardWithHooks keys(rig.keyboard);
    keys.At(6, [&] {
      fs::remove(rig.folder.Path() / "QUIZ.REC");
      fs::create_directory(rig.folder.Path() / "QUIZ.REC");
    });
    Context c(Machine{rig.screen, keys, rig.bell, rig.clock, rig.printer, rig.files, rig.display});
    EXPECT_NE(test::FailureNumberOf([&] { RunQuestionEditor(c); }), 0);
    rig.files.AbandonAll();
    EXPECT_EQ(LettersOnDisk(rig, "QUIZ"), k.bankAfter);
  }
}

// A question typed on a record F5 paged to is in use only once the count
// file says so: when the move cannot change the bank file (read-only here)
// and the editor is left with the failure, the count it had goes to disk,
// and an insert that was not made raises no count.
TEST(EditorDeleteInsert, ABankFileThatCannotBeReplacedKeepsTheQuestionsTyped) {
  struct Case {
    KeyCode key;
    const char* count;
  };
  for (Case k : {Case{KEY_F7, " 5 \r\n"}, Case{KEY_F8, " 5 \r\n"}}) {
    const KeyCode key = k.key;
    SCOPED_TRACE(key);
    TestRig rig;
    MakeBank(rig, "QUIZ", Questions("ABCD.."), " 4 \r\n");
    rig.Line("QUIZ").Press(KEY_F5).Type("Question E").Press(KEY_F4);
    const std::size_t moveKey = rig.keyboard.Remaining();
    rig.Press(key);
    if (key == KEY_F7) rig.Type("Y");
    test::KeyboardWithHooks keys(rig.keyboard);
    keys.At(moveKey, [&] {
      fs::permissions(rig.folder.Path() / "QUIZ.FIL", fs::perms::owner_read | fs::perms::group_read);
    });
    Context c(Machine{rig.screen, keys, rig.bell, rig.clock, rig.printer, rig.files, rig.display});
    EXPECT_EQ(test::FailureNumberOf([&] { RunQuestionEditor(c); }), FAIL_ACCESS_DENIED);
    rig.files.AbandonAll();
    EXPECT_EQ(LettersOnDisk(rig, "QUIZ"), "ABCDE.");
    EXPECT_EQ(rig.folder.Read("QUIZ.REC"), k.count);
  }
}

}  // namespace
}  // namespace kwz
