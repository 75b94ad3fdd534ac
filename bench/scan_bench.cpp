// Reading a copier's PDF of scanned answer sheets at 300 dots per inch, as
// grading from scans does: pages a second and the peak memory the reading
// adds, beside the time poppler's pdftoppm takes only to decode the same
// pages (grey, at the same resolution, written nowhere), in the same run.
// The goal: reading takes at most twice pdftoppm's time (the pages are read
// on every core). The stack is made when the run starts: KWIZ_BENCH_SCAN_PAGES
// pages (30, a class, unless told) of filled sheets, skewed and speckled a
// little, each page a JPEG as scanners save them.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/scan/scan_files.h"
#include "reading/sheet_scans.h"
#include "sheets/sheet_layout.h"
#include "support/scan_sheet.h"
#include "support/made_scans.h"

namespace {

namespace fs = std::filesystem;

constexpr double kScanDpi = 300;
constexpr int kJpegQuality = 70;
constexpr int kDistinctPages = 6;
constexpr int kQuestions = 40;

kwz::SheetPlan Plan() { return kwz::test::LettersPlan("BENCH", "1", kQuestions, {"A", "B", "C", "D", "E"}); }

struct Stack {
  Stack() {
    const char* asked = std::getenv("KWIZ_BENCH_SCAN_PAGES");
    pages = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 30;
    char name[] = "/tmp/kwiz-scan-bench-XXXXXX";
    folder = mkdtemp(name);
    const kwz::SheetPageLayout layout = kwz::LayOutSheet(Plan()).at(0);
    kwz::test::WriteSheetPdf({layout}, folder / "sheet.pdf");
    const cv::Mat printed = kwz::test::RenderPdfPage(folder / "sheet.pdf", 1, kScanDpi);
    std::mt19937 random(11);
    std::vector<cv::Mat> distinct;
    for (int p = 0; p < kDistinctPages; ++p) {
      cv::Mat page = printed.clone();
      for (int q = 1; q <= kQuestions; ++q) {
        const std::string letter(1, static_cast<char>('A' + random() % 5));
        const kwz::SheetBubble& b = layout.bubbles[kwz::test::BubbleOf(layout, q, letter)];
        kwz::test::MarkWithPen(page, kScanDpi, {b.x, b.y}, b.radius, kwz::test::Pen::Full, random());
      }
      for (int digit = 0; digit < kwz::kDefaultIdDigits; ++digit) {
        const kwz::SheetBubble& b = layout.bubbles[kwz::test::BubbleOf(layout, 0, std::to_string(random() % 10), digit)];
        kwz::test::MarkWithPen(page, kScanDpi, {b.x, b.y}, b.radius, kwz::test::Pen::Full, random());
      }
      kwz::test::Spoiling scanner{"scanner", 0, (p % 3 - 1) * 0.8, false, 0, 3};
      distinct.push_back(kwz::test::Spoil(page, scanner, random()));
    }
    std::vector<cv::Mat> all;
    for (int p = 0; p < pages; ++p) all.push_back(distinct[static_cast<std::size_t>(p % kDistinctPages)]);
    pdf = folder / "scans.pdf";
    kwz::test::WriteScannedPdf(all, kScanDpi, kJpegQuality, pdf);
  }
  ~Stack() { fs::remove_all(folder); }
  int pages = 0;
  fs::path folder;
  fs::path pdf;
  double pdftoppmSeconds = 0;
};

Stack& TheStack() {
  static Stack stack;
  return stack;
}

// The most memory the process has held since the last reset, in megabytes.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_PdftoppmDecodesTheScans(benchmark::State& state) {
  Stack& stack = TheStack();
  const std::string command = "pdftoppm -r " + std::to_string(static_cast<int>(kScanDpi)) + " -gray '" +
                              stack.pdf.string() + "' - > /dev/null";
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("pdftoppm failed (package poppler-utils)");
      return;
    }
    stack.pdftoppmSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(stack.pages) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PdftoppmDecodesTheScans)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ReadSheetScans(benchmark::State& state) {
  Stack& stack = TheStack();
  double peak = 0, seconds = 0;
  std::atomic<int> sheets{0};
  for (auto _ : state) {
    ResetPeakMemory();
    const double before = PeakMegabytes();
    const auto start = std::chrono::steady_clock::now();
    const kwz::ScanList scans = kwz::ListScans({stack.pdf.string()});
    sheets = 0;
    kwz::ReadSheetScans(
        scans, [](const kwz::SheetCode&) { return Plan(); },
        [&](const kwz::ScannedPage& read) {
          if (read.outcome == kwz::PageOutcome::Sheet) ++sheets;
        },
        static_cast<unsigned>(state.range(0)));
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, PeakMegabytes() - before);
  }
  if (sheets != stack.pages) state.SkipWithError("a page was not read as a sheet");
  state.counters["pages/s"] = benchmark::Counter(static_cast<double>(stack.pages) * state.iterations(),
                                                 benchmark::Counter::kIsRate);
  state.counters["peak MB added"] = peak;
  if (stack.pdftoppmSeconds > 0) state.counters["x pdftoppm"] = seconds / stack.pdftoppmSeconds;
}
// 0: every core, as grading does; 1: one thread, for comparison.
BENCHMARK(BM_ReadSheetScans)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
