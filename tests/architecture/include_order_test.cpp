// Every folder of src/ uses only the folders cmake/Folders.cmake lists for it,
// and the list runs from the bottom up, so no two folders use each other. The
// build checks the same list before it compiles anything (cmake/CheckIncludes.cmake).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kwz {
namespace {

namespace fs = std::filesystem;

// "platform/base=|kernel=platform/base,platform/files|..." -> folder -> the folders it uses.
std::map<std::string, std::set<std::string>> FoldersOf(const std::string& list) {
  std::map<std::string, std::set<std::string>> uses;
  std::stringstream entries(list);
  std::string entry;
  while (std::getline(entries, entry, '|')) {
    const auto equals = entry.find('=');
    std::set<std::string>& used = uses[entry.substr(0, equals)];
    std::stringstream names(entry.substr(equals + 1));
    std::string name;
    while (std::getline(names, name, ',')) used.insert(name);
  }
  return uses;
}

struct Edge {
  std::string file;    // "initialize/initialize.cpp"
  std::string target;  // "grading/answer_key_file.h"
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The edges to a folder not on the including folder's list, each as "file -> target".
std::vector<std::string> Violations(const std::vector<Edge>& edges,
                                    const std::map<std::string, std::set<std::string>>& uses) {
  std::vector<std::string> wrong;
  for (const Edge& e : edges) {
    const std::string from = FolderOf(e.file), to = FolderOf(e.target);
    if (from == to && uses.count(from)) continue;
    const auto listed = uses.find(from);
    if (listed == uses.end() || !listed->second.count(to)) wrong.push_back(e.file + " -> " + e.target);
  }
  return wrong;
}

// The list runs from the bottom up: a folder uses only folders listed before it,
// so the folders can never use each other in a circle.
std::vector<std::string> UsesOutOfOrder(const std::string& list) {
  std::vector<std::string> wrong;
  std::set<std::string> below;
  std::stringstream entries(list);
  std::string entry;
  while (std::getline(entries, entry, '|')) {
    const auto equals = entry.find('=');
    const std::string folder = entry.substr(0, equals);
    std::stringstream names(entry.substr(equals + 1));
    std::string name;
    while (std::getline(names, name, ','))
      if (!below.count(name)) wrong.push_back(folder + " -> " + name);
    below.insert(folder);
  }
  return wrong;
}

std::vector<Edge> IncludesUnder(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Edge> edges;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, kInclude)) edges.push_back({file, m[1]});
    }
  }
  return edges;
}

TEST(IncludeOrder, EveryIncludeOfTheSourcesStaysWithinTheFoldersItsFolderUses) {
  const auto uses = FoldersOf(KWIZ_FOLDERS);
  const std::vector<Edge> edges = IncludesUnder(fs::path(KWIZ_SOURCE_DIR) / "src");
  ASSERT_GT(edges.size(), 100u) << "the sources were not found";
  const std::vector<std::string> wrong = Violations(edges, uses);
  std::string listed;
  for (const std::string& w : wrong) listed += "  " + w + "\n";
  EXPECT_TRUE(wrong.empty()) << "includes outside the folders listed in cmake/Folders.cmake:\n" << listed;
  EXPECT_EQ(UsesOutOfOrder(KWIZ_FOLDERS), std::vector<std::string>{});
}

TEST(IncludeOrder, EveryListedUseIsAUseTheCodeMakes) {
  // A folder listed as used but never included says more than the code needs.
  const auto uses = FoldersOf(KWIZ_FOLDERS);
  std::map<std::string, std::set<std::string>> made;
  for (const Edge& e : IncludesUnder(fs::path(KWIZ_SOURCE_DIR) / "src"))
    if (FolderOf(e.file) != FolderOf(e.target)) made[FolderOf(e.file)].insert(FolderOf(e.target));
  for (const auto& [folder, used] : uses) EXPECT_EQ(used, made[folder]) << "the list of " << folder;
}

TEST(IncludeOrder, AnIncludeOfAFolderNotListedOrOfNoFolderIsFound) {
  const auto uses = FoldersOf("platform/base=|kernel=platform/base|editor=kernel|assembly=kernel");
  const std::vector<Edge> edges = {
      {"editor/editor_screen.cpp", "kernel/context.h"},          // listed: fine
      {"editor/editor_screen.cpp", "editor/editor_state.h"},     // own folder: fine
      {"kernel/context.h", "platform/base/machine.h"},           // listed: fine
      {"editor/editor_screen.cpp", "assembly/tallies.h"},        // a sibling not listed
      {"editor/editor_screen.cpp", "platform/base/failure.h"},   // below, but not listed
      {"platform/base/files.cpp", "kernel/file_numbers.h"},      // up
      {"kernel/context.h", "gadgets/widget.h"},                  // no folder
      {"gadgets/widget.cpp", "gadgets/widget.h"},                // a folder not on the list
  };
  EXPECT_EQ(Violations(edges, uses),
            (std::vector<std::string>{"editor/editor_screen.cpp -> assembly/tallies.h",
                                      "editor/editor_screen.cpp -> platform/base/failure.h",
                                      "platform/base/files.cpp -> kernel/file_numbers.h",
                                      "kernel/context.h -> gadgets/widget.h",
                                      "gadgets/widget.cpp -> gadgets/widget.h"}));
  EXPECT_EQ(UsesOutOfOrder("kernel=platform/base|platform/base=|editor=kernel"),
            std::vector<std::string>{"kernel -> platform/base"});
}

}  // namespace
}  // namespace kwz
