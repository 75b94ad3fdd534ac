// The answer sheet and the X marks printed through a real CUPS queue: the X
// of an answer A on question 1 must stand where the sheet's "A" stands.
// A private scheduler runs from a temporary folder (its own configuration,
// spool and output), so the machine's own printing is left alone. Needs the
// packages cups, cups-filters and poppler-utils; skipped without them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "grading/grade_tests.h"
#include "grading/grading_fixtures.h"
#include "grading/print_sheets.h"
#include "platform/base/failure.h"
#include "platform/print/printer.h"
#include "support/test_rig.h"

// Handed to posix_spawnp, so the scheduler inherits the environment as SetUp has left it by then:
// the longer PATH is in it, the new CUPS_SERVER is not yet.
extern char** environ;

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::CommandOutput;
using test::ShellQuoted;
using test::TestRig;

constexpr const char* kPdfPrinterPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

// The shell looks the tool up in the current PATH, so SetUp must add the sbin folders before the
// first call. The name goes in unquoted: pass plain command names only.
bool Have(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// cupsd is started to read it.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// A gray image as pdftoppm writes it (binary PGM).
struct Gray {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  // Pixels lie row after row, so (x, y) is at y * width + x. Nothing checks the range: callers
  // keep x below width and y below height.
  bool Dark(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] < 128; }
};

// A file that is missing, or not an 8-bit binary PGM, gives an image of width 0, which the test's
// first assertion on the sheet catches.
Gray ReadPgm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  Gray g;
  std::string magic;
  int maxValue = 0;
  in >> magic >> g.width >> g.height >> maxValue;
  // Exactly one whitespace byte parts the header from the pixels. Skipping whitespace with >>
  // could also swallow pixels whose values look like blanks.
  in.get();
  if (magic != "P5" || maxValue != 255) return Gray{};
  g.pixels.resize(static_cast<std::size_t>(g.width) * g.height);
  in.read(reinterpret_cast<char*>(g.pixels.data()), static_cast<std::streamsize>(g.pixels.size()));
  return g;
}

