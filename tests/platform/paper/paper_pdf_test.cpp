// The test paper read back with pdftotext (poppler-utils): what is on each
// page, where, and on what paper.
#include "platform/paper/paper_pdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/paper/paper_size.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so the 15 mm margin checked below comes to
// about 42.5 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Builds a numbered question. The choices get their letters from their position, so the caller
// passes only their texts, and `room` becomes the block's `roomLines`, zero unless asked for.
PaperBlock Question(int n, const std::string& text, std::vector<std::string> choices, int room = 0) {
  PaperBlock block;
  block.title = std::to_string(n) + ".";
  block.lines = {text};
  // Index 0 gives "A.", index 4 gives "E."; the letters run on from 'A' by character code, so more
  // than 26 choices would leave the alphabet.
  for (std::size_t i = 0; i < choices.size(); ++i)
    block.choices.push_back({std::string(1, static_cast<char>('A' + i)) + ".", choices[i]});
  block.roomLines = room;
  return block;
}

PaperBlock Part(const std::string& title) {
  PaperBlock block;
  block.kind = PaperBlockKind::PartHeading;
  block.title = title;
  block.lines = {"Select the best answer and mark out the letter of your choice", "on the answer sheet. (20 PTS.)"};
  return block;
}

// A test long enough for several pages: parts of multiple-choice questions
// with five choices, and fill-in questions with their room.
PaperDocument LongTest() {
  // Gives 27 questions, nine to a part, numbered straight through the parts. Each question carries
  // marker words of its own, such as q10 and a10 to e10, which `PageOf` can look up one by one.
  PaperDocument paper{"Geografía 7B: España", "Booklet 12", {}};
  PaperBlock directions;
  directions.kind = PaperBlockKind::Directions;
  directions.title = "Directions (GENERAL):";
  directions.lines = {"Use pencil! Do not write in this test booklet."};
  paper.blocks.push_back(directions);
  int n = 0;
  for (int part = 1; part <= 3; ++part) {
    paper.blocks.push_back(Part("PART " + std::to_string(part) + " MULTIPLE CHOICE"));
    for (int q = 0; q < 9; ++q) {
      ++n;
      // The markers must stay separate words, found nowhere else in the paper, or `PageOf` reports
      // them as repeated. Questions 19 to 27 also ask for two lines of room, so blocks of
      // different heights meet the page breaks.
      paper.blocks.push_back(Question(n, "Question q" + std::to_string(n) + " asks which river flows through Zaragoza on its way to the sea?",
                                      {"a" + std::to_string(n), "b" + std::to_string(n), "c" + std::to_string(n),
                                       "d" + std::to_string(n), "e" + std::to_string(n)},
                                      part == 3 ? 2 : 0));
    }
  }
  return paper;
}

std::vector<test::PdfPage> Typeset(const test::TempFolder& folder, const PaperDocument& paper, PaperSize size) {
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before it is read back. A second call with the same folder replaces the first PDF.
  std::ofstream(folder.Path() / "paper.pdf", std::ios::binary) << PaperPdf(paper, size);
  return test::PdfWordBoxes(folder.Path() / "paper.pdf");
}

std::string PageText(const test::PdfPage& page) { return test::ReadingText(page); }

// Finds the page, counted from 0, of a word that should occur exactly once in the whole paper.
// Words are compared whole, so q1 does not match q10. A missing word fails the test and gives -1.
int PageOf(const std::vector<test::PdfPage>& pages, const std::string& word) {
  int found = -1;
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (const test::PdfWord& w : pages[p].words)
      if (w.text == word) {
        // `found` is still -1 at the first match, so any later match fails here, but the search
        // goes on.
        EXPECT_EQ(found, -1) << word << " is on more than one page";
        found = static_cast<int>(p);
      }
  EXPECT_NE(found, -1) << word << " is on no page";
  return found;
}

TEST(PaperPdf, EveryPageCarriesTheHeadingTheBookletAndItsNumber) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  test::TempFolder folder;
  const auto pages = Typeset(folder, LongTest(), kA4Paper);
  ASSERT_GE(pages.size(), 3u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string text = PageText(pages[p]);
    // `rfind` from position 0 can match only at the very start, so this tests that the page begins
    // with the heading.
    EXPECT_EQ(text.rfind("Geografía 7B: España Booklet 12", 0), 0u) << text;
    const std::string foot = "Page " + std::to_string(p + 1) + " of " + std::to_string(pages.size());
    EXPECT_EQ(text.substr(text.size() - foot.size()), foot);
    // Only the first page asks for the student's name.
    EXPECT_EQ(text.find("Name: Date: Class:") != std::string::npos, p == 0) << p;
  }
}

