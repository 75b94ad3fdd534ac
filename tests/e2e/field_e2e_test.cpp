// A field of the question editor on a real (tmux) terminal: what one
// keystroke costs on the wire, the alert of a refused key, and the cursor
// shape of insert and overwrite mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
    start_ = Barrier();
    ASSERT_NE(start_, std::string::npos) << kwiz_->Dump();
  }

  // F7 is no key of the editor: the field refuses it with one bell. Once
  // that bell is in the output, so is everything the program wrote for the
  // keys before it. Answers the offset just past the bell (npos at the
  // timeout); `bells_` counts every bell the test has asked for.
  std::size_t Barrier() {
    kwiz_->SendKey("F7");
    ++bells_;
    std::size_t end = 0;
    for (int n = 0; n < bells_ && end != std::string::npos; ++n) end = kwiz_->WaitForOutput("\a", end);
    return end;
  }

  // What the program sends for the typed text, up to the barrier after it.
  std::string SentFor(const std::string& text) {
    const std::size_t before = start_;
    kwiz_->SendText(text);
    const std::size_t end = Barrier();
    EXPECT_NE(end, std::string::npos) << kwiz_->Dump();
    if (end == std::string::npos) return {};
    start_ = end;
    return kwiz_->Output().substr(before, end - 1 - before);
  }

  // Leaves the editor and the program; then every bell has been recorded.
  void Quit() {
    kwiz_->SendKey("F10");
    ASSERT_TRUE(kwiz_->WaitForText("ARE YOU SURE (Y/N) ?")) << kwiz_->Dump();
    kwiz_->SendText("y");
    ASSERT_TRUE(kwiz_->WaitForText("Alt-H is your on line HELP hot key")) << kwiz_->Dump();
    kwiz_->SendText("q");
    ASSERT_TRUE(kwiz_->WaitForExit()) << kwiz_->Dump();
  }

  TempFolder folder_;
  std::unique_ptr<TmuxSession> kwiz_;
  std::size_t start_ = 0;  // the output up to here belongs to earlier steps
  int bells_ = 0;
};

TEST_F(FieldEndToEnd, ATypedCharacterSendsAHandfulOfBytesNotTheRow) {
  std::string sent = SentFor("W");
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: W")) << kwiz_->Dump();
  // The field's row is 71 cells; one changed cell and the cursor are far less.
  EXPECT_LT(sent.size(), 60u) << sent;
  EXPECT_NE(sent.find('W'), std::string::npos);
  sent = SentFor("h");
  EXPECT_LT(sent.size(), 60u) << sent;
  EXPECT_NE(sent.find('h'), std::string::npos);
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_) << "typing rings nothing";
}

TEST_F(FieldEndToEnd, ARefusedKeySendsOneBellAndNothingElseChanges) {
  const std::size_t before = start_;
  kwiz_->SendKey("Left");  // an empty field: nowhere to go
  ++bells_;
  const std::size_t end = Barrier();
  ASSERT_NE(end, std::string::npos) << kwiz_->Dump();
  const std::string sent = kwiz_->Output().substr(before, end - before);
  // Two refused keys, Left and the barrier: a bell each and hardly anything else.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), 2) << sent;
  EXPECT_LT(sent.size(), 32u) << sent;
  EXPECT_EQ(kwiz_->Row(4), "Q.Pt 1:");
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_);
}

TEST_F(FieldEndToEnd, ANoBreakSpaceIsNoKeyAndRingsNothing) {
  // Code 255 in the PC's character set, which means "no key waiting".
  kwiz_->SendText("\u00A0a\u00A0b\u00A0");
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: ab")) << kwiz_->Dump();
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_) << "only the barriers rang";
}

TEST_F(FieldEndToEnd, InsertSwitchesBetweenUnderlineAndBlockCursor) {
  kwiz_->SendKey("IC");
  const std::size_t block = kwiz_->WaitForOutput("\x1b[2 q", start_);
  ASSERT_NE(block, std::string::npos) << "block for overwrite mode: " << kwiz_->Output().substr(start_);
  // Carried to the next field: no shape is sent there.
  kwiz_->SendKey("Down");
  ASSERT_TRUE(kwiz_->WaitForRow(5, "Q.Pt 2:")) << kwiz_->Dump();
  const std::size_t moved = Barrier();
  ASSERT_NE(moved, std::string::npos) << kwiz_->Dump();
  EXPECT_EQ(kwiz_->Output().substr(block, moved - block).find(" q"), std::string::npos);
  // Back to an underline on the next Insert.
  kwiz_->SendKey("IC");
  EXPECT_NE(kwiz_->WaitForOutput("\x1b[4 q", moved), std::string::npos) << kwiz_->Output().substr(moved);
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_);
}

}  // namespace
}  // namespace kwz::test
