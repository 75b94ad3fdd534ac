/*
 * Drives a program inside a tmux pane by running the tmux command line once for each request. The
 * constructor builds a shell command that waits on a fifo, starts it in a detached session, pipes
 * the pane's output to a log file and only then releases the program. From then on there are two
 * sources to read: the screen, captured through tmux, and the log, read from disk for bytes, bells
 * and the end marker. The wait methods poll one of these, or /proc, against a deadline. The
 * destructor kills the server before it deletes the folders.
 */
#include "e2e/tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kwz::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kPollInterval{20};
// Written by the pane's shell after the program has ended and its status is
// on file: an operating-system command no terminal acts on, so it changes
// nothing on the screen. Once it is recorded, so is every byte before it.
constexpr std::string_view kEndMarker = "\x1b]7777;kwiz-ended\x1b\\";

// Runs a program (no shell) with the given environment; its standard output
// comes back, its exit status goes to `status`.
std::string Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int* status) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  // With /dev/null as its input, a tmux client cannot take input meant for the test runner.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The pointers refer to the strings in argv and environment, which outlive the spawn; nothing is
  // copied here.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const auto& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must be closed before the read loop: while it is open, read never
  // reports end of file and the loop would hang.
  close(pipeFds[1]);
  std::string out;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int waitStatus = 0;
  // Waited for only after the output is drained: a child that fills the pipe blocks until someone
  // reads, so waiting first could deadlock.
  if (spawned == 0) waitpid(pid, &waitStatus, 0);
  // 127 stands for a program that could not be spawned and 128 for one that did not exit normally;
  // otherwise it is the program's own exit code.
  if (status) *status = spawned != 0 ? 127 : (WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128);
  return out;
}

// The process id keeps parallel test runs apart, the counter keeps sessions of one process apart,
// and the random part guards against leftovers of an earlier process with the same id, as in
// 4242-0-73120.
std::string Unique() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  return std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd() % 100000);
}

// Blank rows stay in the list as empty strings, so index 4 is still row 5 of the screen. Only
// spaces are trimmed.
std::vector<std::string> SplitRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    rows.push_back(line);
  }
  return rows;
}

