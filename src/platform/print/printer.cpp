#include "platform/print/printer.h"

#include "platform/base/code_page.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/file_descriptor.h"
#include "platform/print/pdf_printer.h"
#include "platform/base/failure_words.h"
#include "platform/base/terminal_signals.h"

extern char** environ;

namespace kwz {

void Printer::Print(std::string_view cp437) {
  for (char c : cp437) {
    if (width_ > 0 && column_ >= width_) {
      pending_ += "\r\n";
      column_ = 0;
    }
    pending_ += c;
    ++column_;
  }
}

void Printer::EndLine() {
  pending_ += "\r\n";
  column_ = 0;
}

void Printer::EndJob() {
  if (pending_.empty()) return;
  std::string job;
  job.swap(pending_);
  column_ = 0;
  Deliver(job);
  jobName_.clear();
  jobTitle_.clear();
}

void Printer::Abandon() {
  pending_.clear();
  column_ = 0;
  jobName_.clear();
  jobTitle_.clear();
}

namespace {

using PrinterClock = std::chrono::steady_clock;

// How often a device that cannot be opened yet (a pipe with no reader) is
// tried again.
constexpr std::chrono::milliseconds kOpenRetry{50};

// A wait as ppoll takes it.
timespec PauseOf(std::chrono::milliseconds wait) {
  return {static_cast<time_t>(wait.count() / 1000), static_cast<long>(wait.count() % 1000) * 1'000'000};
}

// Waits until `fd` takes bytes (or, for fd -1, one retry interval), at most
// until `deadline`: failure 24 once it has passed. A stop signal is let
// through only inside the wait, as in the key wait, and ends it.
void WaitForPrinter(int fd, PrinterClock::time_point deadline, const std::string& path) {
  HeldStopSignals held;
  if (int signal = StopSignalReceived()) throw TerminalStop(signal);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PrinterClock::now());
  if (left.count() <= 0) Fail(FAIL_PRINTER_TIMEOUT, PrinterTimeoutReason(path));
  const auto wait = fd < 0 ? std::min(left, kOpenRetry) : left;
  const timespec pause = PauseOf(wait);
  pollfd ready{fd, POLLOUT, 0};
  ::ppoll(fd < 0 ? nullptr : &ready, fd < 0 ? 0 : 1, &pause, &held.Previous());
  if (int signal = StopSignalReceived()) throw TerminalStop(signal);
}

// A reader that quits (a pipe closed at the other end) must not kill the
// program with SIGPIPE: the write fails instead.
class IgnoredBrokenPipes {
 public:
  IgnoredBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &old_);
  }
  ~IgnoredBrokenPipes() { ::sigaction(SIGPIPE, &old_, nullptr); }

 private:
  struct sigaction old_ {};
};

}  // namespace

void FilePrinter::Deliver(const std::string& job) {
  // Nothing here may block: a device that does not answer is waited for
  // with a time-out that starts again whenever it takes something.
  auto deadline = PrinterClock::now() + timeout_;
  FileDescriptor fd;
  for (;;) {
    fd = FileDescriptor(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644));
    if (fd.IsOpen()) break;
    if (errno != ENXIO && errno != EINTR) Fail(FAIL_DEVICE_IO, PrinterFileReason(path_));
    WaitForPrinter(-1, deadline, path_);  // ENXIO: a pipe nobody reads yet
  }
  IgnoredBrokenPipes noSigpipe;
  std::string_view rest = job;
  while (!rest.empty()) {
    ssize_t n = ::write(fd.Get(), rest.data(), rest.size());
    if (n > 0) {
      rest.remove_prefix(static_cast<std::size_t>(n));
      deadline = PrinterClock::now() + timeout_;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Fail(FAIL_DEVICE_IO, PrinterFileReason(path_));
    WaitForPrinter(fd.Get(), deadline, path_);
  }
  if (fd.Close() != 0) Fail(FAIL_DEVICE_IO, PrinterFileReason(path_));
  SetLastJobFile(path_);
}