TEST(PaperPdf, NoQuestionIsSplitAndAPartHeadingStaysWithItsFirstQuestion) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  test::TempFolder folder;
  for (const PaperSize size : {kA4Paper, kLetterPaper}) {
    const auto pages = Typeset(folder, LongTest(), size);
    int breaks = 0;
    for (int n = 1; n <= 27; ++n) {
      const std::string id = std::to_string(n);
      const int page = PageOf(pages, "q" + id);
      for (const char* letter : {"a", "b", "c", "d", "e"}) EXPECT_EQ(PageOf(pages, letter + id), page) << n;
      // A break is counted when a question lies on another page than the one before it.
      if (n > 1 && page != PageOf(pages, "q" + std::to_string(n - 1))) ++breaks;
    }
    // On a single page the checks above would hold whatever the layout did, so at least one break
    // is required.
    EXPECT_GT(breaks, 0) << "the test should need more than one page";
    for (int part = 1; part <= 3; ++part) {
      // The part's title word "PART" is on as many pages as parts: find it by the question after it.
      const int first = 1 + (part - 1) * 9;
      // The parts begin at questions 1, 10 and 19.
      const int page = PageOf(pages, "q" + std::to_string(first));
      EXPECT_NE(PageText(pages[static_cast<std::size_t>(page)]).find("PART " + std::to_string(part)), std::string::npos)
          << "part " << part;
    }
  }
}

TEST(PaperPdf, ThePaperAndItsMargins) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  test::TempFolder folder;
  for (const PaperSize size : {kA4Paper, kLetterPaper}) {
    const auto pages = Typeset(folder, LongTest(), size);
    for (const test::PdfPage& page : pages) {
      EXPECT_NEAR(page.width, size.width, 0.5);
      EXPECT_NEAR(page.height, size.height, 0.5);
      for (const test::PdfWord& w : page.words) {
        EXPECT_GE(w.xMin, 15 * kPointsPerMm) << w.text;
        EXPECT_GE(w.yMin, 15 * kPointsPerMm) << w.text;
        EXPECT_LE(w.xMax, page.width - 15 * kPointsPerMm) << w.text;
        EXPECT_LE(w.yMax, page.height - 15 * kPointsPerMm) << w.text;
      }
    }
  }
}

TEST(PaperPdf, EveryCharacterIsShownAsItselfAndSearchable) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  test::TempFolder folder;
  // The empty second field is the booklet number left out, which the last check of this test
  // relies on.
  PaperDocument paper{"Ünit ½", "", {}};
  paper.blocks.push_back(Question(1, "¿Dónde está España? ñ ü é ß ½ ¼ «»", {"╔═╗║╚╝ ┌─┐│└┘", "░▒▓█ ▄▀ ∙ √ ≥ π Σ µ"}));
  const auto pages = Typeset(folder, paper, kA4Paper);
  // The checks below read page 0, so the test stops here unless there is exactly one page.
  ASSERT_EQ(pages.size(), 1u);
  const std::string text = PageText(pages[0]);
  for (const char* expected : {"Ünit ½", "¿Dónde está España? ñ ü é ß ½ ¼ «»", "╔═╗║╚╝ ┌─┐│└┘", "░▒▓█ ▄▀ ∙ √ ≥ π Σ µ"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in " << text;
  // Without a booklet number the page's top is the heading alone.
  EXPECT_EQ(text.rfind("Ünit ½ Name:", 0), 0u) << text;
}

TEST(PaperPdf, ThePaperSettingAndTheEnvironment) {
  // No PDF is made here, so this test runs without pdftotext too.
  test::TempFolder folder;
  folder.Write("papersize", "letter\n");
  const std::string letterFile = (folder.Path() / "papersize").string();
  const std::string missing = (folder.Path() / "none").string();
  struct Case {
    const char* environment;
    std::string file;
    double width;
  };
  // A null environment means the variable is unset. A paper it names wins over the file; "legal"
  // and the empty string name none that is known, so the file decides, and with no file the paper
  // is A4.
  const std::vector<Case> cases = {
      {nullptr, letterFile, kLetterPaper.width}, {nullptr, missing, kA4Paper.width},
      {"A4", letterFile, kA4Paper.width},       {"Letter", missing, kLetterPaper.width},
      {"legal", letterFile, kLetterPaper.width}, {"", missing, kA4Paper.width},
  };
  // The message replaces a null environment with "unset", because a null `const char*` must not be
  // streamed.
  for (const Case& c : cases)
    EXPECT_EQ(ChoosePaper(c.environment, c.file).width, c.width) << (c.environment ? c.environment : "unset") << " " << c.file;
}

}  // namespace
}  // namespace kwz
