#include "platform/print/pdf_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/base/failure.h"
#include "platform/files/replacement_steps.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::KeepingPdfPrinter;
using test::kPdfColumn;
using test::PdfWordBoxes;
using test::TempFolder;

constexpr double kTolerance = kPdfColumn / 10;  // a tenth of a printer column

void PrintLines(Printer& p, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    p.Print(line);
    p.EndLine();
  }
}

TEST(PaperSetting, NamesThePaperOfEveryPage) {
  struct Case {
    const char* contents;  // nullptr: no setting file
    PaperSize paper;
  };
  const Case cases[] = {
      {"letter\n", kLetterPaper},
      {"Letter", kLetterPaper},
      {"# the office's paper\n\n  LETTER  a4\n", kLetterPaper},
      {"a4\n", kA4Paper},
      {"# letter\na4\n", kA4Paper},
      {"letterhead\n", kA4Paper},
      {"legal\n", kA4Paper},
      {"", kA4Paper},
      {nullptr, kA4Paper},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (c.contents != nullptr) folder.Write("papersize", c.contents);
    const PaperSize paper = ReadPaperSetting((folder.Path() / "papersize").string());
    const std::string what = c.contents ? c.contents : "(no file)";
    EXPECT_EQ(paper.width, c.paper.width) << what;
    EXPECT_EQ(paper.height, c.paper.height) << what;
  }
}

// PAPERSIZE, when it names a paper, goes before the system's setting, as for
// the test paper, so that the sheets come on the paper of the test.
TEST(PdfPrinter, ThePaperVariableGoesBeforeTheSetting) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  struct Case {
    std::optional<std::string> variable;
    const char* setting;
    PaperSize paper;
  };
  const Case cases[] = {
      {"letter", "a4", kLetterPaper}, {"A4", "letter", kA4Paper}, {"legal", "letter", kLetterPaper},
      {std::nullopt, "letter", kLetterPaper}, {std::nullopt, "a4", kA4Paper},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("papersize", c.setting);
    KeepingPdfPrinter p(folder.Path().string(), (folder.Path() / "papersize").string(), c.variable);
    p.Print("x");
    p.EndJob();
    ASSERT_EQ(p.files.size(), 1u);
    const auto pages = PdfWordBoxes(p.files[0]);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, c.paper.width, 0.01) << c.variable.value_or("unset") << " over " << c.setting;
    EXPECT_NEAR(pages[0].height, c.paper.height, 0.01) << c.variable.value_or("unset") << " over " << c.setting;
  }
}

// The whole page read back as text: every character in its column after the
// left margin, every line on its own line, a new page when one is full.
TEST(PdfPrinter, TheTextReadsBackAsPrintedPageForPageOnThePaperOfTheSetting) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  struct Case {
    const char* setting;
    PaperSize paper;
    int linesPerPage;
  };
  for (const Case& c : {Case{"a4\n", kA4Paper, 69}, Case{"letter\n", kLetterPaper, 63}}) {
    TempFolder folder;
    folder.Write("papersize", c.setting);
    KeepingPdfPrinter p(folder.Path().string(), (folder.Path() / "papersize").string());
    p.SetWidth(132);
    std::vector<std::string> lines;
    for (int n = 1; n <= 70; ++n)
      lines.push_back(std::string(static_cast<std::size_t>(n % 9), ' ') + "LINE " + std::to_string(n) +
                      "  two  blanks   three");
    lines[0] = "\xC9\xCD\xBB \x82t\x82 \x9B 1/2=\xAB";  // frames and accents come back as their glyphs
    lines[3] = "";
    lines[4] = "";
    lines[10] = std::string(96, '-') + "|";  // the widest line of a sheet
    PrintLines(p, lines);
    p.NameJob("pages");
    p.EndJob();

    ASSERT_EQ(p.files.size(), 1u);
    const auto pages = test::PdfPageLines(p.files[0]);
    EXPECT_EQ(pages, test::ExpectedPageLines(p.jobs[0], c.linesPerPage)) << c.setting;
    ASSERT_EQ(pages.size(), 2u) << c.setting;
    EXPECT_EQ(pages[0][0], "   ╔═╗ été ¢ 1/2=½");
    EXPECT_EQ(pages[1][0], "   " + lines[static_cast<std::size_t>(c.linesPerPage)]);

    const auto boxes = PdfWordBoxes(p.files[0]);
    ASSERT_EQ(boxes.size(), 2u);
    for (const test::PdfPage& page : boxes) {
      EXPECT_NEAR(page.width, c.paper.width, 0.01) << c.setting;
      EXPECT_NEAR(page.height, c.paper.height, 0.01) << c.setting;
    }
  }
}

