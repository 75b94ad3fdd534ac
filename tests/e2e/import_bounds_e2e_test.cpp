// The import of files far larger than any bank, in the real program: what it
// takes of the memory stays a small multiple of the file, whatever the file
// holds (one endless question, millions of short rows).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/test_rig.h"

#if defined(__SANITIZE_ADDRESS__)
#define KWIZ_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KWIZ_UNDER_ASAN 1
#endif
#endif

namespace kwz::test {
namespace {

// The exit status and the most memory (in KB) of one import run to its end.
struct Measured {
  int status = -1;
  long maxKilobytes = 0;
};

Measured MeasureImport(const TempFolder& folder, const std::string& file) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int none = ::open("/dev/null", O_RDWR);
    ::dup2(none, STDIN_FILENO);
    ::dup2(none, STDOUT_FILENO);
    ::dup2(none, STDERR_FILENO);
    if (::chdir(folder.Path().c_str()) != 0) ::_exit(126);
    ::execl(KWIZ_BINARY, KWIZ_BINARY, "import", "BIG", file.c_str(), "--partial", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

TEST(ImportBounds, MemoryStaysUnderTwentyTimesTheFile) {
#ifdef KWIZ_UNDER_ASAN
  GTEST_SKIP() << "the address sanitizer's shadow memory is no measure of the program's";
#endif
  TempFolder folder;
  constexpr std::size_t kSize = 16 * 1024 * 1024;
  const std::string header = "number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer\r\n";
  std::string rows = header;
  while (rows.size() < kSize) rows += "1,,q,,,,,,,,,x\r\n";
  std::string choices = "One question {=a";
  while (choices.size() < kSize) choices += " ~b";
  choices += "}\n";
  std::string words = "One question ";
  while (words.size() < kSize) words += "word ";
  words += "{T}\n";
  // Moodle XML within the bound of an import: one question of endless
  // answers, and one beside a file of an image that no bank holds.
  constexpr std::size_t kXmlSize = 7 * 1024 * 1024;
  std::string answers = "<quiz><question type=\"multichoice\"><questiontext><text>Q</text></questiontext>\n";
  while (answers.size() < kXmlSize) answers += "<answer fraction=\"0\"><text>b</text></answer>\n";
  answers += "</question></quiz>\n";
  std::string image = "<quiz><question type=\"matching\"><questiontext><text>Q</text><file encoding=\"base64\">";
  while (image.size() < kXmlSize) image += "iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8";
  image += "</file></questiontext></question></quiz>\n";
  const struct {
    const char* name;
    const std::string& text;
    int status;
  } files[] = {{"rows.csv", rows, 1},       {"choices.gift", choices, 1}, {"words.gift", words, 1},
               {"answers.xml", answers, 1}, {"image.xml", image, 1}};
  for (const auto& f : files) {
    folder.Write(f.name, f.text);
    const Measured run = MeasureImport(folder, f.name);
    EXPECT_EQ(run.status, f.status) << f.name;
    EXPECT_LT(run.maxKilobytes, static_cast<long>(20 * f.text.size() / 1024)) << f.name;
  }
  EXPECT_FALSE(folder.Exists("BIG.FIL"));
}

}  // namespace
}  // namespace kwz::test
