/*
 * Prints short jobs through the printer classes and compares the outcome with the exact bytes,
 * program arguments or failure number expected. Text gathers through Print and EndLine, and EndJob
 * is the step that delivers it, so output and failures are looked for there. File printers are
 * checked by reading the file back. The CUPS and default printers run small shell scripts that
 * FakeLp and FakeLpstat put in the test's own TempFolder, and the tests read what those scripts
 * left behind. The last tests cover how a setting picks the printer and its time-out, and that a
 * job leaves no descriptor open.
 */
#include "platform/print/printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/print/pdf_printer.h"
#include "support/open_descriptors.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::CapturePrinter;
using test::TempFolder;

TEST(Printer, EachJobHoldsWhatWasPrintedSinceTheLastOne) {
  CapturePrinter p;
  p.Print("side 1");
  p.EndLine();
  EXPECT_TRUE(p.jobs.empty());  // nothing reaches the printer before the job ends
  p.EndJob();
  p.EndJob();  // an empty job is not sent
  p.Print("side 2");
  p.EndLine();
  p.EndJob();
  ASSERT_EQ(p.jobs.size(), 2u);
  EXPECT_EQ(p.jobs[0], "side 1\r\n");
  EXPECT_EQ(p.jobs[1], "side 2\r\n");
}

// The break comes only when a character has no room left: 132 a's at width 132 get just the one CR
// LF from EndLine, while 140 b's are split into 132 and 8.
TEST(Printer, LinesBreakAfterTheWidth) {
  CapturePrinter p;
  p.SetWidth(132);
  p.Print(std::string(132, 'a'));
  p.EndLine();
  p.Print(std::string(140, 'b'));
  p.EndLine();
  p.EndJob();
  EXPECT_EQ(p.jobs[0], std::string(132, 'a') + "\r\n" + std::string(132, 'b') + "\r\n" + std::string(8, 'b') + "\r\n");
}

// Abandon empties the job but leaves the printer usable. The text printed afterwards forms a job
// of its own, and without EndLine it gets no CR LF.
TEST(Printer, AbandonedJobIsDropped) {
  CapturePrinter p;
  p.Print("half a sheet");
  p.Abandon();
  p.Print("next");
  p.EndJob();
  ASSERT_EQ(p.jobs.size(), 1u);
  EXPECT_EQ(p.jobs[0], "next");
}

TEST(Printer, FilePrinterAppendsTheBytesAsPrinted) {
  TempFolder folder;
  FilePrinter p((folder.Path() / "LPT1.PRN").string());
  // The space after \xC9 matters: a hex escape takes in as many hex digits as follow, so "\xC9A"
  // would be read as one character.
  p.Print("\xC9 A");
  p.EndLine();
  p.EndJob();
  p.Print("B");
  p.EndJob();
  EXPECT_EQ(folder.Read("LPT1.PRN"), "\xC9 A\r\nB");
}

TEST(Printer, AFileThatCannotBeWrittenFails57) {
  TempFolder folder;
  FilePrinter p((folder.Path() / "missing" / "out.prn").string());
  // Print stays outside the try block because the missing folder must not matter until EndJob
  // opens the file; a Failure thrown here would escape the test.
  p.Print("x");
  try {
    p.EndJob();
    FAIL() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.failureNumber, 57);
  }
}

// A stand-in for lp that records its arguments and its standard input.
std::string FakeLp(const TempFolder& folder, int exitCode) {
  std::string script = (folder.Path() / "fake-lp").string();
  // The script writes one argument per line, so an argument holding spaces still shows as a single
  // line. Both files are opened with >, so a second job replaces what the first one left.
  folder.Write("fake-lp", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + folder.Path().string() +
                              "/args\"\ncat > \"" + folder.Path().string() + "/job\"\nexit " +
                              std::to_string(exitCode) + "\n");
  ::chmod(script.c_str(), 0755);
  return script;
}

TEST(Printer, CupsJobsGoThroughLpAsUtf8WithTheQueueAndPitch) {
  TempFolder folder;
  CupsPrinter p("kwiz queue;rm -rf", FakeLp(folder, 0));
  p.Print("\xC9 \"$(x)\"");
  p.EndLine();
  p.EndJob();
  // The queue name fills one line, which shows that its space and semicolon passed through no
  // shell. In the job below, byte C9 has become the UTF-8 box corner and $(x) is still literal,
  // whereas FilePrinter writes C9 unchanged.
  EXPECT_EQ(folder.Read("args"), "-d\nkwiz queue;rm -rf\n-o\ncpi=12\n-o\nlpi=6\n-o\npage-left=12\n-o\npage-right=0\n-o\npage-top=18\n-o\n"
            "page-bottom=18\n");
  EXPECT_EQ(folder.Read("job"), "╔ \"$(x)\"\r\n");
}