// 12 characters to 6 lines, at one scale, at least 6 mm inside every edge of
// the paper (the printable area of common printers), on A4 and Letter alike:
// a character in column c of line n stands where the printer puts it, a long
// line does not drift from the columns, and the widest line of a sheet fits.
TEST(PdfPrinter, EveryCharacterStandsInItsColumnAndLineInsideThePrintableArea) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  constexpr double kSixMm = 6 * 72 / 25.4;
  for (const char* paper : {"a4", "letter"}) {
    TempFolder folder;
    folder.Write("papersize", paper);
    KeepingPdfPrinter p(folder.Path().string(), (folder.Path() / "papersize").string());
    std::string ruler;
    for (int column = 1; column <= 97; ++column) ruler += static_cast<char>('A' + column % 26);
    std::vector<std::string> lines = {"X", "", "", "", "", "", std::string(40, ' ') + "Y", ruler};
    lines.resize(62);
    lines.back() = "Z";  // the last line of a sheet side
    PrintLines(p, lines);
    p.EndJob();
    ASSERT_EQ(p.files.size(), 1u);
    const auto pages = PdfWordBoxes(p.files[0]);
    ASSERT_EQ(pages.size(), 1u) << paper;
    ASSERT_EQ(pages[0].words.size(), 4u);
    const test::PdfWord& x = pages[0].words[0];
    const test::PdfWord& y = pages[0].words[1];
    const test::PdfWord& long_ = pages[0].words[2];
    const test::PdfWord& z = pages[0].words[3];
    ASSERT_EQ(x.text, "X");
    ASSERT_EQ(y.text, "Y");
    ASSERT_EQ(long_.text, ruler);
    ASSERT_EQ(z.text, "Z");
    const double column = (long_.xMax - long_.xMin) / 97;
    const double line = long_.yMin - y.yMin;
    EXPECT_NEAR(line, 2 * column, kTolerance) << paper;        // 12 characters to 6 lines
    EXPECT_GT(column, 0.95 * kPdfColumn) << paper;             // scaled little if at all
    EXPECT_NEAR(x.xMax - x.xMin, column, kTolerance) << paper;  // one character, one column
    EXPECT_NEAR(y.xMin - x.xMin, 40 * column, kTolerance) << paper;
    EXPECT_NEAR(y.yMin - x.yMin, 6 * line, kTolerance) << paper;
    EXPECT_NEAR(z.yMin - x.yMin, 61 * line, kTolerance) << paper;
    EXPECT_NEAR(x.xMin, long_.xMin, kTolerance) << paper;
    EXPECT_NEAR(x.xMin, 3 * column, kTolerance) << paper;  // a left margin of three columns
    for (const test::PdfWord& w : pages[0].words) {
      EXPECT_GE(w.xMin, kSixMm) << paper << " " << w.text;
      EXPECT_GE(w.yMin, kSixMm) << paper << " " << w.text;
      EXPECT_LE(w.xMax, pages[0].width - kSixMm) << paper << " " << w.text;
      EXPECT_LE(w.yMax, pages[0].height - kSixMm) << paper << " " << w.text;
    }
  }
}

TEST(PdfPrinter, EachJobIsANewFileNamedForTheJobAndNoFileIsOverwritten) {
  TempFolder folder;
  folder.Write("12-key.pdf", "the teacher's own file");
  PdfPrinter p(folder.Path().string(), (folder.Path() / "papersize").string());
  const struct {
    const char* name;
    const char* file;
  } jobs[] = {
      {"12-key", "12-key-2.pdf"},
      {"12-key", "12-key-3.pdf"},
      {"12-marks-3-side1", "12-marks-3-side1.pdf"},
      {"", "job.pdf"},
      {"", "job-2.pdf"},
  };
  for (const auto& job : jobs) {
    p.NameJob(job.name);
    p.Print("page of ");
    p.Print(job.name);
    p.EndLine();
    p.EndJob();
    EXPECT_EQ(p.LastJobFile(), (folder.Path() / job.file).string());
    EXPECT_EQ(folder.Read(job.file).substr(0, 5), "%PDF-") << job.file;
  }
  EXPECT_EQ(folder.Read("12-key.pdf"), "the teacher's own file");
  if (test::HavePdftotext()) {
    EXPECT_EQ(test::PdfPageLines(folder.Path() / "12-key-3.pdf"),
              (std::vector<std::vector<std::string>>{{"   page of 12-key"}}));
  }
}