// Each test gets its own scheduler and queue. SetUp may skip at several points and TearDown still
// runs, so TearDown goes by what the members hold to see how far SetUp came.
class CupsQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::setenv("PATH", (oldPath_ + ":/usr/sbin:/sbin").c_str(), 1);
    for (const char* tool : {"cupsd", "lpadmin", "lp", "lpstat", "pdftoppm", "pdfinfo"}) {
      if (!Have(tool)) GTEST_SKIP() << "no " << tool << ": install cups, cups-filters and poppler-utils";
    }
    if (!fs::exists(kPdfPrinterPpd)) GTEST_SKIP() << "no " << kPdfPrinterPpd << ": install cups-filters";
    if (!fs::exists("/usr/lib/cups/filter/texttopdf")) GTEST_SKIP() << "no texttopdf: install cups-filters";

    char pattern[] = "/tmp/kwiz-cups-XXXXXX";
    // mkdtemp fills in the pattern in place, hence the writable array. root_ is set only on
    // success; left empty, it tells TearDown there is no folder to remove.
    if (::mkdtemp(pattern) == nullptr) GTEST_SKIP() << "no temporary folder for the scheduler";
    root_ = pattern;
    // mkdtemp gives the folder to its owner alone. Others need read and search rights, because a
    // scheduler started as root runs its filters under another account.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : {"etc", "spool", "cache", "state", "log", "tmp", "out"}) fs::create_directory(root_ / sub);
    // Open to every account like /tmp; the sticky bit keeps accounts from removing each other's
    // files.
    fs::permissions(root_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(root_ / "out", fs::perms::all | fs::perms::sticky_bit);
    const std::string r = root_.string();
    socket_ = r + "/cups.sock";
    // The scheduler listens on the socket in this folder and on no network port. The open policy
    // lets lpadmin add the queue without asking for a password.
    WriteFile(root_ / "etc/cupsd.conf",
              "Listen " + socket_ + "\nLogLevel warn\nErrorLog " + r + "/log/error_log\nWebInterface No\n"
              "Browsing No\nDefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
    // FileDevice Yes is required for the file: address of the queue; without it the scheduler
    // refuses such a device.
    WriteFile(root_ / "etc/cups-files.conf",
              "ServerRoot " + r + "/etc\nRequestRoot " + r + "/spool\nTempDir " + r + "/tmp\nCacheDir " + r +
                  "/cache\nStateDir " + r + "/state\nErrorLog " + r + "/log/error_log\nAccessLog " + r +
                  "/log/access_log\nPageLog " + r + "/log/page_log\nServerBin /usr/lib/cups\n"
                  "DataDir /usr/share/cups\nFileDevice Yes\n");

    // With -f cupsd stays in the foreground, so the process started here is the scheduler itself
    // and TearDown can signal and await it by its id.
    std::vector<std::string> args = {"cupsd", "-f", "-c", r + "/etc/cupsd.conf", "-s", r + "/etc/cups-files.conf"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn; the
    // list ends with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (r + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT, 0644);
    // Actions run in the order they were added: output is opened first, then errors are sent to
    // the same file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = ::posix_spawnp(&cupsd_, "cupsd", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      // After a failed spawn the id has no defined value; zero keeps TearDown from signalling some
      // other process.
      cupsd_ = 0;
      GTEST_SKIP() << "cupsd could not be started";
    }
    const char* server = std::getenv("CUPS_SERVER");
    // An unset variable and an empty one are told apart, so TearDown can unset it or put the old
    // text back.
    hadServer_ = server != nullptr;
    if (hadServer_) oldServer_ = server;
    ::setenv("CUPS_SERVER", socket_.c_str(), 1);
    bool up = false;
    // Up to 100 tries with 100 ms between them, so at least ten seconds before giving up. lpstat
    // finds the private scheduler through CUPS_SERVER, which must be set first.
    for (int i = 0; i < 100 && !up; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      up = CommandOutput("lpstat -r 2>/dev/null").find("scheduler is running") != std::string::npos;
    }
    if (!up) GTEST_SKIP() << "cupsd did not start (see " << r << "/log)";
    // Placed after -p, -E enables the queue and lets it accept jobs; before -p it would ask for
    // encryption instead.
    const std::string add = "lpadmin -p kwiztest -E -v " + ShellQuoted("file:" + r + "/out/job.pdf") + " -P " +
                            ShellQuoted(kPdfPrinterPpd) + " >/dev/null 2>&1";
    if (std::system(add.c_str()) != 0) GTEST_SKIP() << "lpadmin could not add the queue";
  }

  void TearDown() override {
    if (cupsd_ > 0) {
      ::kill(cupsd_, SIGTERM);
      // Waiting for the exit leaves no zombie and makes sure the scheduler has stopped writing
      // before its folder is removed.
      int status = 0;
      ::waitpid(cupsd_, &status, 0);
    }
    if (!socket_.empty()) {
      if (hadServer_)
        ::setenv("CUPS_SERVER", oldServer_.c_str(), 1);
      else
        ::unsetenv("CUPS_SERVER");
    }
    ::setenv("PATH", oldPath_.c_str(), 1);
    // After a failed check the folder stays, because the messages point to its logs and PDFs.
    if (!root_.empty() && !HasFailure()) {
      std::error_code ec;
      fs::remove_all(root_, ec);
    }
  }

  fs::path root_;
  std::string socket_;
  pid_t cupsd_ = 0;
  std::string oldPath_, oldServer_;
  bool hadServer_ = false;
};

// Hands each job to the queue and waits until its PDF is written, keeping
// it as job-N.pdf: the queue writes every job to the same file.
class WaitingCupsPrinter : public CupsPrinter {
 public:
  explicit WaitingCupsPrinter(fs::path out) : CupsPrinter("kwiztest"), out_(std::move(out)) {}
  // One path per job, in the order printed. A path is entered even when no PDF came, so the test
  // must check that the file exists.
  std::vector<fs::path> pdfs;

 protected:
  void Deliver(const std::string& job) override {
    const fs::path pdf = out_ / "job.pdf";
    // The last job's file must be gone first, or the wait below would take it for the new one.
    fs::remove(pdf);
    CupsPrinter::Deliver(job);
    for (int i = 0; i < 600; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // The file appears, and grows, while the job is still being written. Only when lpstat lists
      // no more jobs for the queue is it complete. The wait ends after 600 rounds, a minute or
      // more.
      if (fs::exists(pdf) && fs::file_size(pdf) > 0 && CommandOutput("lpstat -o kwiztest 2>/dev/null").empty()) break;
    }
    const fs::path kept = out_ / ("job-" + std::to_string(pdfs.size() + 1) + ".pdf");
    if (fs::exists(pdf)) fs::rename(pdf, kept);
    pdfs.push_back(kept);
  }

 private:
  fs::path out_;
};