// The job's title goes to lp as one argument, whatever it holds; a job
// without one gets none, and a title is the job's own.
TEST(Printer, ACupsJobCarriesItsTitle) {
  TempFolder folder;
  CupsPrinter p("", FakeLp(folder, 0));
  p.NameJob("3-key", "Booklet 3: teacher's key; $(rm -rf)");
  p.Print("x");
  p.EndJob();
  const std::string title = "-t\nBooklet 3: teacher's key; $(rm -rf)\n-o\n";
  EXPECT_EQ(folder.Read("args").substr(0, title.size()), title);
  p.Print("y");
  p.EndJob();
  // The first ten characters are "-o", "cpi=12" and their two newlines. With the earlier title
  // still in force, "-t" would stand there instead.
  EXPECT_EQ(folder.Read("args").substr(0, 10), "-o\ncpi=12\n");
}

TEST(Printer, AQueueThatRefusesTheJobFails24) {
  TempFolder folder;
  CupsPrinter refusing("none", FakeLp(folder, 1));
  CupsPrinter missing("none", (folder.Path() / "no-such-lp").string());
  // Two causes must give the same number: an lp that exits with 1 and an lp that does not exist.
  for (Printer* p : {static_cast<Printer*>(&refusing), static_cast<Printer*>(&missing)}) {
    p->Print("x");
    try {
      p->EndJob();
      // ADD_FAILURE lets the loop go on to the second printer, where FAIL would return from the
      // test.
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, 24);
    }
  }
}

