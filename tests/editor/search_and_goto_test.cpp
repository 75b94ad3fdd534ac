/*
 * Feeds scripted keys to the question editor over small banks and checks its search (F3) and go-to
 * (F6) prompts. A test queues its keys first, starting with the bank name, and then runs the
 * editor. The run returns true if the teacher quit and false if the keys ran out, which leaves the
 * last screen to be examined. The search text and resume point live in the context's search state,
 * so they can be seeded before a run, read after it or carried into another. Where a message is
 * gone by the end of the run, a clock that records row 2 during waits catches it.
 */
#include "editor/search_and_goto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_fixture.h"
#include "kernel/context.h"
#include "platform/base/clock.h"
#include "platform/base/cp437.h"
#include "support/screen_picture.h"

namespace kwz {
namespace {

using test::BlankRecords;
using test::MakeBank;
using test::Record;
using test::RecordHeader;
using test::RecordOnDisk;
using test::RowOf;
using test::RunEditor;
using test::TestRig;

// A clock that keeps what row 2 showed while the editor waited.
class SnapshotClock : public Clock {
 public:
  // Keeps a reference to the rig, so the rig must be declared first and outlive the clock.
  explicit SnapshotClock(const TestRig& rig) : rig_(rig) {}
  long SecondsSinceMidnight() override { return 0; }
  void WaitSeconds(int seconds) override {
    waited += seconds;
    // The row is copied during the wait because the record header replaces the message once the
    // editor goes on. Each wait adds one entry, so the size of rowTwo also counts the waits.
    rowTwo.push_back(rig_.Row(2));
  }
  int waited = 0;
  std::vector<std::string> rowTwo;

 private:
  const TestRig& rig_;
};

// Runs the editor with the snapshot clock in place of the rig's; true when the teacher quit.
bool RunWatched(TestRig& rig, SnapshotClock& clock, Context* keep = nullptr) {
  Machine machine{rig.screen, rig.keyboard, rig.bell, clock, rig.printer, rig.files};
  // The run gets a context of its own, so search values set in rig.context beforehand do not reach
  // it; rig.context.search only receives the result.
  Context c(machine);
  if (keep != nullptr) c.search = keep->search;
  bool quit = true;
  try {
    RunQuestionEditor(c);
  } catch (const test::ScriptExhausted&) {
    // Running out of keys is the normal end for a test that inspects a screen still being edited.
    // Any other exception passes through and fails the test.
    quit = false;
  }
  if (keep != nullptr) keep->search = c.search;
  // Done after either ending, so the resume point can be checked even when the script stopped in
  // the middle of editing.
  rig.context.search = c.search;
  return quit;
}

TEST(Search, ThePromptCoversTheHeaderWithThePreviousText) {
  TestRig rig;
  MakeBank(rig, "BIO", BlankRecords(1), " 1 \r\n");
  rig.context.search.lastSearchText = "CELL";
  rig.Line("BIO").Press(KEY_F3);
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RowOf({{20, "Enter search string: CELL"}}));
  // The prompt in columns 20-40, the field's 21 cells after it; the rest of the row as it was.
  EXPECT_EQ(test::ColourPicture(rig.screen)[1], "wwwwwwwwwwwwwwwwwww.....................fffffffffffffffffffffwwwwwwwwwwwwwwwwwww");
  // The cursor waits after the previous text.
  EXPECT_TRUE(rig.screen.CursorShown());
  EXPECT_EQ(rig.screen.Row(), 2);
  // The prompt is 21 characters from column 20, so the field starts at 41; the four letters of
  // CELL fill 41-44 and leave the cursor at 45.
  EXPECT_EQ(rig.screen.Column(), 45);
}

// The message is on the terminal while the bank is read, found or not: the
// screen shown just before the search is the record left with row 2 saying so.
TEST(Search, TheSearchIsShownBeforeTheBankIsRead) {
  struct Case {
    const char* typed;
    std::string after;  // row 2 of the next screen shown
  };
  // Message columns work out as 40 minus half the length, rounded down: "GENE NOT FOUND!" has 15
  // characters, 40 - 7 = 33. The 39 characters of the searching message give 40 - 19 = 21.
  for (const Case& k : {Case{"cell", RecordHeader(2)}, Case{"gene", RowOf({{33, "GENE NOT FOUND!"}})}}) {
    SCOPED_TRACE(k.typed);
    TestRig rig;
    MakeBank(rig, "BIO", {Record({{1, "Plants"}}), Record({{1, "A CELL wall"}})}, " 1 \r\n");
    rig.Line("BIO").Press(KEY_F3).Line(k.typed);
    ASSERT_FALSE(RunEditor(rig));
    std::size_t at = 0;
    // Looks for the first screen shown with the searching message; the one after it is the first
    // to show the outcome.
    while (at < rig.display.shown.size() && test::ShownRow(rig.display.shown[at], 2).find("Now searching") ==
                                                std::string::npos)
      ++at;
    // Both at and at + 1 are indexed below, so a missing message or a missing next screen has to
    // stop the test here.
    ASSERT_LT(at + 1, rig.display.shown.size());
    EXPECT_TRUE(test::RowsMatch(test::PictureRows(test::EditorScreen(RowOf({{21, "Now searching for: " + UpperAscii(k.typed) + " Please wait...."}}), "Plants")),
                                test::PictureRows(rig.display.shown[at])));
    EXPECT_EQ(test::ShownRow(rig.display.shown[at + 1], 2), k.after);
  }
}

TEST(Search, FindsTextRunningAcrossAFieldBoundary) {
  const std::string endOfLine1 = std::string(60, 'x') + "END";  // then 7 blanks
  TestRig rig;
  MakeBank(rig, "BIO",
           {Record({{1, "nothing here"}}), Record({{1, std::string(68, 'y') + "AB"}, {2, "CD"}}),
            Record({{1, endOfLine1}, {2, "GO on"}})},
           " 1 \r\n");
  rig.Line("BIO").Press(KEY_F3).Line("abcd");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RecordHeader(2));

