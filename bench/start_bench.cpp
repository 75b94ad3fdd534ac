// How long the program takes from its start to the main menu's frame on a
// terminal, and how many shared objects it has mapped by then, beside
// dialog's (a plain ncurses program) drawing a message box in the same run:
// each started in a pseudo-terminal of 80 x 25, the clock stopped when the
// last text of its frame has arrived. The libraries and the memory (RSS)
// are read from /proc at that moment. The program is KWIZ_BINARY of this
// build, or KWIZ_BENCH_PROGRAM. --version of each is timed to its end.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

struct Started {
  bool ok = false;
  double seconds = 0;
  double libraries = 0;  // shared objects mapped
  double rssKilobytes = 0;
};

std::set<std::string> SharedObjects(pid_t pid) {
  std::set<std::string> files;
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(in, line);) {
    const std::size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    const std::string file = line.substr(slash);
    if (file.find(".so") != std::string::npos) files.insert(file);
  }
  return files;
}

double RssKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6);
  return 0;
}

// Starts `argv` in a pseudo-terminal and waits for `last`, the text its frame
// ends with (empty: for the end of its output).
Started StartToFrame(const std::vector<std::string>& argv, const std::string& last) {
  Started started;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return started;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    // A file printer: the default one would ask CUPS at the start.
    setenv("KWIZOMATIC_PRINTER", "/dev/null", 1);
    execv(args[0], args.data());
    _exit(127);
  }
  std::string output;
  char buffer[65536];
  while (last.empty() || output.find(last) == std::string::npos) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  const auto end = std::chrono::steady_clock::now();
  if (last.empty()) {
    started.ok = !output.empty();
    started.seconds = std::chrono::duration<double>(end - start).count();
  } else if (output.find(last) != std::string::npos) {
    started.ok = true;
    started.seconds = std::chrono::duration<double>(end - start).count();
    started.libraries = static_cast<double>(SharedObjects(pid).size());
    started.rssKilobytes = RssKilobytes(pid);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(master);
  return started;
}

void Measure(benchmark::State& state, const std::vector<std::string>& argv, const std::string& last) {
  if (access(argv[0].c_str(), X_OK) != 0) {
    state.SkipWithError((argv[0] + " is not installed").c_str());
    return;
  }
  Started last_started;
  for (auto _ : state) {
    last_started = StartToFrame(argv, last);
    if (!last_started.ok) {
      state.SkipWithError(("no frame from " + argv[0]).c_str());
      return;
    }
    state.SetIterationTime(last_started.seconds);
  }
  if (!last.empty()) {
    state.counters["libraries"] = last_started.libraries;
    state.counters["rss_kB"] = last_started.rssKilobytes;
  }
}

std::string Program() {
  const char* program = std::getenv("KWIZ_BENCH_PROGRAM");
  return program && *program ? program : KWIZ_BINARY;
}

// The menu's last row is drawn last; dialog draws its message last.
void StartToMenu_kwizomatic(benchmark::State& state) {
  Measure(state, {Program()}, "Alt-H is your on line HELP hot key");
}

void StartToFrame_dialog(benchmark::State& state) {
  Measure(state, {"/usr/bin/dialog", "--msgbox", "KWIZOMATIC start benchmark", "6", "40"},
          "KWIZOMATIC start benchmark");
}

void StartToVersion_kwizomatic(benchmark::State& state) {
  Measure(state, {Program(), "--version"}, "");
}

void StartToVersion_dialog(benchmark::State& state) {
  Measure(state, {"/usr/bin/dialog", "--version"}, "");
}

BENCHMARK(StartToMenu_kwizomatic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(StartToFrame_dialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(StartToVersion_kwizomatic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(StartToVersion_dialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
