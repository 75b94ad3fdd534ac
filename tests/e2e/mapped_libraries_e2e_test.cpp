// What the real program maps: the menu, the editor, --version and the tools
// that write no paper start as a plain ncurses program, without the paper
// and format libraries (cairo, Pango, HarfBuzz, ICU, libxml2, libzip, X11 and
// xcb, libcrypto, libqrencode); those come with the program's modules, when
// a paper is written or a file of learning platforms is read.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/test_rig.h"

namespace kwz::test {
namespace {

const std::vector<std::string> kHeavy = {"libcairo", "libpango", "libharfbuzz", "libicu", "libxml2", "libzip",
                                         "libX11",   "libxcb",   "libcrypto",   "libqrencode"};

// The heavy libraries among the files named.
std::set<std::string> HeavyAmong(const std::set<std::string>& files) {
  std::set<std::string> heavy;
  for (const std::string& file : files) {
    const std::string name = file.substr(file.rfind('/') + 1);
    for (const std::string& h : kHeavy)
      if (name.rfind(h, 0) == 0) heavy.insert(name);
  }
  return heavy;
}

// Every shared object the dynamic loader loaded for one run of the program
// (before main and later), as its LD_DEBUG=files trace names them.
std::set<std::string> LoadedBy(const std::vector<std::string>& arguments, const TempFolder& folder,
                               const std::vector<std::string>& extraEnvironment = {}) {
  const std::string trace = (folder.Path() / "trace").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
  std::string program = KWIZ_BINARY;
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv = {program.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"LD_DEBUG=files", "LD_DEBUG_OUTPUT=" + trace, "LANG=C.UTF-8",
                                          "PATH=/usr/bin:/bin"};
  environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
  std::vector<char*> env;
  for (std::string& e : environment) env.push_back(e.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  std::set<std::string> loaded;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()) != 0) return loaded;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  // The trace goes to trace.<pid>: "file=libcairo.so.2 [0];  needed by ..."
  std::ifstream in(trace + "." + std::to_string(pid));
  const std::regex file(R"(file=(\S+) \[)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, file)) loaded.insert(m[1]);
  }
  return loaded;
}

void WriteQuiz(const TempFolder& folder) {
  folder.Write("QUIZ.FIL", "Is the earth round?" + std::string(642 - 19 - 12 - 140, ' ') + "+" +
                               std::string(69, ' ') + "-" + std::string(69, ' ') + "T" + std::string(11, ' '));
  folder.Write("QUIZ.REC", " 1 \r\n");
}

TEST(MappedLibraries, VersionAndToolsThatWriteNoPaperMapNoneOfThePaperLibraries) {
  TempFolder folder;
  WriteQuiz(folder);
  folder.Write("plain.gift", "Fish fly. {F}\n");
  folder.Write("QUIZ.CSV", "line 1,answer\r\nWhy?,X\r\n");
  const std::vector<std::vector<std::string>> runs = {
      {"--version"}, {"--help"}, {"export", "QUIZ"}, {"export", "QUIZ", "--format", "gift"},
      {"check", "QUIZ"}, {"import", "NEW", "plain.gift"}, {"import", "NEW", "QUIZ.CSV"}};
  for (const std::vector<std::string>& run : runs) {
    SCOPED_TRACE(run[0] + (run.size() > 1 ? " " + run[1] : ""));
    const std::set<std::string> loaded = LoadedBy(run, folder);
    EXPECT_FALSE(loaded.empty()) << "no trace was read";
    EXPECT_EQ(HeavyAmong(loaded), std::set<std::string>{});
  }
}

// The check above sees them where they are used: a paper printed to PDF
// loads the paper module and cairo with it, an HTML question the markup
// module and libxml2.
TEST(MappedLibraries, APaperOrAnHtmlQuestionLoadsItsModule) {
  TempFolder folder;
  WriteQuiz(folder);
  folder.Write("html.gift", "[html]<p>Fish <b>fly</b>.</p> {F}\n");
  std::set<std::string> loaded = LoadedBy({"import", "WEB", "html.gift"}, folder);
  EXPECT_EQ(HeavyAmong(loaded).count("libxml2.so.2"), 1u);
  EXPECT_EQ(HeavyAmong(loaded).count("libcairo.so.2"), 0u);
  loaded = LoadedBy({"print", "QUIZ", "--output", "T", "--heading", "H", "--count", "1", "--points", "1,1,1,1",
                     "--booklet", "1", "--folder", "."},
                    folder, {"KWIZOMATIC_PRINTER=pdf:out"});
  EXPECT_TRUE(folder.Exists("T.PDF"));
  EXPECT_EQ(HeavyAmong(loaded).count("libcairo.so.2"), 1u);
  bool module = false;
  for (const std::string& file : loaded) module = module || file.find("kwizomatic-paper.so") != std::string::npos;
  EXPECT_TRUE(module);
}

// The libraries a running process has mapped, from /proc/<pid>/maps.
std::set<std::string> MappedBy(const std::string& pid) {
  std::set<std::string> files;
  std::ifstream in("/proc/" + pid + "/maps");
  for (std::string line; std::getline(in, line);) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos) files.insert(line.substr(slash));
  }
  return files;
}

TEST(MappedLibraries, TheMenuAndTheEditorMapNoneOfThePaperLibraries) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed: the end-to-end tests need it";
  TempFolder folder;
  WriteQuiz(folder);
  // The program, started by a script that leaves its process number behind.
  folder.Write("run.sh", "#!/bin/sh\necho $$ > kwiz.pid\nexec \"$KWIZ\" \"$@\"\n");
  std::filesystem::permissions(folder.Path() / "run.sh", std::filesystem::perms::owner_all);
  TmuxSession::Options options;
  options.folder = folder.Path();
  options.program = (folder.Path() / "run.sh").string();
  options.environment = {{"KWIZ", KWIZ_BINARY}};
  TmuxSession kwiz(options);
  ASSERT_TRUE(kwiz.WaitForText("Alt-H is your on line HELP hot key")) << kwiz.Dump();
  std::string pid = folder.Read("kwiz.pid");
  pid = pid.substr(0, pid.find('\n'));
  std::set<std::string> mapped = MappedBy(pid);
  ASSERT_FALSE(mapped.empty());
  bool ncurses = false;
  for (const std::string& file : mapped) ncurses = ncurses || file.find("libncursesw") != std::string::npos;
  EXPECT_TRUE(ncurses) << "the maps read are not the program's";
  EXPECT_EQ(HeavyAmong(mapped), std::set<std::string>{});

  kwiz.SendText("e");
  ASSERT_TRUE(kwiz.WaitForText("What is your file name (8 characters...no extension)?")) << kwiz.Dump();
  kwiz.SendText("QUIZ");
  kwiz.SendKey("Enter");
  ASSERT_TRUE(kwiz.WaitForRow(2, std::string(34, ' ') + "Record # 1")) << kwiz.Dump();
  mapped = MappedBy(pid);
  EXPECT_EQ(HeavyAmong(mapped), std::set<std::string>{});
  kwiz.SendKey("F10");
  ASSERT_TRUE(kwiz.WaitForText("ARE YOU SURE (Y/N) ?")) << kwiz.Dump();
  kwiz.SendText("y");
  ASSERT_TRUE(kwiz.WaitForText("Alt-H is your on line HELP hot key")) << kwiz.Dump();
  kwiz.SendText("q");
  EXPECT_TRUE(kwiz.WaitForExit());
}

}  // namespace
}  // namespace kwz::test