  // A second rig gives this search a fresh state and a fresh script over the same records.
  TestRig blanks;
  MakeBank(blanks, "BIO",
           {Record({{1, "nothing here"}}), Record({{1, std::string(68, 'y') + "AB"}, {2, "CD"}}),
            Record({{1, endOfLine1}, {2, "GO on"}})},
           " 1 \r\n");
  // The blanks that fill line 1, then the start of line 2.
  blanks.Line("BIO").Press(KEY_F3).Line("END       GO");
  ASSERT_FALSE(RunEditor(blanks));
  EXPECT_EQ(blanks.Row(2), RecordHeader(3));
}

struct CaseCase {
  const char* name;
  std::string stored;  // CP437
  std::string typed;   // UTF-8 keys
  int shown;           // record shown afterwards: 2 when found, 1 (the record before) when not
};

class SearchCase : public ::testing::TestWithParam<CaseCase> {};

TEST_P(SearchCase, OnlyTheLettersAToZIgnoreCase) {
  const CaseCase& s = GetParam();
  TestRig rig;
  // Record 1 contains none of the typed texts, so header 2 means a match, and header 1 means the
  // search failed and the starting record came back.
  MakeBank(rig, "BIO", {Record({{1, "first record"}}), Record({{3, s.stored}})}, " 1 \r\n");
  rig.Line("BIO").Press(KEY_F3).Line(s.typed);
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RecordHeader(s.shown));
}

// In CP437 \x82 is é. CAFÉ fails because É is not folded to é, while "CAFé AU" matches: CAF and AU
// ignore case and é equals itself. When adding a text, note that a hex escape swallows any hex
// digit right after it, so a letter a-f there needs a split literal.
INSTANTIATE_TEST_SUITE_P(
    Texts, SearchCase,
    ::testing::Values(CaseCase{"UpperFindsLower", "the photosynthesis cycle", "PHOTOSYN", 2},
                      CaseCase{"LowerFindsUpper", "MITOSIS", "mitosis", 2},
                      CaseCase{"MixedFindsMixed", "MiXeD", "mIxEd", 2},
                      CaseCase{"AccentedLettersKeepTheirCase", "caf\x82", "CAFÉ", 1},
                      CaseCase{"AccentedLettersMatchThemselves", "caf\x82 au lait", "CAFé AU", 2}),
    [](const ::testing::TestParamInfo<CaseCase>& info) { return std::string(info.param.name); });

