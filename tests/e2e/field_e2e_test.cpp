// A field of the question editor on a real (tmux) terminal: what one
// keystroke costs on the wire, the alert of a refused key, and the cursor
// shape of insert and overwrite mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

  // What the program sends for the typed text, once the screen is still again.
  std::string SentFor(const std::string& text) {
    const std::size_t before = kwiz_->Output().size();
    kwiz_->SendText(text);
    kwiz_->WaitForQuiet();
    return kwiz_->Output().substr(before);
  }

  TempFolder folder_;
  std::unique_ptr<TmuxSession> kwiz_;
};

TEST_F(FieldEndToEnd, ATypedCharacterSendsAHandfulOfBytesNotTheRow) {
  std::string sent = SentFor("W");
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: W")) << kwiz_->Dump();
  // The field's row is 71 cells; one changed cell and the cursor are far less.
  EXPECT_LT(sent.size(), 60u) << sent;
  EXPECT_NE(sent.find('W'), std::string::npos);
  sent = SentFor("h");
  EXPECT_LT(sent.size(), 60u) << sent;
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

TEST_F(FieldEndToEnd, AltHShowsTheHelpAndTheFieldGoesOnWithItsText) {
  kwiz_->SendText("ab");
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: ab")) << kwiz_->Dump();
  kwiz_->WaitForQuiet();
  const std::vector<std::string> before = kwiz_->Capture();
  kwiz_->SendKey("M-h");
  ASSERT_TRUE(kwiz_->WaitForText("HELP: EDITING QUESTIONS")) << kwiz_->Dump();
  EXPECT_TRUE(kwiz_->WaitForText("Esc F10 Alt-H>LEAVE")) << kwiz_->Dump();
  kwiz_->SendKey("Escape");
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: ab")) << kwiz_->Dump();
  kwiz_->WaitForQuiet();
  EXPECT_EQ(kwiz_->Capture(), before) << kwiz_->Dump();
  // Typed only once the help is gone, so that the c is not read as Esc c.
  kwiz_->SendText("cd");
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: abcd")) << kwiz_->Dump();
  kwiz_->WaitForQuiet();
  EXPECT_EQ(kwiz_->Bells(), 0);
}

}  // namespace
}  // namespace kwz::test
