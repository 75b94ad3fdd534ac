// The bash completion of the command line, run in bash as bash runs it: the
// words typed so far in COMP_WORDS and COMP_CWORD, the candidates read back
// from COMPREPLY, in a folder of banks and question files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interchange/text_encoding.h"
#include "support/test_rig.h"
#include "tools/command_line.h"

namespace kwz {
namespace {

using test::CommandOutput;
using test::TempFolder;

const std::filesystem::path kCompletion = std::filesystem::path(KWIZ_SOURCE_DIR) / "completion" / "kwizomatic.bash";

using Words = std::vector<std::string>;
using Candidates = std::set<std::string>;

// A word in single quotes for bash, whatever it holds.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The output of a bash script, run from a file of its own (outside the
// folder it completes in, where it would be a candidate), with the program
// built here first on the PATH: the completion asks it for its commands.
std::string BashOutput(const std::string& script) {
  const TempFolder scripts;
  const std::string programs = std::filesystem::path(KWIZ_BINARY).parent_path().string();
  scripts.Write("script.bash", "PATH=" + Quoted(programs) + ":\"$PATH\"\n" + script);
  return CommandOutput("bash --norc --noprofile " + Quoted((scripts.Path() / "script.bash").string()) + " 2>&1");
}

// The candidates bash is given when the cursor is at the end of the last word.
Candidates Complete(const TempFolder& folder, const Words& words) {
  std::string array;
  for (const std::string& w : words) array += Quoted(w) + " ";
  std::istringstream lines(BashOutput("cd " + Quoted(folder.Path().string()) + " || exit\n. " +
                                      Quoted(kCompletion.string()) + "\nCOMP_WORDS=(" + array + ")\nCOMP_CWORD=" +
                                      std::to_string(words.size() - 1) +
                                      "\n_kwizomatic\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n"));
  Candidates candidates;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) candidates.insert(line);
  return candidates;
}

std::string Shown(const Candidates& candidates) {
  std::string shown;
  for (const std::string& c : candidates) shown += "<" + c + ">";
  return shown;
}

// Two banks (one in small letters), the files beside them, and folders that
// have a bank's or a question file's name.
void WriteFolder(const TempFolder& folder) {
  for (const char* name : {"GEO.FIL", "GEO.REC", "math.fil", "math.rec", "A.B.FIL", "q.csv", "QUIZ.GIFT", "list.txt",
                           "data.dat", "two words.csv"})
    folder.Write(name, "");
  for (const char* name : {"OLD.FIL", "old.csv", "tests"}) std::filesystem::create_directory(folder.Path() / name);
}

TEST(BashCompletion, OffersTheCommandsTheirOptionsAndTheBanksAndFilesOfTheFolder) {
  TempFolder folder;
  WriteFolder(folder);
  const struct {
    Words words;
    Candidates expected;
  } cases[] = {
      {{"kwizomatic", ""}, {"export", "import", "check", "print", "grade"}},
      {{"kwizomatic", "ex"}, {"export"}},
      {{"kwizomatic", "-"}, {"-h", "--help", "-V", "--version"}},
      {{"kwizomatic", "frobnicate", ""}, {}},
      // Banks: the stems of the .FIL files, not of a folder or a name with a dot.
      {{"kwizomatic", "export", ""}, {"GEO", "math"}},
      {{"kwizomatic", "check", "G"}, {"GEO"}},
      {{"kwizomatic", "print", "--draw", ""}, {"GEO", "math"}},
      {{"kwizomatic", "export", "--format", "csv", ""}, {"GEO", "math"}},
      {{"kwizomatic", "check", "GEO", ""}, {}},
      // The file to import: one whose name tells the format, or any once --format is given.
      {{"kwizomatic", "import", "GEO", ""}, {"q.csv", "QUIZ.GIFT", "list.txt", "two words.csv"}},
      {{"kwizomatic", "import", "GEO", "t"}, {"two words.csv"}},
      {{"kwizomatic", "import", "--format", "gift", "GEO", "d"}, {"data.dat"}},
      {{"kwizomatic", "import", "GEO", "q.csv", ""}, {}},
      // Options not given yet, and the values of those that take one.
      {{"kwizomatic", "export", "GEO", "--"}, {"--format", "--output", "--help"}},
      {{"kwizomatic", "export", "GEO", "--format", "csv", "--"}, {"--output", "--help"}},
      {{"kwizomatic", "export", "GEO", "--format=csv", "--"}, {"--output", "--help"}},
      {{"kwizomatic", "import", "GEO", "q.csv", "--p"}, {"--partial"}},
      {{"kwizomatic", "export", "GEO", "--format", ""}, {"csv", "gift", "xml", "aiken"}},
      {{"kwizomatic", "export", "GEO", "--format", "g"}, {"gift"}},
      // bash splits "--format=g" at the equals sign; without that split the whole word is replaced.
      {{"kwizomatic", "export", "GEO", "--format", "=", ""}, {"csv", "gift", "xml", "aiken"}},
      {{"kwizomatic", "export", "GEO", "--format", "=", "g"}, {"gift"}},
      {{"kwizomatic", "export", "GEO", "--format=g"}, {"--format=gift"}},
      {{"kwizomatic", "export", "GEO", "--output", "d"}, {"data.dat"}},
      {{"kwizomatic", "print", "GEO", "--folder", ""}, {"OLD.FIL", "old.csv", "tests"}},
      {{"kwizomatic", "print", "GEO", "--folder", "=", "t"}, {"tests"}},
      {{"kwizomatic", "print", "GEO", "--heading", ""}, {}},
      {{"kwizomatic", "print", "GEO", "--output", ""}, {}},  // a test name, not a file of this folder
      {{"kwizomatic", "print", "GEO", "--count", "5", "--sh"}, {"--shuffle", "--shuffle-choices"}},
      {{"kwizomatic", "grade", "EXAM", "a.pdf", "q"}, {"q.csv"}},  // its scans, as many as given
      {{"kwizomatic", "grade", "EXAM", "a.pdf", "--ans"}, {"--answer"}},
  };
  for (const auto& c : cases) {
    std::string typed;
    for (const std::string& w : c.words) typed += "[" + w + "]";
    EXPECT_EQ(Shown(Complete(folder, c.words)), Shown(c.expected)) << typed;
  }
}

// The options offered for each command are those its usage names (and
// --help), so neither can change without the other.
TEST(BashCompletion, EachCommandsOptionsAreThoseOfItsUsage) {
  TempFolder folder;
  WriteFolder(folder);
  std::istringstream usage(ToolUsage());
  std::vector<std::string> lines;
  for (std::string line; std::getline(usage, line);) lines.push_back(line);
  const std::regex option("--[a-z][a-z-]*");
  Candidates commands;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch command;
    if (!std::regex_search(lines[i], command, std::regex("^  kwizomatic ([a-z]+) "))) continue;
    commands.insert(command[1]);
    // The synopsis: its first line and the lines that go on with options.
    std::string synopsis = lines[i];
    while (i + 1 < lines.size() && std::regex_search(lines[i + 1], std::regex("^ {10,}[-\\[]"))) synopsis += lines[++i];
    Candidates named = {"--help"};
    for (auto it = std::sregex_iterator(synopsis.begin(), synopsis.end(), option); it != std::sregex_iterator(); ++it)
      named.insert(it->str());
    EXPECT_EQ(Shown(Complete(folder, {"kwizomatic", command[1], "GEO", "--"})), Shown(named)) << command[1];
  }
  EXPECT_EQ(Shown(Complete(folder, {"kwizomatic", ""})), Shown(commands));
}

TEST(BashCompletion, EveryEncodingOfferedIsOneTheImportKnows) {
  TempFolder folder;
  const Candidates encodings = Complete(folder, {"kwizomatic", "import", "GEO", "q.csv", "--encoding", ""});
  EXPECT_FALSE(encodings.empty());
  for (const std::string& encoding : encodings) EXPECT_TRUE(EncodingKnown(encoding)) << encoding;
}

TEST(BashCompletion, TheScriptRegistersItselfForKwizomatic) {
  const std::string registered = BashOutput(". " + Quoted(kCompletion.string()) + "\ncomplete -p kwizomatic\n");
  EXPECT_EQ(registered, "complete -F _kwizomatic kwizomatic\n");
}

}  // namespace
}  // namespace kwz
