// A field of the question editor on a real (tmux) terminal: what one
// keystroke, a key in the middle of the text and a move to the next field
// cost on the wire, the alert of a refused key, the cursor shape of insert
// and overwrite mode, and the ink of the cell under the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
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
    ASSERT_TRUE(kwiz_->OpenInTheEditor("QUIZ")) << kwiz_->Dump();
    start_ = Barrier();
    ASSERT_NE(start_, std::string::npos) << kwiz_->Dump();
  }

  // F9 is no key of the editor: the field refuses it with one bell. Once
  // that bell is in the output, so is everything the program wrote for the
  // keys before it. Answers the offset just past the bell (npos at the
  // timeout); `bells_` counts every bell the test has asked for.
  std::size_t Barrier() {
    kwiz_->SendKey("F9");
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

  // What the program sends for one step: `send`, then (once `settled` says
  // the program has drawn it and is waiting again) the barrier.
  std::string SentAfter(const std::function<void()>& send, const std::function<bool()>& settled) {
    const std::size_t before = start_;
    send();
    EXPECT_TRUE(settled()) << kwiz_->Dump();
    const std::size_t end = Barrier();
    EXPECT_NE(end, std::string::npos) << kwiz_->Dump();
    if (end == std::string::npos) return {};
    start_ = end;
    return kwiz_->Output().substr(before, end - 1 - before);
  }

  // The bytes of typing `text` key by key into the field on `row`, which
  // shows `prompt` and then `shown` before it.
  std::size_t TypedBytes(int row, const std::string& prompt, std::string shown, const std::string& text) {
    std::size_t sent = 0;
    for (char ch : text) {
      shown += ch;
      sent += SentAfter([&] { kwiz_->SendText(std::string(1, ch)); },
                        [&] { return kwiz_->WaitForRow(row, prompt + " " + shown); })
                  .size();
    }
    return sent;
  }

  bool WaitForCursor(const TmuxSession::CursorPlace& place) const {
    for (auto end = std::chrono::steady_clock::now() + TmuxSession::DefaultTimeout();
         std::chrono::steady_clock::now() < end;) {
      if (kwiz_->Cursor() == place) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // The bytes of a cursor address on this terminal (xterm-256color), rows and columns from 1.
  static std::string Address(int row, int column) {
    return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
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

// Typing into a field: the typed character itself, once the field's colours
// are in force; at most two bytes a key on average, in both modes.
TEST_F(FieldEndToEnd, ATypedCharacterSendsAboutOneByte) {
  const std::string word = "Wheatfields";
  EXPECT_LE(TypedBytes(4, "Q.Pt 1:", "", word), 2 * word.size()) << "insert mode";
  kwiz_->SendKey("IC");  // overwrite mode
  kwiz_->SendKey("Down");
  ASSERT_TRUE(WaitForCursor({5, 9, true})) << kwiz_->Dump();
  start_ = Barrier();
  EXPECT_LE(TypedBytes(5, "Q.Pt 2:", "", word), 2 * word.size()) << "overwrite mode";
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_) << "typing rings nothing";
}

// The median of a few counts.
std::size_t Median(std::vector<std::size_t> counts) {
  std::sort(counts.begin(), counts.end());
  return counts[counts.size() / 2];
}

// A key in the middle of a text (43 characters, the cursor 10 characters
// in) shifts the rest of the row on the terminal rather than writing it
// again: the insertion or deletion, the closing of the stretch at the end of
// the text (so the cell after the field keeps its place) and the way back,
// where the tail alone is 33 cells.
TEST_F(FieldEndToEnd, AKeyInTheMiddleOfTheTextShiftsTheRestAlong) {
  const std::string text = "Which river flows through the city of Rome?";
  const std::string prompt = "Q.Pt 1: ";
  kwiz_->SendText(text);
  ASSERT_TRUE(kwiz_->WaitForRow(4, prompt + text)) << kwiz_->Dump();
  for (std::size_t i = 10; i < text.size(); ++i) kwiz_->SendKey("Left");
  ASSERT_TRUE(WaitForCursor({4, 19, true})) << kwiz_->Dump();
  start_ = Barrier();
  ASSERT_NE(start_, std::string::npos) << kwiz_->Dump();
  std::vector<std::size_t> inserts, backspaces, deletes;
  const std::string withX = text.substr(0, 10) + "x" + text.substr(10);
  const std::string withoutR = text.substr(0, 10) + text.substr(11);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    inserts.push_back(SentAfter([&] { kwiz_->SendText("x"); },
                                [&] { return kwiz_->WaitForRow(4, prompt + withX) && WaitForCursor({4, 20, true}); })
                          .size());
    backspaces.push_back(SentAfter([&] { kwiz_->SendKey("BSpace"); },
                                   [&] { return kwiz_->WaitForRow(4, prompt + text) && WaitForCursor({4, 19, true}); })
                             .size());
    deletes.push_back(SentAfter([&] { kwiz_->SendKey("DC"); }, [&] { return kwiz_->WaitForRow(4, prompt + withoutR); })
                          .size());
    // The deleted letter back, the cursor where it was.
    SentAfter(
        [&] {
          kwiz_->SendText("r");
          kwiz_->SendKey("Left");
        },
        [&] { return kwiz_->WaitForRow(4, prompt + text) && WaitForCursor({4, 19, true}); });
  }
  EXPECT_LE(Median(inserts), 20u) << ::testing::PrintToString(inserts);
  EXPECT_LE(Median(backspaces), 20u) << ::testing::PrintToString(backspaces);
  EXPECT_LE(Median(deletes), 20u) << ::testing::PrintToString(deletes);
  // Typing at the end of the text stays one byte a key.
  for (std::size_t i = 10; i < text.size(); ++i) kwiz_->SendKey("Right");
  ASSERT_TRUE(WaitForCursor({4, 52, true})) << kwiz_->Dump();
  start_ = Barrier();
  EXPECT_EQ(TypedBytes(4, "Q.Pt 1:", text, "Tiber"), std::string("Tiber").size());
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_);
}

// Enter to the next field sends no more than the new cursor's address.
TEST_F(FieldEndToEnd, EnterToTheNextFieldSendsAtMostTheCursorAddress) {
  TypedBytes(4, "Q.Pt 1:", "", "Rain");
  for (int row = 5; row <= 7; ++row) {
    SCOPED_TRACE(row);
    const std::string sent =
        SentAfter([&] { kwiz_->SendKey("Enter"); }, [&] { return WaitForCursor({row, 9, true}); });
    EXPECT_LE(sent.size(), Address(row, 9).size()) << ::testing::PrintToString(sent);
  }
  EXPECT_EQ(kwiz_->Row(4), "Q.Pt 1: Rain");
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_);
}