TEST(Search, EnterAgainResumesAfterTheMatchUntilNotFound) {
  TestRig rig;
  MakeBank(rig, "BIO",
           {Record({{1, "CELL wall"}}), Record({{1, "none"}}), Record({{5, "a cell"}}), Record({{1, "none"}})},
           " 1 \r\n");
  // Matches record 1 and sets the resume point to 2. F3 then offers the same text, and a bare
  // Enter searches on from there.
  rig.Line("BIO").Press(KEY_F3).Line("cell");
  rig.Press(KEY_F3).Press(KEY_ENTER);  // record 3
  rig.Press(KEY_F3).Press(KEY_ENTER);  // none after it
  SnapshotClock clock(rig);
  ASSERT_FALSE(RunWatched(rig, clock));
  // The text is kept in capitals, although it was typed in small letters.
  EXPECT_EQ(rig.context.search.lastSearchText, "CELL");
  // The match in record 3 set it to 4; record 4 has no match, and the failure leaves the value
  // alone.
  EXPECT_EQ(rig.context.search.searchResumePoint, 4);  // not changed by the failed search
  ASSERT_EQ(clock.rowTwo.size(), 1u);
  EXPECT_EQ(clock.rowTwo[0], RowOf({{33, "CELL NOT FOUND!"}}));
  EXPECT_EQ(clock.waited, 3);
  // One failed search rings 30 times; two in a row, as in the next test, ring 60.
  EXPECT_EQ(rig.bell.rings, 30);
  // The record shown before the search comes back, editing at its first field.
  EXPECT_EQ(rig.Row(2), RecordHeader(3));
  // Field n of a record is on row n + 3, so field 5 is on row 8 and field 1 on row 4.
  EXPECT_EQ(rig.Row(8), "Choi A: a cell");
  EXPECT_EQ(rig.Row(4), "Q.Pt 1:");
  EXPECT_EQ(rig.screen.Row(), 4);
}

TEST(Search, NotFoundAgainWhenNothingChanged) {
  TestRig rig;
  // The editor opens on the record named by the stored count, here 2, so that is the record a
  // failed search must bring back.
  MakeBank(rig, "BIO", {Record({{1, "one"}}), Record({{1, "two"}})}, " 2 \r\n");
  rig.Line("BIO").Press(KEY_F3).Line("three").Press(KEY_F3).Press(KEY_ENTER);
  SnapshotClock clock(rig);
  ASSERT_FALSE(RunWatched(rig, clock));
  EXPECT_EQ(clock.rowTwo, (std::vector<std::string>{RowOf({{32, "THREE NOT FOUND!"}}), RowOf({{32, "THREE NOT FOUND!"}})}));
  EXPECT_EQ(rig.bell.rings, 60);
  EXPECT_EQ(rig.Row(2), RecordHeader(2));
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: two");
  // New text starts the search at record 1, and as neither search matched, the point never moved
  // on.
  EXPECT_EQ(rig.context.search.searchResumePoint, 1);
}

TEST(Search, AMatchOnTheLastRecordLeavesNothingForTheNextSearch) {
  TestRig rig;
  MakeBank(rig, "ZOO", {Record({{1, "lion"}}), Record({{1, "tiger"}}), Record({{10, "ZEBRA"}})}, " 1 \r\n");
  rig.Line("ZOO").Press(KEY_F3).Line("zebra");
  // The typing goes into field 1 of record 3, the match just shown, so the check below can tell
  // the written record from the original.
  rig.Type("typed").Press(KEY_F3).Press(KEY_ENTER);
  SnapshotClock clock(rig);
  ASSERT_FALSE(RunWatched(rig, clock));
  // One past the last of three records. The next search has nothing left to read and does not wrap
  // round to the ZEBRA in record 3.
  EXPECT_EQ(rig.context.search.searchResumePoint, 4);
  EXPECT_EQ(clock.rowTwo, std::vector<std::string>{RowOf({{32, "ZEBRA NOT FOUND!"}})});
  EXPECT_EQ(rig.bell.rings, 30);
  // Record 3 again, as F3 wrote it.
  EXPECT_EQ(rig.Row(2), RecordHeader(3));
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: typed");
  EXPECT_EQ(rig.Row(13), "Answer: ZEBRA");
}

struct RetypeCase {
  const char* name;
  const char* retyped;
  int shown;
};

class SearchRetyped : public ::testing::TestWithParam<RetypeCase> {};

TEST_P(SearchRetyped, TheSameTextGoesOnAnyOtherStartsAgain) {
  const RetypeCase& t = GetParam();
  TestRig rig;
  MakeBank(rig, "BIO", {Record({{1, "CELL"}}), Record({{1, "none"}}), Record({{1, "CELL"}})}, " 1 \r\n");
  rig.Line("BIO").Press(KEY_F3).Line("CELL");
  // The prompt opens with the previous text and the cursor after it, so KEY_CLEAR is needed before
  // retyping.
  rig.Press(KEY_F3).Press(KEY_CLEAR).Line(t.retyped);
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RecordHeader(t.shown));
}