// Runs of dark columns within the rows top..bottom, runs closer than `gap` joined.
std::vector<std::pair<int, int>> InkColumns(const Gray& g, int top, int bottom, int gap) {
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < g.width; ++x) {
    bool dark = false;
    for (int y = top; y <= bottom && !dark; ++y) dark = g.Dark(x, y);
    if (!dark) continue;
    // With a gap of 4, a run ending at column 20 takes in column 24, but column 25 starts a new
    // run.
    if (!runs.empty() && x - runs.back().second <= gap)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

TEST_F(CupsQueue, TheXOfAnswerAOnQuestionOneStandsOnTheSheetsA) {
  TestRig rig;
  WaitingCupsPrinter printer(root_ / "out");
  printer.SetWidth(132);
  // The rig's screen, keyboard and files are used, but the CUPS printer takes the place of the
  // rig's own.
  Context c(Machine{rig.screen, rig.keyboard, rig.bell, rig.clock, printer, rig.files});
  rig.Type("Y ").Type("Y ");
  PrintSheets(c, test::BookletOf("CUPS", "4", {"A"}));  // the teacher's key, then the answer sheet
  // Booklet 4, one test, a key for the prompt after the sheet, then Esc at the next booklet prompt
  // to return.
  rig.Line("4").Line("1").Type(" ").Press(KEY_ESC);
  GradeTests(c);  // the X marks over one filled-in sheet
  ASSERT_EQ(printer.pdfs.size(), 3u);
  for (const fs::path& pdf : printer.pdfs) {
    ASSERT_TRUE(fs::exists(pdf)) << pdf << " was not written; see " << root_ / "log";
    // A side of 30 rows is one page: nothing wrapped or ran over.
    EXPECT_NE(CommandOutput("pdfinfo " + ShellQuoted(pdf.string())).find("Pages:           1\n"), std::string::npos) << pdf;
  }

  for (const auto& [pdf, name] : {std::pair{printer.pdfs[1], "sheet"}, std::pair{printer.pdfs[2], "marks"}}) {
    const std::string prefix = (root_ / "out" / name).string();
    // With -singlefile the name gets no page number, so the prefix "sheet" gives sheet.pgm.
    ASSERT_EQ(std::system(("pdftoppm -r 144 -gray -singlefile " + ShellQuoted(pdf.string()) + " " + ShellQuoted(prefix)).c_str()),
              0);
  }
  const Gray sheet = ReadPgm(root_ / "out/sheet.pgm");
  const Gray marks = ReadPgm(root_ / "out/marks.pgm");
  ASSERT_GT(sheet.width, 0);
  ASSERT_EQ(sheet.width, marks.width);
  ASSERT_EQ(sheet.height, marks.height);

  // The marks page holds a single X: that of question 1.
  int left = marks.width, right = -1, top = marks.height, bottom = -1;
  // The box starts inside out, so on a blank page right stays at -1 and the next assertion stops
  // the test.
  for (int y = 0; y < marks.height; ++y)
    for (int x = 0; x < marks.width; ++x)
      if (marks.Dark(x, y)) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                             bottom = std::max(bottom, y);
  ASSERT_GE(right, 0) << "no X on the marks page";
  const int column = 144 / 12;  // pixels a printer column at 12 characters per inch
  ASSERT_LT(right - left, column) << "more than one character on the marks page";

  // On the sheet, the same rows hold the number 1, then the letters A to E.
  const auto ink = InkColumns(sheet, top, bottom, column / 3);
  // Run 0 is the question number, run 1 the A and run 2 the B; with C, D and E that makes six.
  ASSERT_GE(ink.size(), 6u) << "row 1 of the sheet is not under the X";
  const auto [aLeft, aRight] = ink[1];
  const double xCentre = (left + right) / 2.0, aCentre = (aLeft + aRight) / 2.0;
  // A quarter of a 12-pixel column allows 3 pixels between the centres, for the two letters differ
  // in shape.
  EXPECT_LE(std::abs(xCentre - aCentre), column / 4.0)
      << "the X is centred at pixel " << xCentre << ", the A at " << aCentre;
  EXPECT_GT(ink[2].first, right) << "the X reaches the B";
}

// A queue the scheduler does not know: the failure's reason is lp's own
// message, not a bare number.
TEST_F(CupsQueue, AQueueThatDoesNotExistFailsWithLpsOwnWords) {
  CupsPrinter printer("kwiz-no-such-queue");
  printer.Print("x");
  try {
    // The text is only handed to lp when the job ends, so the failure is expected here and not
    // from Print.
    printer.EndJob();
    FAIL() << "the job went to a queue that does not exist";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.failureNumber, FAIL_PRINTER_TIMEOUT);
    EXPECT_EQ(failure.reason.rfind("lp: ", 0), 0u) << failure.reason;
    EXPECT_EQ(failure.reason.find('\n'), std::string::npos) << failure.reason;
  }
}

}  // namespace
}  // namespace kwz