// Many terminals draw the cursor in the ink of the cell under it: at the
// start of the editor that is the field's black, not the prompt's cyan
// written just before it, and so in the next field too.
TEST_F(FieldEndToEnd, TheCellUnderTheCursorShowsTheFieldsInk) {
  for (int row = 4; row <= 5; ++row) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(WaitForCursor({row, 9, true})) << kwiz_->Dump();
    const CapturedCell cell = kwiz_->CaptureCells()[static_cast<std::size_t>(row - 1)][8];
    EXPECT_EQ(cell.foreground, 0) << Describe(cell);
    EXPECT_EQ(cell.background, 7) << Describe(cell);
    kwiz_->SendKey("Down");
  }
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_);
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

TEST_F(FieldEndToEnd, AltHShowsTheHelpAndTheFieldGoesOnWithItsText) {
  kwiz_->SendText("ab");
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: ab")) << kwiz_->Dump();
  ASSERT_NE(Barrier(), std::string::npos) << kwiz_->Dump();
  const std::vector<std::string> before = kwiz_->Capture();
  kwiz_->SendKey("M-h");
  ASSERT_TRUE(kwiz_->WaitForText("HELP: EDITING QUESTIONS")) << kwiz_->Dump();
  EXPECT_TRUE(kwiz_->WaitForText("Esc F10 Alt-H>LEAVE")) << kwiz_->Dump();
  kwiz_->SendKey("Escape");
  // The help is gone once the field's row is back; keys sent after that are
  // not read as Esc and a letter.
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: ab")) << kwiz_->Dump();
  ASSERT_NE(Barrier(), std::string::npos) << kwiz_->Dump();
  EXPECT_EQ(kwiz_->Capture(), before) << kwiz_->Dump();
  kwiz_->SendText("cd");
  ASSERT_TRUE(kwiz_->WaitForRow(4, "Q.Pt 1: abcd")) << kwiz_->Dump();
  Quit();
  EXPECT_EQ(kwiz_->Bells(), bells_) << "only the barriers rang";
}

}  // namespace
}  // namespace kwz::test