// The first search leaves CELL stored and the resume point at 2. Typing CELL again goes on to
// record 3. Typing "cell" differs from the stored capitals, so it counts as new text and finds
// record 1 again, although matching itself ignores case.
INSTANTIATE_TEST_SUITE_P(Entries, SearchRetyped,
                         ::testing::Values(RetypeCase{"SameLettersSameCase", "CELL", 3},
                                           RetypeCase{"SameLettersOtherCase", "cell", 1},
                                           RetypeCase{"AnotherText", "CEL", 1}),
                         [](const ::testing::TestParamInfo<RetypeCase>& info) { return std::string(info.param.name); });

TEST(Search, TheFirstUnchangedSearchOfARunStartsAtRecordOne) {
  TestRig rig;
  MakeBank(rig, "BIO", {Record({{1, "one"}}), Record({{1, "two"}}), Record({{1, "three"}})}, " 3 \r\n");
  // The bare Enter leaves the empty text unchanged. Empty text matches any record, so the record
  // shown reveals where the search began: at 1, not at the record 3 on screen.
  rig.Line("BIO").Press(KEY_F3).Press(KEY_ENTER);
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RecordHeader(1));
  EXPECT_EQ(rig.context.search.searchResumePoint, 2);
  EXPECT_EQ(rig.context.search.lastSearchText, "");
}

TEST(Search, AnEmptiedTextMatchesRecordOne) {
  TestRig rig;
  MakeBank(rig, "BIO", {Record({{1, "one"}}), Record({{1, "two"}}), Record({{1, "three"}})}, " 3 \r\n");
  rig.context.search.lastSearchText = "TWO";
  // An empty text would also match record 3, so ending on record 1 shows that clearing the text
  // counted as a change and dropped this resume point.
  rig.context.search.searchResumePoint = 3;
  rig.Line("BIO").Press(KEY_F3).Press({KEY_CLEAR, KEY_ENTER});
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RecordHeader(1));
  EXPECT_EQ(rig.context.search.lastSearchText, "");
  EXPECT_EQ(rig.context.search.searchResumePoint, 2);
}

TEST(Search, RecordsAboveTheCountAreSearchedAndTheCountStays) {
  TestRig rig;
  MakeBank(rig, "BIO", {Record({{1, "one"}}), Record({{1, "two"}}), Record({{4, "the needle"}})}, " 1 \r\n");
  rig.Line("BIO").Press(KEY_F3).Line("NEEDLE");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RecordHeader(3));
  EXPECT_EQ(rig.Row(7), "Q.Pt 4: the needle");

  TestRig quit;
  MakeBank(quit, "BIO", {Record({{1, "one"}}), Record({{1, "two"}}), Record({{4, "the needle"}})}, " 1 \r\n");
  // Quits properly with F10 and Y, so the count file is read after the editor has finished with
  // the bank.
  quit.Line("BIO").Press(KEY_F3).Line("NEEDLE").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(quit));
  EXPECT_EQ(quit.folder.Read("BIO.REC"), " 1 \r\n");
}

TEST(Search, TheRecordOnScreenIsWrittenBeforeTheSearch) {
  TestRig rig;
  MakeBank(rig, "BIO", BlankRecords(2), " 2 \r\n");
  rig.Line("BIO").Type("fresh text").Press(KEY_F3).Line("FRESH");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RecordHeader(2));
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: fresh text");
}

TEST(Search, AnyEditorExitKeyStartsTheSearchAndF10DoesNotQuit) {
  for (KeyCode ending : {KEY_F10, KEY_UP, KEY_F1, KEY_F6}) {
    TestRig rig;
    MakeBank(rig, "BIO", {Record({{1, "one"}}), Record({{1, "two"}})}, " 1 \r\n");
    rig.Line("BIO").Press(KEY_F3).Type("two").Press(ending);
    ASSERT_FALSE(RunEditor(rig)) << ending;
    EXPECT_EQ(rig.Row(2), RecordHeader(2)) << ending;
    // A failed search would ring the bell, so silence shows both that the key was accepted and
    // that the text was found.
    EXPECT_EQ(rig.bell.rings, 0) << ending;
  }
}

