// What importing a CSV file costs beside sqlite3's .import of the same file,
// in the same run: the largest file a bank takes (300 questions, every
// field full, plain ASCII as spreadsheets save it), imported by the real
// program (`kwizomatic import`, into a new bank each time) and by `sqlite3
// DB ".import --csv FILE t"` (into a new database file each time: both
// programs make their files durable), each timed from its start to its end.
// The reading alone (ReadCsvQuestions in this process) is timed too.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "interchange/csv_questions.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kQuestions = 300;
constexpr std::size_t kFieldWidth = 70;

std::string Field(int question, int field) {
  std::string text = "Question " + std::to_string(question) + " field " + std::to_string(field) + ":";
  while (text.size() < kFieldWidth) text += " word";
  text.resize(kFieldWidth);
  return text;
}

std::string CsvOfAWholeBank() {
  std::string csv = "number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer\r\n";
  for (int q = 1; q <= kQuestions; ++q) {
    csv += std::to_string(q) + ",multiple choice";
    for (int f = 1; f <= 9; ++f) csv += "," + Field(q, f);
    csv += ",B\r\n";
  }
  return csv;
}

// A folder of its own holding the file, removed at the end.
struct BenchFolder {
  BenchFolder() : path(fs::temp_directory_path() / ("kwiz-csv-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
    std::ofstream(path / "bank.csv", std::ios::binary) << CsvOfAWholeBank();
  }
  ~BenchFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

const BenchFolder& Folder() {
  static const BenchFolder folder;
  return folder;
}

// Runs a program in the folder, its output thrown away; its exit status.
int Run(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, Folder().path.c_str());
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TimedRuns(benchmark::State& state, const std::vector<std::string>& argv, const std::function<void()>& before) {
  for (auto _ : state) {
    before();
    const auto start = std::chrono::steady_clock::now();
    const int status = Run(argv);
    const auto end = std::chrono::steady_clock::now();
    if (status != 0) {
      state.SkipWithError((argv[0] + " failed").c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fs::file_size(Folder().path / "bank.csv")));
}

void CsvImport_kwizomatic(benchmark::State& state) {
  TimedRuns(state, {KWIZ_BINARY, "import", "NEW", "bank.csv"}, [] {
    for (const char* name : {"NEW.FIL", "NEW.REC"}) fs::remove(Folder().path / name);
  });
}

void CsvImport_sqlite3(benchmark::State& state) {
  if (Run({"sqlite3", "-version"}) != 0) {
    state.SkipWithError("sqlite3 is not installed");
    return;
  }
  TimedRuns(state, {"sqlite3", "bank.db", ".import --csv bank.csv t"}, [] { fs::remove(Folder().path / "bank.db"); });
}

void CsvRead_inProcess(benchmark::State& state) {
  const std::string csv = CsvOfAWholeBank();
  for (auto _ : state) benchmark::DoNotOptimize(kwz::ReadCsvQuestions(csv));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(csv.size()));
}

BENCHMARK(CsvImport_kwizomatic)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(CsvImport_sqlite3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(CsvRead_inProcess)->Unit(benchmark::kMicrosecond);

}  // namespace
