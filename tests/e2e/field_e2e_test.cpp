// A field of the question editor on a real (tmux) terminal: what one
// keystroke and a move to the next field cost on the wire, the alert of a refused key, and the cursor
// shape of insert and overwrite mode.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>

#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

class FieldEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
    folder_.Write("QUIZ.FIL", std::string(642, ' '));
    folder_.Write("QUIZ.REC", " 1 \r\n");
    TmuxSession::Options options;
    options.folder = folder_.Path();
    kwiz_ = std::make_unique<TmuxSession>(options);
    ASSERT_TRUE(kwiz_->WaitForText("Alt-H is your on line HELP hot key")) << kwiz_->Dump();
    kwiz_->SendText("e");
    ASSERT_TRUE(kwiz_->WaitForText("(8 characters...no extension)?")) << kwiz_->Dump();
    kwiz_->SendText("QUIZ");
    kwiz_->SendKey("Enter");
    ASSERT_TRUE(kwiz_->WaitForText("F0>QUIT")) << kwiz_->Dump();
    kwiz_->WaitForQuiet();
  }

  // Types `text` key by key into the field on `row` (empty before), each key
  // seen on the screen and the output still again before the next; the
  // bytes sent for all of them.
  std::size_t TypedBytes(int row, const std::string& prompt, const std::string& text) {
    std::size_t sent = 0;
    kwiz_->WaitForQuiet(kQuiet);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t before = kwiz_->Output().size();
      kwiz_->SendText(text.substr(i, 1));
      EXPECT_TRUE(kwiz_->WaitForRow(row, prompt + " " + text.substr(0, i + 1))) << kwiz_->Dump();
      // A show of an appended character ends with the character itself.
      EXPECT_TRUE(WaitForOutputEnding(before, text[i])) << "the key's bytes did not arrive";
      kwiz_->WaitForQuiet();
      sent += kwiz_->Output().size() - before;
    }
    return sent;
  }

  bool WaitForOutputEnding(std::size_t before, char last) const {
    for (auto end = std::chrono::steady_clock::now() + kByteWait;;) {
      const std::string out = kwiz_->Output();
      if (out.size() > before && out.back() == last) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  static constexpr TmuxSession::Timeout kQuiet{500};
  static constexpr TmuxSession::Timeout kByteWait{10000};

  // The bytes of a cursor address on this terminal (xterm-256color), rows and columns from 1.
  static std::string Address(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
  }

  TempFolder folder_;
  std::unique_ptr<TmuxSession> kwiz_;
};

// Typing into a field: the typed character itself, once the field's colours
// are in force; at most two bytes a key on average, in both modes.
TEST_F(FieldEndToEnd, ATypedCharacterSendsAboutOneByte) {
  const std::string word = "Wheatfields";
  const std::size_t insertBytes = TypedBytes(4, "Q.Pt 1:", word);
  EXPECT_LE(insertBytes, 2 * word.size()) << "insert mode";
  kwiz_->SendKey("IC");  // overwrite mode
  kwiz_->SendKey("Down");
  ASSERT_TRUE(kwiz_->WaitForRow(5, "Q.Pt 2:")) << kwiz_->Dump();
  kwiz_->WaitForQuiet();
  const std::size_t overwriteBytes = TypedBytes(5, "Q.Pt 2:", word);
  EXPECT_LE(overwriteBytes, 2 * word.size()) << "overwrite mode";
  EXPECT_EQ(kwiz_->Bells(), 0);
}

// Enter to the next field sends no more than the new cursor's address.
TEST_F(FieldEndToEnd, EnterToTheNextFieldSendsAtMostTheCursorAddress) {
  TypedBytes(4, "Q.Pt 1:", "Rain");
  for (int row = 5; row <= 7; ++row) {
    SCOPED_TRACE(row);
    const std::size_t before = kwiz_->Output().size();
    kwiz_->SendKey("Enter");
    for (auto end = std::chrono::steady_clock::now() + kByteWait;
         kwiz_->Cursor().row != row && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kwiz_->WaitForQuiet();
    const std::string sent = kwiz_->Output().substr(before);
    EXPECT_LE(sent.size(), Address(row, 9).size()) << sent;
    EXPECT_EQ(kwiz_->Cursor(), (TmuxSession::CursorPlace{row, 9, true}));
  }
  EXPECT_EQ(kwiz_->Row(4), "Q.Pt 1: Rain");
  EXPECT_EQ(kwiz_->Bells(), 0);
}

TEST_F(FieldEndToEnd, ARefusedKeySendsOneBellAndNothingElseChanges) {
  const std::size_t before = kwiz_->Output().size();
  kwiz_->SendKey("Left");  // an empty field: nowhere to go
  ASSERT_TRUE(kwiz_->WaitForBells(1)) << kwiz_->Dump();
  kwiz_->WaitForQuiet();
  EXPECT_EQ(kwiz_->Bells(), 1);
  EXPECT_EQ(kwiz_->Row(4), "Q.Pt 1:");
  EXPECT_LT(kwiz_->Output().size() - before, 16u);
}

TEST_F(FieldEndToEnd, InsertSwitchesBetweenUnderlineAndBlockCursor) {
  const std::size_t before = kwiz_->Output().size();
  kwiz_->SendKey("IC");
  kwiz_->WaitForQuiet();
  std::string sent = kwiz_->Output().substr(before);
  EXPECT_NE(sent.find("\x1b[2 q"), std::string::npos) << "block for overwrite mode: " << sent;
  // Carried to the next field: no shape is sent there.
  const std::size_t moved = kwiz_->Output().size();
  kwiz_->SendKey("Down");
  ASSERT_TRUE(kwiz_->WaitForRow(5, "Q.Pt 2:")) << kwiz_->Dump();
  kwiz_->WaitForQuiet();
  EXPECT_EQ(kwiz_->Output().substr(moved).find(" q"), std::string::npos);
  // Back to an underline on the next Insert.
  kwiz_->SendKey("IC");
  kwiz_->WaitForQuiet();
  EXPECT_NE(kwiz_->Output().substr(moved).find("\x1b[4 q"), std::string::npos);
  EXPECT_EQ(kwiz_->Bells(), 0);
}

}  // namespace
}  // namespace kwz::test
