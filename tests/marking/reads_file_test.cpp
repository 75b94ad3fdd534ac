// The reads kept between runs come back exactly as they were written, a
// damaged file is refused at its line, and a page read twice keeps its
// earlier read unless the teacher says to replace it.
#include <gtest/gtest.h>

#include <string>

#include "answer_sheets/sheet_booklets.h"
#include "marking/hand_reads.h"
#include "marking/reads_file.h"
#include "platform/base/failure.h"

namespace kwz {
namespace {

using test::HandMarks;
using test::HandRead;
using test::SmallBooklet;

// Fills the saved reads with the values hardest to keep in a file of lines and tabs: a tab, a
// backslash and a line break inside texts, an empty correction, an id with a bar in it, and a page
// with no student's name. The damage test starts from the same reads, so its good text has page,
// reason and decision lines in it.
SavedReads SomeReads() {
  const Booklet booklet = SmallBooklet("BIO", "1");
  SavedReads saved;
  saved.testName = "BIO";
  saved.pages.push_back(HandRead(booklet, "1001", 1, {{{1, {"T"}}, {3, {"B?"}}}, ""}, "scan\tone\\x.pdf", 4));
  // Question 3's B, the doubtful mark.
  saved.pages.back().bubbles[5].why = "half filled\nor smudged";
  // Numbers that rounding to a few digits would change; the test compares them exactly, so they
  // must be written with enough digits to come back the same.
  saved.pages.back().toScan = {0.1, -2.5e-7, 1234.5678901234567, 3, 4, 5, 6, 7, 1};
  saved.pages.push_back(HandRead(booklet, "", 1, {{{2, {"F"}}}, "123"}, "b.png", 1));
  saved.decisions.rightLetters[103] = {"A", "B"};
  saved.decisions.everyoneRight = {104, 105};
  saved.decisions.corrections[{"10|01", 6}] = "R";
  // An empty correction is still an entry in the map and must not be lost on the way.
  saved.decisions.corrections[{"1002", 7}] = "";
  return saved;
}

TEST(ReadsFile, ComesBackAsItWasWritten) {
  const SavedReads saved = SomeReads();
  // Makes sure that index 5 is still question 3's B: questions 1 and 2 take two bubbles each, then
  // come A and B. Had the layout moved, the reason set above would sit on another bubble.
  ASSERT_EQ(saved.pages[0].bubbles[5].state, MarkState::Doubtful);
  const std::string text = ReadsText(saved);
  const SavedReads back = ParseReads(text, "BIO.RDS");
  EXPECT_EQ(back.testName, "BIO");
  ASSERT_EQ(back.pages.size(), saved.pages.size());
  for (std::size_t p = 0; p < saved.pages.size(); ++p) {
    const PageRead &a = saved.pages[p], &b = back.pages[p];
    EXPECT_EQ(b.scan, a.scan);
    EXPECT_EQ(b.scanPage, a.scanPage);
    EXPECT_EQ(b.code, a.code);
    EXPECT_EQ(b.toScan, a.toScan);
    EXPECT_EQ(b.scanWidth, a.scanWidth);
    EXPECT_EQ(b.scanHeight, a.scanHeight);
    ASSERT_EQ(b.bubbles.size(), a.bubbles.size());
    for (std::size_t i = 0; i < a.bubbles.size(); ++i) {
      EXPECT_EQ(b.bubbles[i].state, a.bubbles[i].state) << i;
      EXPECT_EQ(b.bubbles[i].why, a.bubbles[i].why) << i;
    }
  }
  EXPECT_EQ(back.decisions.rightLetters, saved.decisions.rightLetters);
  EXPECT_EQ(back.decisions.everyoneRight, saved.decisions.everyoneRight);
  EXPECT_EQ(back.decisions.corrections, saved.decisions.corrections);
  // Writing the parsed reads again must give the same text, which also covers what the comparisons
  // above do not look at.
  EXPECT_EQ(ReadsText(back), text);
}

TEST(ReadsFile, RefusesADamagedFileAtItsLine) {
  const std::string good = ReadsText(SomeReads());
  // Each case pairs a text with the part of the reason that must name the damage. Cutting four
  // characters takes off the closing end line, cutting one takes only its line break, and both
  // count as cut short. The short hand-made files put the bad line third, or second for the broken
  // backslash, so the line count is checked as well.
  const struct {
    std::string text;
    const char* where;
  } cases[] = {
      {"", "line 0: the file is cut short"},
      {"KWIZOMATIC READS 2\n", "line 1: this is no file of reads"},
      {good.substr(0, good.size() - 4), "the file is cut short"},
      {good.substr(0, good.size() - 1), "the file is cut short"},
      {good + "page\tx\n", "lines after the end"},
      {std::string(kReadsHeader) + "\ntest\tBIO\nwhy\t1\tfaint\nend\n", "line 3: a reason for no bubble"},
      {std::string(kReadsHeader) + "\ntest\tBIO\nright\tx\tA\nend\n", "line 3: no bank record"},
      {std::string(kReadsHeader) + "\ntest\tBIO\nsomething\nend\n", "line 3: a line of no known kind"},
      {std::string(kReadsHeader) + "\ntest\tB\\qIO\nend\n", "line 2: a broken backslash"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseReads(c.text, "BIO.RDS");
      ADD_FAILURE() << "not refused";
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, FAIL_MEDIA_ERROR);
      // The name given to ParseReads is used in the message, so the teacher learns which file is
      // damaged.
      EXPECT_NE(f.reason.find("BIO.RDS"), std::string::npos) << f.reason;
      EXPECT_NE(f.reason.find(c.where), std::string::npos) << f.reason;
    }
  }
  // A page line whose states are not the three kinds.
  std::string states = good;
  // Swaps the first field that starts with a dot, after the first page line begins, for one
  // starting with x. The length stays the same, so the state is the only damage. If no such field
  // were found, replace itself would throw outside the expectation and the test would fail.
  states.replace(states.find("\t.", states.find("\npage")), 2, "\tx");
  EXPECT_THROW(ParseReads(states, "BIO.RDS"), Failure);
}

TEST(AddReads, KeepsTheEarlierReadOfAPageUnlessTheNewOneReplacesIt) {
  const std::vector<Booklet> booklets = {SmallBooklet("BIO", "1")};
  const PageRead first = HandRead(booklets[0], "1001", 1, {{{1, {"T"}}}, ""}, "monday.pdf", 1);
  const PageRead again = HandRead(booklets[0], "1001", 1, {{{1, {"F"}}}, ""}, "tuesday.pdf", 3);
  // An unnamed sheet with 1001 in its grid: the student must be worked out from the bubbles before
  // it can be seen as the same page as the first.
  const PageRead photocopy = HandRead(booklets[0], "", 1, {{{1, {"F"}}}, "1001"}, "tuesday.pdf", 4);
  const PageRead other = HandRead(booklets[0], "1002", 1, {{{1, {"F"}}}, ""}, "tuesday.pdf", 5);
  {
    std::vector<PageRead> kept = {first};
    std::vector<std::string> notes;
    // The result counts the pages turned away, not those added: again and photocopy make 2, while
    // other joins the kept reads without a note.
    EXPECT_EQ(AddReads(kept, {again, photocopy, other}, booklets, false, notes), 2);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].scan, "monday.pdf");
    EXPECT_EQ(kept[1].code.studentId, "1002");
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "tuesday.pdf:page 3: student 1001 page 1 was read before from monday.pdf:page 1: the "
                         "earlier read is kept (--replace takes the new one)",
                         "tuesday.pdf:page 4: student 1001 page 1 was read before from monday.pdf:page 1: the "
                         "earlier read is kept (--replace takes the new one)"}));
  }
  {
    std::vector<PageRead> kept = {first};
    std::vector<std::string> notes;
    AddReads(kept, {again}, booklets, true, notes);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].scan, "tuesday.pdf");
    // The bubbles must be replaced along with the scan's name, or the new page would carry the old
    // answers.
    EXPECT_EQ(kept[0].bubbles, again.bubbles);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("this read replaces it (--replace)"), std::string::npos);
  }
  {
    // The same scan given again is the same page, not a second sheet.
    std::vector<PageRead> kept = {first};
    std::vector<std::string> notes;
    // Same scan name and same scan page, so it is not counted as turned away, and running the same
    // scan twice does no harm to the kept reads.
    EXPECT_EQ(AddReads(kept, {first}, booklets, false, notes), 0);
    EXPECT_EQ(kept.size(), 1u);
  }
}

}  // namespace
}  // namespace kwz