namespace {

// How often a program the printer started is looked at to see if it has ended.
constexpr std::chrono::milliseconds kExitRetry{20};
// What a program the printer started says is kept only as its last bytes:
// enough for any message, and one that floods its output fills no memory.
constexpr std::size_t kProgramOutputKept = 4096;
// However much a program keeps taking and giving, the whole job ends after
// this many time-outs.
constexpr int kJobTimeouts = 6;

// Appends `more` to `kept`, dropping all but the last kProgramOutputKept
// bytes (now and then, so that the copying stays cheap); `cut` says some were.
void KeepLast(std::string& kept, std::string_view more, bool& cut) {
  kept.append(more);
  if (kept.size() > 2 * kProgramOutputKept) {
    kept.erase(0, kept.size() - kProgramOutputKept);
    cut = true;
  }
}

// What was kept, starting at a whole line when its start was dropped.
void EndKept(std::string& kept, bool cut) {
  if (!cut && kept.size() <= kProgramOutputKept) return;
  if (kept.size() > kProgramOutputKept) kept.erase(0, kept.size() - kProgramOutputKept);
  const std::size_t lineEnd = kept.find('\n');
  kept.erase(0, lineEnd == std::string::npos ? 0 : lineEnd + 1);
}

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Ends a program the printer started (it and whatever it started in its
// process group) and collects it, so that no child is left behind.
void EndChild(pid_t pid) {
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// Runs a program (found on PATH, no shell) with `input` on its standard input;
// returns its exit status, or -1 when it could not be started. Its standard
// output is captured into `output` when given, else discarded; with
// `errorsToo` its standard error is captured there as well, else discarded.
// A program that takes and gives nothing and does not end for `timeout`, or
// that has not ended after kJobTimeouts of them however busy it is, is
// ended, and failure 24 names it; of what it says only the last
// kProgramOutputKept bytes are kept; a stop signal ends it and the wait at once
// (TerminalStop). Nothing here blocks outside the wait, which is the only
// place the stop signals are let through, as in the key wait.
int RunProgram(const std::vector<std::string>& argv, const std::string& input, std::string* output,
               std::chrono::milliseconds timeout, bool errorsToo = false) {
  int inPair[2], outPair[2];
  if (::pipe2(inPair, O_CLOEXEC) != 0) return -1;
  FileDescriptor inRead(inPair[0]), inWrite(inPair[1]);
  if (::pipe2(outPair, O_CLOEXEC) != 0) return -1;
  FileDescriptor outRead(outPair[0]), outWrite(outPair[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, inRead.Get(), 0);
  posix_spawn_file_actions_adddup2(&actions, outWrite.Get(), 1);
  if (errorsToo)
    posix_spawn_file_actions_adddup2(&actions, outWrite.Get(), 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // A process group of its own, so that ending it ends what it started too.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int rc = ::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The child's ends: only the child may hold them, or the pipes never end.
  inRead.Discard();
  outWrite.Discard();
  if (rc != 0) return -1;
  SetNonBlocking(inWrite.Get());
  SetNonBlocking(outRead.Get());
  IgnoredBrokenPipes noSigpipe;  // a reader that quits early fails the write instead
  std::string_view rest = input;
  if (rest.empty()) inWrite.Discard();
  auto deadline = PrinterClock::now() + timeout;
  const auto jobTime = timeout * kJobTimeouts;
  const auto jobDeadline = PrinterClock::now() + jobTime;
  bool cut = false;
  int status = 0;
  for (;;) {
    bool moved = false;
    if (inWrite.IsOpen()) {
      const ssize_t n = ::write(inWrite.Get(), rest.data(), rest.size());
      if (n > 0) {
        rest.remove_prefix(static_cast<std::size_t>(n));
        moved = true;
      }
      if ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) || rest.empty()) inWrite.Discard();
    }
    if (outRead.IsOpen()) {
      char buffer[4096];
      const ssize_t n = ::read(outRead.Get(), buffer, sizeof buffer);
      if (n > 0) {
        if (output != nullptr) KeepLast(*output, std::string_view(buffer, static_cast<std::size_t>(n)), cut);
        moved = true;
      } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        outRead.Discard();
      }
    }
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      // What it wrote before it ended is still read (a program it started may
      // keep the pipe open: nothing more is waited for).
      for (char buffer[4096]; outRead.IsOpen();) {
        const ssize_t n = ::read(outRead.Get(), buffer, sizeof buffer);
        if (n <= 0) break;
        if (output != nullptr) KeepLast(*output, std::string_view(buffer, static_cast<std::size_t>(n)), cut);
      }
      break;
    }
    if (ended < 0 && errno != EINTR) return -1;
    if (PrinterClock::now() >= jobDeadline) {
      EndChild(pid);
      Fail(FAIL_PRINTER_TIMEOUT, PrinterJobTimeReason(argv[0], jobTime));
    }
    if (moved) {
      deadline = PrinterClock::now() + timeout;
      continue;
    }
    HeldStopSignals held;
    if (const int signal = StopSignalReceived()) {
      EndChild(pid);
      throw TerminalStop(signal);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PrinterClock::now());
    if (left.count() <= 0) {
      EndChild(pid);
      Fail(FAIL_PRINTER_TIMEOUT, PrinterTimeoutReason(argv[0]));
    }
    // Its end wakes no wait: it is looked for now and then.
    const auto wait = std::min(left, kExitRetry);
    const timespec pause = PauseOf(wait);
    pollfd ready[2];
    nfds_t count = 0;
    if (inWrite.IsOpen()) ready[count++] = pollfd{inWrite.Get(), POLLOUT, 0};
    if (outRead.IsOpen()) ready[count++] = pollfd{outRead.Get(), POLLIN, 0};
    ::ppoll(ready, count, &pause, &held.Previous());
  }
  if (output != nullptr) EndKept(*output, cut);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasDefaultCupsQueue(const std::string& lpstat, std::chrono::milliseconds timeout) {
  std::string output;
  if (RunProgram({lpstat, "-d"}, "", &output, timeout) != 0) return false;
  return output.find("system default destination:") != std::string::npos;
}

}  // namespace

DefaultPrinter::DefaultPrinter(std::string folder, std::chrono::milliseconds timeout, std::string lpstatCommand,
                               std::string lpCommand)
    : folder_(std::move(folder)), timeout_(timeout), lpstat_(std::move(lpstatCommand)), lp_(std::move(lpCommand)) {}

DefaultPrinter::~DefaultPrinter() = default;

Printer& DefaultPrinter::Choose() const {
  if (!chosen_) {
    if (HasDefaultCupsQueue(lpstat_, timeout_))
      chosen_ = std::make_unique<CupsPrinter>("", lp_, timeout_);
    else
      chosen_ = std::make_unique<FilePrinter>(folder_ + "/LPT1.PRN", timeout_);
  }
  return *chosen_;
}

const Printer& DefaultPrinter::Chosen() const { return Choose(); }

void DefaultPrinter::Deliver(const std::string& job) {
  // The job is whole, its lines already broken: the chosen printer, which
  // breaks no lines, takes it as it is.
  Printer& printer = Choose();
  printer.SetCodePage(JobCodePage());
  printer.Print(job);
  printer.EndJob();
  SetLastJobFile(printer.LastJobFile());
}

void CupsPrinter::Deliver(const std::string& job) {
  std::vector<std::string> argv = {lp_};
  if (!queue_.empty()) {
    argv.push_back("-d");
    argv.push_back(queue_);
  }
  if (!JobTitle().empty()) {
    argv.push_back("-t");
    argv.push_back(JobTitle());
  }
  // The fixed page of every job (see PageLayout).
  using L = PageLayout;
  for (const std::string& option :
       {"cpi=" + std::to_string(L::kCharactersPerInch), "lpi=" + std::to_string(L::kLinesPerInch),
        "page-left=" + std::to_string(L::kLeftPoints), "page-right=" + std::to_string(L::kRightPoints),
        "page-top=" + std::to_string(L::kTopPoints), "page-bottom=" + std::to_string(L::kBottomPoints)}) {
    argv.push_back("-o");
    argv.push_back(option);
  }
  // The job's text goes through standard input, never onto the command line.
  // When lp refuses it, its own message (the first line it wrote) is the reason.
  std::string said;
  const int status = RunProgram(argv, CodePageTextToUtf8(JobCodePage(), job), &said, timeout_, true);
  if (status == 0) return;
  if (status < 0 && said.empty()) Fail(FAIL_PRINTER_TIMEOUT, PrintCommandMissingReason(lp_));
  const std::size_t start = said.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) Fail(FAIL_PRINTER_TIMEOUT, PrintQueueRefusedReason(lp_, queue_));
  const std::size_t end = said.find_first_of("\r\n", start);
  Fail(FAIL_PRINTER_TIMEOUT, said.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

std::chrono::milliseconds PrinterTimeoutSetting(const char* value) {
  if (value == nullptr || *value < '0' || *value > '9') return kPrinterTimeout;
  errno = 0;
  char* end = nullptr;
  const long long milliseconds = std::strtoll(value, &end, 10);
  // Past a day the deadline could run past what the clock holds and come before now.
  if (errno != 0 || *end != '\0' || milliseconds < 1 || milliseconds > kLongestPrinterTimeout.count())
    return kPrinterTimeout;
  return std::chrono::milliseconds{milliseconds};
}

std::unique_ptr<Printer> MakePrinter(std::string_view setting, const std::string& folder,
                                     std::chrono::milliseconds timeout) {
  if (setting.empty()) return std::make_unique<DefaultPrinter>(folder, timeout);
  if (setting == "lp") return std::make_unique<CupsPrinter>("", "lp", timeout);
  if (setting.substr(0, 3) == "lp:") return std::make_unique<CupsPrinter>(std::string(setting.substr(3)), "lp", timeout);
  if (setting.substr(0, 4) == "pdf:") {
    const char* paper = std::getenv("PAPERSIZE");
    return std::make_unique<PdfPrinter>((std::filesystem::path(folder) / setting.substr(4)).string(),
                                        kSystemPaperSetting,
                                        paper ? std::optional<std::string>(paper) : std::nullopt);
  }
  return std::make_unique<FilePrinter>(std::string(setting), timeout);
}

}  // namespace kwz