// The real steps, logged: each sync with the name of the file synced and
// its size then, and each folder synced.
class LoggedSteps : public ReplacementSteps {
 public:
  int Sync(int fd) override {
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    struct stat st {};
    const long size = ::fstat(fd, &st) == 0 ? static_cast<long>(st.st_size) : -1;
    seen.push_back("sync " + file.filename().string() + " " + std::to_string(size));
    return ReplacementSteps::Sync(fd);
  }
  int SyncFolder(const std::filesystem::path& folder) override {
    seen.push_back("sync folder " + folder.string());
    return ReplacementSteps::SyncFolder(folder);
  }
  std::vector<std::string> seen;
};

// A printed side is a file on the disk, whole, and its name in the folder,
// before the printer says where it went.
TEST(PdfPrinter, EachFileIsOnTheDiskWithItsNameBeforeTheJobIsDone) {
  TempFolder folder;
  LoggedSteps steps;
  PdfPrinter p(folder.Path().string(), (folder.Path() / "papersize").string(), std::nullopt, steps);
  p.NameJob("3-key");
  p.Print("key of booklet 3");
  p.EndJob();
  EXPECT_EQ(steps.seen, (std::vector<std::string>{"sync 3-key.pdf " + std::to_string(folder.Read("3-key.pdf").size()),
                                                  "sync folder " + folder.Path().string()}));
}

// A name belongs to one job: a job dropped by a failure leaves no name for the next.
TEST(PdfPrinter, AJobAfterADroppedOneIsNotNamedForIt) {
  TempFolder folder;
  PdfPrinter p(folder.Path().string(), (folder.Path() / "papersize").string());
  p.NameJob("7-key");
  p.Print("half a key");
  p.Abandon();
  p.Print("next");
  p.EndJob();
  EXPECT_EQ(p.LastJobFile(), (folder.Path() / "job.pdf").string());
  EXPECT_FALSE(folder.Exists("7-key.pdf"));
}

TEST(PdfPrinter, AFolderThatCannotTakeTheFileFails57SayingWhy) {
  TempFolder folder;
  const std::string missing = (folder.Path() / "no-such-folder").string();
  PdfPrinter p(missing, (folder.Path() / "papersize").string());
  p.NameJob("7-key");
  p.Print("x");
  try {
    p.EndJob();
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.failureNumber, 57);
    EXPECT_NE(f.reason.find(missing), std::string::npos) << f.reason;
  }
  EXPECT_EQ(p.LastJobFile(), "");
}

// At start the folder is made with the folders it is in, so the first job
// lands there; a folder already there is left as it is.
TEST(PdfPrinter, MakingReadyMakesTheMissingFolderAndItsParents) {
  TempFolder folder;
  folder.Write("papersize", "a4\n");
  for (const std::string place : {"prints", "term 2/week 1/prints"}) {
    const std::filesystem::path target = folder.Path() / place;
    PdfPrinter p(target.string(), (folder.Path() / "papersize").string());
    p.MakeReady();
    ASSERT_TRUE(std::filesystem::is_directory(target)) << place;
    p.NameJob("7-key");
    p.Print("KEY");
    p.EndJob();
    EXPECT_EQ(p.LastJobFile(), (target / "7-key.pdf").string());
    // Ready again with a file in it: nothing is made over it or taken away.
    PdfPrinter(target.string(), (folder.Path() / "papersize").string()).MakeReady();
    EXPECT_TRUE(std::filesystem::is_regular_file(target / "7-key.pdf")) << place;
  }
}

TEST(PdfPrinter, AFolderThatCannotBeMadeFails76AtStartSayingWhy) {
  TempFolder folder;
  folder.Write("notes", "a file, not a folder");
  const struct {
    const char* place;
    const char* why;
  } cases[] = {
      {"notes", "Not a directory"},         // a file of the folder's name
      {"notes/prints", "Not a directory"},  // a file where a folder it is in should be
  };
  for (const auto& c : cases) {
    const std::string target = (folder.Path() / c.place).string();
    try {
      PdfPrinter(target).MakeReady();
      ADD_FAILURE() << c.place << ": no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, 76) << c.place;
      EXPECT_EQ(f.reason, "Folder not found and cannot be made: " + target + " (" + c.why + ")");
    }
  }
  EXPECT_EQ(folder.Read("notes"), "a file, not a folder");
}

TEST(PdfPrinter, TheSettingPdfFolderChoosesAFolderOfPdfFiles) {
  const struct {
    const char* setting;
    const char* folder;
  } cases[] = {
      {"pdf:/tmp/prints", "/tmp/prints"},
      {"pdf:prints", "/data/prints"},
  };
  for (const auto& c : cases) {
    auto printer = MakePrinter(c.setting, "/data");
    auto* pdf = dynamic_cast<PdfPrinter*>(printer.get());
    ASSERT_NE(pdf, nullptr) << c.setting;
    EXPECT_EQ(pdf->Folder(), c.folder);
  }
}

}  // namespace
}  // namespace kwz