// Inside single quotes the shell treats every character literally except the quote itself, so that
// one closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The folder for the socket, the output log and the printer file; it is
// not the program's working folder, so the program's listings stay clean.
fs::path PrivateFolder(const std::string& id) {
  fs::path dir = fs::temp_directory_path() / ("kwiz-tmux-" + id);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

// The setting can lengthen the wait but not shorten it: 30 gives 30 s, 3 still gives 5 s, and 0,
// 30s or an empty value fall back to 5 s.
TmuxSession::Timeout TmuxSession::DefaultTimeout() {
  constexpr Timeout kWait{5000};
  const char* setting = std::getenv("KWIZ_E2E_WAIT_SECONDS");
  if (setting == nullptr) return kWait;
  char* end = nullptr;
  const long seconds = std::strtol(setting, &end, 10);
  if (end == setting || *end != '\0' || seconds <= 0) return kWait;
  return std::max<Timeout>(kWait, std::chrono::seconds(seconds));
}

// Calls Run directly because there is no session yet. A missing tmux gives status 127, so it
// counts as unavailable without an exception.
bool TmuxSession::Available() {
  int status = 0;
  std::vector<std::string> env;
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  Run({"tmux", "-V"}, env, &status);
  return status == 0;
}

TmuxSession::TmuxSession() : TmuxSession(Options{}) {}

TmuxSession::TmuxSession(Options options) {
  const std::string id = Unique();
  socket_ = "kwiz-" + id;
  target_ = "kwiz";
  const fs::path privateDir = PrivateFolder(id);
  outputFile_ = privateDir / "output.bin";
  if (options.folder.empty()) {
    folder_ = fs::temp_directory_path() / ("kwiz-e2e-" + id);
    fs::create_directories(folder_);
    ownFolder_ = true;
  } else {
    folder_ = options.folder;
  }

  const char* path = std::getenv("PATH");
  const char* home = std::getenv("HOME");
  // Every tmux call must carry the same TMUX_TMPDIR, since the client looks for the server's
  // socket below it. The caller's own TMUX variable is left out, so tests can also run from inside
  // tmux.
  environment_ = {std::string("PATH=") + (path ? path : "/usr/bin:/bin"),
                  std::string("HOME=") + (home ? home : "/tmp"), "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                  "TERM=" + options.term, "TMUX_TMPDIR=" + privateDir.string()};

  std::vector<std::pair<std::string, std::string>> programEnv = {
      {"KWIZOMATIC_PRINTER", (privateDir / "LPT1.PRN").string()}};
  // An option with a name already in the list replaces its value, so the last of several
  // duplicates wins and the default printer can be overridden.
  for (const auto& [name, value] : options.environment) {
    bool replaced = false;
    for (auto& [n, v] : programEnv)
      if (n == name) v = value, replaced = true;
    if (!replaced) programEnv.emplace_back(name, value);
  }
  printerFile_ = privateDir / "LPT1.PRN";
  for (const auto& [n, v] : programEnv)
    if (n == "KWIZOMATIC_PRINTER") printerFile_ = v;

  // The pane's shell holds the program back until a line comes through the
  // start fifo, which the harness writes only once the pane's output is
  // piped to the log: not one byte the program writes is missed. The shell
  // records the exit status (128 + n after signal n) in a file of its own
  // (tmux's own record of a dead pane's status is not always there), then
  // writes the end marker.
  startFifo_ = privateDir / "start";
  // The fifo must exist before the pane's shell starts, or its redirection would fail and the
  // program would run without being held back.
  if (mkfifo(startFifo_.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  statusFile_ = privateDir / "status";
  // With the program bash and the argument -i, the command begins: read go < '.../start'; 'bash'
  // '-i'. Each part is quoted, so spaces and shell characters in paths or arguments stay literal.
  std::string command = "read go < " + ShellQuote(startFifo_.string()) + "; " +
                        ShellQuote(options.program.empty() ? std::string(KWIZ_BINARY) : options.program);
  for (const auto& a : options.arguments) command += " " + ShellQuote(a);
  // The status is written under another name and then moved, so a reader finds either no file or a
  // complete one. The marker is printed last: once it is recorded, the status file is in place.
  command += "; echo $? > " + ShellQuote(statusFile_.string() + ".new") + "; mv " +
             ShellQuote(statusFile_.string() + ".new") + " " + ShellQuote(statusFile_.string()) +
             "; printf " + ShellQuote("\\033]7777;kwiz-ended\\033\\\\");

  // A lone ; argument separates tmux commands, so one client call starts the server, sets the
  // options and opens the session. The options come before new-session because the history limit
  // is fixed when a pane is created. The /dev/null configuration keeps the user's settings out,
  // and remain-on-exit leaves the last screen readable after the program ends.
  std::vector<std::string> args = {"tmux", "-L", socket_, "-f", "/dev/null", "start-server", ";",
                                   "set-option", "-g", "default-terminal", options.term, ";",
                                   "set-option", "-g", "status", "off", ";",
                                   "set-option", "-g", "remain-on-exit", "on", ";",
                                   "set-option", "-g", "history-limit", "0", ";",
                                   "new-session", "-d", "-s", target_, "-x", std::to_string(options.columns),
                                   "-y", std::to_string(options.rows), "-c", folder_.string()};
  for (const auto& [n, v] : programEnv) {
    args.push_back("-e");
    args.push_back(n + "=" + v);
  }
  args.insert(args.end(), {"--", "sh", "-c", command});
  int status = 0;
  Tmux(args, &status);
  if (status != 0) throw std::runtime_error("tmux could not start a session");
  // pipe-pane has attached the pipe when it returns: output from then on is
  // recorded, even before cat has opened its file.
  Tmux({"pipe-pane", "-o", "-t", target_, "cat >> " + ShellQuote(outputFile_.string())}, &status);
  if (status != 0) throw std::runtime_error("tmux could not pipe the pane's output");
  // The fifo opens for writing once the shell waits on it.
  int fd = -1;
  // A non-blocking open for writing fails with ENXIO as long as no reader has the fifo open, which
  // here means the shell has not reached its read yet. That case is retried until the deadline;
  // any other error gives up at once.
  for (auto end = Clock::now() + DefaultTimeout(); fd < 0;) {
    fd = open(startFifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) break;
    if (errno != ENXIO || Clock::now() >= end) throw std::runtime_error("the pane's shell did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One newline completes the shell's read, and the shell goes on to start the program.
  const char line = '\n';
  const bool written = write(fd, &line, 1) == 1;
  close(fd);
  if (!written) throw std::runtime_error("could not start the program");
}

// The server goes first, because its socket and the log that cat writes are in the private folder.
// The error code overloads keep a failed removal from throwing out of the destructor. A folder
// supplied through the options is left alone.
TmuxSession::~TmuxSession() {
  int status = 0;
  Tmux({"kill-server"}, &status);
  std::error_code ec;
  fs::remove_all(outputFile_.parent_path(), ec);
  if (ownFolder_) fs::remove_all(folder_, ec);
}

// Adds the client name and this session's socket unless the list already begins with tmux, as the
// constructor's start call does because it needs further global flags.
std::string TmuxSession::Tmux(const std::vector<std::string>& arguments, int* status) const {
  std::vector<std::string> argv = arguments;
  if (argv.empty() || argv[0] != "tmux") argv.insert(argv.begin(), {"tmux", "-L", socket_});
  return Run(argv, environment_, status);
}

// Asks tmux to expand a format such as #{pane_pid} for this pane, and drops the line end that
// display-message prints.
std::string TmuxSession::Format(const std::string& format) const {
  std::string out = Tmux({"display-message", "-p", "-t", target_, format});
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

void TmuxSession::SendText(std::string_view utf8) {
  // The -l flag turns off key name lookup, so the text Enter is typed as five letters rather than
  // pressed as a key.
  Tmux({"send-keys", "-t", target_, "-l", std::string(utf8)});
}

void TmuxSession::SendKey(std::string_view tmuxKeyName) {
  Tmux({"send-keys", "-t", target_, std::string(tmuxKeyName)});
}

std::vector<std::string> TmuxSession::Capture() const {
  return SplitRows(Tmux({"capture-pane", "-p", "-t", target_}));
}

// A row outside the screen gives an empty string, the same as a blank row.
std::string TmuxSession::Row(int row) const {
  std::vector<std::string> rows = Capture();
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  return rows[static_cast<std::size_t>(row - 1)];
}

std::string TmuxSession::CaptureWithColours(bool trailingBlanks) const {
  if (trailingBlanks) return Tmux({"capture-pane", "-p", "-e", "-N", "-t", target_});
  return Tmux({"capture-pane", "-p", "-e", "-t", target_});
}

// The size is asked of tmux rather than taken from the options, so it is still right after Resize.
// Trailing blanks are kept because they can carry a background colour.
CapturedScreen TmuxSession::CaptureCells() const {
  std::istringstream size(Format("#{pane_width} #{pane_height}"));
  int columns = 0, rows = 0;
  size >> columns >> rows;
  return ParseCapture(CaptureWithColours(true), columns, rows);
}

TmuxSession::CursorPlace TmuxSession::Cursor() const {
  std::istringstream in(Format("#{cursor_y} #{cursor_x} #{cursor_flag}"));
  CursorPlace place;
  int visible = 0;
  in >> place.row >> place.column >> visible;
  // tmux counts from 0, so a reply of 4 9 1 becomes row 5, column 10, visible.
  place.row += 1;
  place.column += 1;
  place.visible = visible != 0;
  return place;
}

std::string TmuxSession::Dump() const {
  std::string out = "screen:\n";
  int row = 1;
  for (const auto& line : Capture()) {
    out += (row < 10 ? " " : "") + std::to_string(row) + "|" + line + "\n";
    ++row;
  }
  return out;
}

// The screen is looked at before the clock, so a timeout of 0 still makes one check. The text must
// lie within a single row; one that wraps onto the next is not found.
bool TmuxSession::WaitForText(std::string_view text, Timeout timeout) const {
  for (auto end = Clock::now() + timeout;;) {
    for (const auto& line : Capture())
      if (line.find(text) != std::string::npos) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::WaitForRow(int row, std::string_view text, Timeout timeout) const {
  for (auto end = Clock::now() + timeout;;) {
    if (Row(row) == text) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

bool TmuxSession::OpenInTheEditor(std::string_view bank, Timeout timeout) {
  SendText("e");
  // The name is typed only once the prompt shows, so that its letters are not taken as menu keys.
  if (!WaitForText("What is your file name (8 characters...no extension)?", timeout)) return false;
  SendText(bank);
  SendKey("Enter");
  return WaitForText("F0>QUIT", timeout);
}

// Reads the whole log anew at each call. A log that cat has not created yet reads as empty.
std::string TmuxSession::RecordedBytes() const {
  std::ifstream in(outputFile_, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Any change restarts the quiet period. It returns nothing, so a caller cannot tell a quiet spell
// from a timeout.
void TmuxSession::WaitForQuiet(Timeout quiet, Timeout timeout) const {
  auto end = Clock::now() + timeout;
  std::string last = Output();
  auto lastChange = Clock::now();
  while (Clock::now() < end && Clock::now() - lastChange < quiet) {
    std::this_thread::sleep_for(kPollInterval);
    std::string now = Output();
    if (now != last) {
      last = std::move(now);
      lastChange = Clock::now();
    }
  }
}

// Cuts the log at the end marker, which the pane's shell wrote and not the program.
std::string TmuxSession::Output() const {
  std::string out = RecordedBytes();
  const std::size_t marker = out.find(kEndMarker);
  if (marker != std::string::npos) out.resize(marker);
  return out;
}

std::size_t TmuxSession::WaitForOutput(std::string_view bytes, std::size_t from, Timeout timeout) const {
  for (auto end = Clock::now() + timeout;;) {
    const std::string out = Output();
    // An offset beyond the present end is no error: the loop waits for the output to grow past it.
    // A 2-byte match at offset 7 returns 9, which can serve as the next call's start.
    const std::size_t at = from <= out.size() ? out.find(bytes, from) : std::string::npos;
    if (at != std::string::npos) return at + bytes.size();
    if (Clock::now() >= end) return std::string::npos;
    std::this_thread::sleep_for(kPollInterval);
  }
}

// The rchar line in /proc counts bytes from all the process's reads, including files read at
// startup, so compare it with an earlier value rather than with 0.
long TmuxSession::InputTaken() const {
  const int pid = ProcessId();
  if (pid < 0) return -1;
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string name;
  long value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return -1;
}

bool TmuxSession::WaitForInputTaken(long count, Timeout timeout) const {
  for (auto end = Clock::now() + timeout;;) {
    if (InputTaken() >= count) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

// Counts from the start of the session, so a test for one more bell waits for the earlier count
// plus 1.
int TmuxSession::Bells() const {
  int count = 0;
  for (char c : Output())
    if (c == '\a') ++count;
  return count;
}

bool TmuxSession::WaitForBells(int count, Timeout timeout) const {
  for (auto end = Clock::now() + timeout;;) {
    if (Bells() >= count) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux({"resize-window", "-t", target_, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

// Searches the raw log, since Output cuts the marker off.
bool TmuxSession::Exited() const { return RecordedBytes().find(kEndMarker) != std::string::npos; }

bool TmuxSession::WaitForExit(Timeout timeout) const {
  for (auto end = Clock::now() + timeout;;) {
    if (Exited()) return true;
    if (Clock::now() >= end) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
}

// Gives -1 until the shell has moved the status file into place; after a successful WaitForExit it
// is there.
int TmuxSession::ExitStatus() const {
  std::ifstream in(statusFile_);
  int status = -1;
  if (!(in >> status)) return -1;
  return status;
}

int TmuxSession::ProcessId() const {
  // The program is the one child of the pane's shell, once it has started.
  const std::string shell = Format("#{pane_pid}");
  // The shell may not have forked the program yet, in which case the children list is empty and
  // reading a number fails. The loop retries until a child appears, the end marker is recorded or
  // the time runs out.
  for (auto end = Clock::now() + DefaultTimeout();;) {
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = 0;
    if (children >> pid) return pid;
    if (Clock::now() >= end || Exited()) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace kwz::test