TEST(Printer, TheSettingChoosesWherePagesGo) {
  auto file = MakePrinter("/tmp/kwiz.prn", "/data");
  // ASSERT rather than EXPECT, here and below, since the next line dereferences the result of the
  // same cast.
  ASSERT_NE(dynamic_cast<FilePrinter*>(file.get()), nullptr);
  EXPECT_EQ(dynamic_cast<FilePrinter*>(file.get())->Path(), "/tmp/kwiz.prn");
  auto queue = MakePrinter("lp:office", "/data");
  ASSERT_NE(dynamic_cast<CupsPrinter*>(queue.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CupsPrinter*>(queue.get())->Queue(), "office");
  auto defaultQueue = MakePrinter("lp", "/data");
  ASSERT_NE(dynamic_cast<CupsPrinter*>(defaultQueue.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CupsPrinter*>(defaultQueue.get())->Queue(), "");
}

// A stand-in for lpstat -d that notes each run in the file lpstat-runs and
// names a default destination or none.
std::string FakeLpstat(const TempFolder& folder, bool hasDefault) {
  const std::string script = (folder.Path() / "fake-lpstat").string();
  const std::string says = hasDefault ? "echo 'system default destination: office'\nexit 0\n"
                                      : "echo 'no system default destination'\nexit 1\n";
  // Runs are appended with >>, unlike the files of FakeLp, so the number of lines in lpstat-runs
  // is the number of look-ups.
  folder.Write("fake-lpstat", "#!/bin/sh\necho run >> \"" + folder.Path().string() + "/lpstat-runs\"\n" + says);
  ::chmod(script.c_str(), 0755);
  return script;
}

TEST(Printer, TheDefaultPrinterIsLookedUpAtTheFirstJobOnlyAndTheQueueGetsEveryJob) {
  TempFolder folder;
  DefaultPrinter p(folder.Path().string(), kPrinterTimeout, FakeLpstat(folder, true), FakeLp(folder, 0));
  EXPECT_FALSE(folder.Exists("lpstat-runs")) << "looked up before anything was printed";
  for (const char* side : {"side 1", "side 2"}) {
    p.Print(side);
    p.EndLine();
    p.EndJob();
    EXPECT_EQ(folder.Read("job"), std::string(side) + "\r\n");
  }
  // A single line after two jobs: the second job reused the answer of the first look-up.
  EXPECT_EQ(folder.Read("lpstat-runs"), "run\n");
  EXPECT_EQ(folder.Read("args").substr(0, 3), "-o\n") << "the default queue is named with -d";
  EXPECT_EQ(p.LastJobFile(), "");
  EXPECT_FALSE(folder.Exists("LPT1.PRN"));
}

TEST(Printer, WithoutADefaultQueueTheJobsGoToLpt1InTheFolderAsAFilePrinterWritesThem) {
  for (const bool lpstatMissing : {false, true}) {
    SCOPED_TRACE(lpstatMissing ? "no lpstat" : "no default destination");
    TempFolder folder;
    const std::string lpstat =
        lpstatMissing ? (folder.Path() / "no-such-lpstat").string() : FakeLpstat(folder, false);
    // 250 ms differs from the ten-second default, so the check on Timeout below can tell a
    // time-out that was passed on from one that was left at the default.
    DefaultPrinter p(folder.Path().string(), std::chrono::milliseconds{250}, lpstat, FakeLp(folder, 0));
    p.SetWidth(132);
    p.Print(std::string(140, 'x'));
    p.EndLine();
    p.EndJob();
    p.Print("\xC9 side 2");
    p.EndLine();
    p.EndJob();
    const std::string lpt1 = (folder.Path() / "LPT1.PRN").string();
    // Both jobs end up in one file, the second appended to the first. The 140 x's are broken at
    // 132, so the width set on the default printer also holds for the file printer it chose.
    EXPECT_EQ(folder.Read("LPT1.PRN"), std::string(132, 'x') + "\r\n" + std::string(8, 'x') + "\r\n\xC9 side 2\r\n");
    EXPECT_EQ(p.LastJobFile(), lpt1);
    const auto* file = dynamic_cast<const FilePrinter*>(&p.Chosen());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Timeout(), std::chrono::milliseconds{250}) << "the time-out did not reach LPT1.PRN";
    EXPECT_FALSE(folder.Exists("job")) << "lp was run";
    if (!lpstatMissing) {
      EXPECT_EQ(folder.Read("lpstat-runs"), "run\n");
    }
  }
}

TEST(Printer, NoSettingIsTheDefaultPrinter) {
  auto standard = MakePrinter("", "/data");
  EXPECT_NE(dynamic_cast<DefaultPrinter*>(standard.get()), nullptr);
}

TEST(Printer, AFileOrDeviceIsGivenTenSecondsUnlessATestSetsLess) {
  using namespace std::chrono_literals;
  // The program's own printer, as made at start-up without the test setting.
  auto real = MakePrinter("/tmp/kwiz.prn", "/data", PrinterTimeoutSetting(nullptr));
  ASSERT_NE(dynamic_cast<FilePrinter*>(real.get()), nullptr);
  EXPECT_EQ(dynamic_cast<FilePrinter*>(real.get())->Timeout(), 10s);
  auto quick = MakePrinter("/tmp/kwiz.prn", "/data", PrinterTimeoutSetting("250"));
  ASSERT_NE(dynamic_cast<FilePrinter*>(quick.get()), nullptr);
  EXPECT_EQ(dynamic_cast<FilePrinter*>(quick.get())->Timeout(), 250ms);

  struct Case {
    const char* value;
    std::chrono::milliseconds timeout;
  };
  // Values that are not plain digits from 1 to 86400000 (24 hours in milliseconds) fall back to
  // ten seconds. They are not cut down to the limit: 86400001 gives 10 s, as does the largest
  // signed 64-bit number.
  const std::vector<Case> cases = {
      {"1", 1ms},     {"1500", 1500ms}, {"", 10s},   {"0", 10s},   {"-5", 10s},  {"+5", 10s},
      {" 5", 10s},    {"5 ", 10s},      {"5s", 10s}, {"abc", 10s}, {"1.5", 10s},
      {"99999999999999999999999", 10s}, {"86400000", 86'400'000ms}, {"86400001", 10s},
      {"9223372036854775807", 10s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(PrinterTimeoutSetting(c.value), c.timeout);
  }
}

// Every printer closes the files and pipes of a job, delivered or failed.
TEST(Printer, AJobLeavesNoDescriptorOpen) {
  struct Case {
    const char* what;
    // A function rather than a finished printer, because the paths and scripts must lie in the
    // folder made afresh for each case.
    std::function<std::unique_ptr<Printer>(const TempFolder&)> make;
    int failureNumber;  // 0: delivered
  };
  const std::vector<Case> cases = {
      {"a file", [](const TempFolder& f) { return std::make_unique<FilePrinter>((f.Path() / "out.prn").string()); }, 0},
      {"a device that takes nothing more", [](const TempFolder&) { return std::make_unique<FilePrinter>("/dev/full"); },
       FAIL_DEVICE_IO},
      {"a queue", [](const TempFolder& f) { return std::make_unique<CupsPrinter>("office", FakeLp(f, 0)); }, 0},
      {"a queue that refuses", [](const TempFolder& f) { return std::make_unique<CupsPrinter>("office", FakeLp(f, 1)); },
       FAIL_PRINTER_TIMEOUT},
      {"no lp", [](const TempFolder& f) {
         return std::make_unique<CupsPrinter>("office", (f.Path() / "no-such-lp").string());
       }, FAIL_PRINTER_TIMEOUT},
      {"the default printer", [](const TempFolder& f) {
         return std::make_unique<DefaultPrinter>(f.Path().string(), kPrinterTimeout, FakeLpstat(f, true), FakeLp(f, 0));
       }, 0},
      {"PDF files", [](const TempFolder& f) { return std::make_unique<PdfPrinter>(f.Path().string()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    auto printer = c.make(folder);
    // Taken after the printer is made, so that only descriptors opened by the job count.
    const auto before = test::OpenDescriptors();
    printer->Print("one line");
    printer->EndLine();
    EXPECT_EQ(test::FailureNumberOf([&] { printer->EndJob(); }), c.failureNumber);
    // Compared while the printer still exists, so a descriptor that only its destructor would
    // close still shows up as left open.
    EXPECT_EQ(test::OpenDescriptors(), before);
  }
}

}  // namespace
}  // namespace kwz
