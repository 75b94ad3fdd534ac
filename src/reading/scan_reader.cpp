/*
 * Turns a stack of scans into one flat list of pages, which worker threads claim by a shared
 * counter and read in whatever order they finish. Each report goes into its page's slot, and the
 * calling thread empties the slots in index order, so the callback sees the stack's order. One
 * lock and one condition variable guard the slots, the count handed back and the stop flag. The
 * workers are joined before the function returns or rethrows.
 */
#include "reading/scan_reader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/failure.h"
#include "platform/scan/scan_page_loader.h"

namespace kwz {

namespace {

// Every core reads, up to this many: each holds a page (some 40 MB at 300
// dots per inch), and more pages at once gain little.
constexpr unsigned kMostReadingThreads = 8;

// Points into the caller's scan list, which must stay unchanged until the workers are joined.
struct PageJob {
  const ScanFile* file;
  int page;
};

ScanPageReport ReadOnePage(ScanPageLoader& loader, const PageJob& job, const TargetsOfCode& targetsOf) {
  ScanPageReport report;
  report.file = job.file->path;
  report.page = job.page;
  // A failure becomes an Unreadable report, because an exception leaving a worker thread would end
  // the program. The picture's size stays 0 if loading failed, but is kept if only the reading
  // did.
  try {
    ScanPicture picture = loader.Load(*job.file, job.page);
    report.pictureWidth = picture.grey.cols;
    report.pictureHeight = picture.grey.rows;
    report.dotsPerInch = picture.dotsPerInch;
    report.read = ReadSheetPage(picture.grey, targetsOf);
  } catch (const Failure& f) {
    report.read.outcome = PageOutcome::Unreadable;
    report.read.why = f.reason;
  } catch (const std::bad_alloc&) {
    report.read.outcome = PageOutcome::Unreadable;
    report.read.why = "too large to read in the memory there is";
  } catch (const std::exception& e) {
    report.read.outcome = PageOutcome::Unreadable;
    report.read.why = std::string("cannot be read: ") + e.what();
  }
  return report;
}

}  // namespace

void ReadScans(const ScanList& scans, const TargetsOfCode& targetsOf,
               const std::function<void(const ScanPageReport&)>& onPage, unsigned threads) {
  std::vector<PageJob> jobs;
  for (const ScanFile& file : scans.files)
    for (int page = 1; page <= file.pages; ++page) jobs.push_back({&file, page});
  if (jobs.empty()) return;
  // hardware_concurrency may return 0, which the clamp raises to 1. A count given by the caller is
  // not held to eight.
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostReadingThreads);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));

  std::mutex callerLock;
  const TargetsOfCode oneAtATime = [&](const std::string& code) {
    std::lock_guard<std::mutex> hold(callerLock);
    return targetsOf(code);
  };

  std::atomic<std::size_t> next{0};
  std::mutex doneLock;
  std::condition_variable doneChanged;
  std::vector<std::optional<ScanPageReport>> done(jobs.size());
  // A page is taken only this far ahead of the one handed back, so that
  // reports waiting for a slow page stay few.
  const std::size_t ahead = 4 * static_cast<std::size_t>(threads);
  std::size_t handedBack = 0;
  bool stopping = false;

  auto work = [&] {
    ScanPageLoader loader;
    for (;;) {
      const std::size_t i = next.fetch_add(1);
      if (i >= jobs.size()) return;
      {
        std::unique_lock<std::mutex> hold(doneLock);
        // With 8 threads ahead is 32, so index 32 waits until page 0 is handed back. Indexes are
        // claimed in rising order, so the page the caller awaits is never held here.
        doneChanged.wait(hold, [&] { return stopping || i < handedBack + ahead; });
        if (stopping) return;
      }
      ScanPageReport report = ReadOnePage(loader, jobs[i], oneAtATime);
      std::lock_guard<std::mutex> hold(doneLock);
      done[i] = std::move(report);
      doneChanged.notify_all();
    }
  };
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);

  std::exception_ptr failed;
  try {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      std::optional<ScanPageReport> report;
      {
        std::unique_lock<std::mutex> hold(doneLock);
        doneChanged.wait(hold, [&] { return done[i].has_value(); });
        report = std::move(done[i]);
        done[i].reset();
      }
      // Called without the lock, so workers can store reports meanwhile. The page counts as handed
      // back only once this returns.
      onPage(*report);
      std::lock_guard<std::mutex> hold(doneLock);
      ++handedBack;
      doneChanged.notify_all();
    }
  } catch (...) {
    // The caller's own failure: the threads stop, then it travels on.
    failed = std::current_exception();
    std::lock_guard<std::mutex> hold(doneLock);
    stopping = true;
    doneChanged.notify_all();
  }
  // Workers finish the page in hand first. Destroying a thread not yet joined would end the
  // program, so the rethrow comes after.
  for (std::thread& t : workers) t.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace kwz