TEST(Search, TheTextAndResumePointLastAcrossEditorRunsAndBanks) {
  TestRig rig;
  MakeBank(rig, "ONE", {Record({{1, "cell"}}), Record({{1, "none"}})}, " 1 \r\n");
  MakeBank(rig, "TWO", {Record({{1, "cell"}}), Record({{1, "cell too"}}), Record({{1, "cell three"}})}, " 1 \r\n");
  // The match in record 1 of ONE leaves the resume point at 2, and quitting keeps it in the rig's
  // context.
  rig.Line("ONE").Press(KEY_F3).Line("cell").Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(rig));
  rig.Line("TWO").Press(KEY_F3);
  // The script stops at the open prompt, so this run shows the carried text without searching or
  // moving the resume point.
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RowOf({{20, "Enter search string: CELL"}}));
  rig.files.CloseAll();  // that run was cut short with the bank open
  rig.Line("TWO").Press(KEY_F3).Press(KEY_ENTER);
  ASSERT_FALSE(RunEditor(rig));
  // Record 1 of TWO also holds "cell", so a search starting afresh would have stopped there.
  EXPECT_EQ(rig.Row(2), RecordHeader(2));  // resumed after record 1 of the first bank
}

TEST(GoTo, ThePromptReplacesTheHeader) {
  TestRig rig;
  MakeBank(rig, "BIO", BlankRecords(3), " 1 \r\n");
  rig.Line("BIO").Press(KEY_F6).Type("12");
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RowOf({{20, "Enter record #: 12"}}));
  // The prompt in columns 20-35, the field's four cells after it, the header erased.
  EXPECT_EQ(test::ColourPicture(rig.screen)[1], "wwwwwwwwwwwwwwwwwww................ffff.......................................ww");
}

struct GoToCase {
  const char* name;
  const char* typed;
  int shown;
};

class GoToEntry : public ::testing::TestWithParam<GoToCase> {};

TEST_P(GoToEntry, ShowsTheRecordNamedHeldToTheBank) {
  const GoToCase& g = GetParam();
  std::vector<QuestionRecord> records;
  // The records carry their own numbers, so row 4 proves that the right record was loaded and not
  // just the right header drawn.
  for (int n = 1; n <= 10; ++n) records.push_back(Record({{1, "question " + std::to_string(n)}}));
  TestRig rig;
  MakeBank(rig, "BIO", records, " 1 \r\n");
  rig.Line("BIO").Press(KEY_F6).Line(g.typed);
  ASSERT_FALSE(RunEditor(rig));
  EXPECT_EQ(rig.Row(2), RecordHeader(g.shown));
  EXPECT_EQ(rig.Row(4), "Q.Pt 1: question " + std::to_string(g.shown));
  // Numbers outside the bank are moved to the nearest end without a ring: 0 and an empty entry go
  // to 1, 11 and 999 to 10.
  EXPECT_EQ(rig.bell.rings, 0);

  TestRig quit;
  MakeBank(quit, "BIO", records, " 1 \r\n");
  quit.Line("BIO").Press(KEY_F6).Line(g.typed).Press(KEY_F10).Type("Y");
  ASSERT_TRUE(RunEditor(quit));
  EXPECT_EQ(quit.folder.Read("BIO.REC"), " 1 \r\n");  // a go-to never raises the count
}

INSTANTIATE_TEST_SUITE_P(Numbers, GoToEntry,
                         ::testing::Values(GoToCase{"LeadingZeros", "007", 7}, GoToCase{"Zero", "0", 1},
                                           GoToCase{"Empty", "", 1}, GoToCase{"Ten", "10", 10},
                                           GoToCase{"AboveTheBank", "999", 10}, GoToCase{"JustAbove", "11", 10}),
                         [](const ::testing::TestParamInfo<GoToCase>& info) { return std::string(info.param.name); });

TEST(GoTo, OnlyDigitsAndOnlyEnterAreTaken) {
  TestRig rig;
  MakeBank(rig, "BIO", BlankRecords(5), " 5 \r\n");
  rig.Line("BIO").Type("typed").Press(KEY_F6).Type("a-").Press({KEY_F5, KEY_UP, KEY_F10, KEY_ESC}).Line("2");
  ASSERT_FALSE(RunEditor(rig));
  // One ring for each refused key: "a", "-", F5, Up, F10 and Esc. None of them ends the entry, so
  // the 2 and Enter still take effect.
  EXPECT_EQ(rig.bell.rings, 6);
  EXPECT_EQ(rig.Row(2), RecordHeader(2));
  // F6 wrote the record on screen before asking.
  EXPECT_EQ(RecordOnDisk(rig, "BIO", 5).Field(1).substr(0, 5), "typed");
}

}  // namespace
}  // namespace kwz
