// What reading a question file costs as it grows: the Moodle XML reader
// beside the GIFT reader, each on files of 5, 10 and 50 MB of the shapes a
// large file takes (many small elements; one question of very many answers).
// Each run reports the time, the bytes read a second and the most memory
// the read took over the file's size (measured in a child process, as its
// peak resident size grows): both stay flat as the file grows when the
// reading is linear in the file.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

#include "interchange/exchange_text.h"
#include "interchange/gift_reader.h"
#include "interchange/moodle_xml_reader.h"

namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;
constexpr int kMmapThreshold = 128 * 1024;

std::string Repeated(std::string head, const std::string& unit, const std::string& tail, std::size_t size) {
  while (head.size() + tail.size() < size) head += unit;
  return head + tail;
}

std::string XmlCategories(std::size_t size) {
  return Repeated("<?xml version=\"1.0\"?>\n<quiz>\n",
                  "<question type=\"category\"><category><text>$course$/Unit &eacute;</text></category></question>\n",
                  "</quiz>\n", size);
}

std::string XmlAnswers(std::size_t size) {
  return Repeated("<quiz><question type=\"multichoice\"><questiontext><text>Q</text></questiontext>\n",
                  "<answer fraction=\"0\"><text>b</text></answer>\n", "</question></quiz>\n", size);
}

std::string GiftComments(std::size_t size) { return Repeated("", "// a comment line, as exports begin them\n", "", size); }

std::string GiftChoices(std::size_t size) { return Repeated("One question {=a", " ~b", "}\n", size); }

// Every large block its own mapping, given back when freed, from the start:
// a child's peak is then what its read holds at once, not what the allocator
// kept from the runs before it.
const bool kMappedBlocks = ::mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 && ::mallopt(M_TRIM_THRESHOLD, kMmapThreshold) == 1;

long PeakKilobytes() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The growth of the peak resident size while `read` reads `text`, in a child
// of its own so that no earlier run's peak hides it.
double PeakOverSize(const std::string& text, const std::function<void(const std::string&)>& read) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    const long before = PeakKilobytes();
    read(text);
    const long grown = PeakKilobytes() - before;
    [[maybe_unused]] const ssize_t written = ::write(pipe[1], &grown, sizeof grown);
    ::_exit(0);
  }
  ::close(pipe[1]);
  long grown = -1;
  if (::read(pipe[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return grown < 0 ? -1 : static_cast<double>(grown) * 1024 / static_cast<double>(text.size());
}

void Xml(const std::string& text) {
  try {
    benchmark::DoNotOptimize(kwz::ReadMoodleXmlQuestions(text));
  } catch (const kwz::ImportRefused&) {
  }
}

void Gift(const std::string& text) {
  try {
    benchmark::DoNotOptimize(kwz::ReadGiftQuestions(text));
  } catch (const kwz::ImportRefused&) {
  }
}

void Measure(benchmark::State& state, std::string (*make)(std::size_t), void (*read)(const std::string&)) {
  const std::string text = make(static_cast<std::size_t>(state.range(0)) * kMegabyte);
  for (auto _ : state) read(text);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["peak/size"] = kMappedBlocks ? PeakOverSize(text, read) : -1;
}

void BM_XmlCategories(benchmark::State& state) { Measure(state, XmlCategories, Xml); }
void BM_XmlAnswers(benchmark::State& state) { Measure(state, XmlAnswers, Xml); }
void BM_GiftComments(benchmark::State& state) { Measure(state, GiftComments, Gift); }
void BM_GiftChoices(benchmark::State& state) { Measure(state, GiftChoices, Gift); }

}  // namespace

BENCHMARK(BM_XmlCategories)->Arg(5)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GiftComments)->Arg(5)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_XmlAnswers)->Arg(5)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GiftChoices)->Arg(5)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
