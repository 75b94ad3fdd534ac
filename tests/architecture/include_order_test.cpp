// The layers point one way: a file may include headers of its own folder and
// of the layers below it, never of a layer above nor of a sibling folder of
// its own layer. The order is the one the build links the libraries in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kwz {
namespace {

namespace fs = std::filesystem;

// "platform|kernel|...|editor,assembly|..." -> folder -> level (0 = bottom).
std::map<std::string, int> LevelsOf(const std::string& layers) {
  std::map<std::string, int> levels;
  std::stringstream levelsIn(layers);
  std::string level;
  for (int n = 0; std::getline(levelsIn, level, '|'); ++n) {
    std::stringstream foldersIn(level);
    std::string folder;
    while (std::getline(foldersIn, folder, ',')) levels[folder] = n;
  }
  return levels;
}

struct Edge {
  std::string file;    // "bank/initialize.cpp"
  std::string target;  // "grading/answer_key_file.h"
};

std::string FolderOf(const std::string& path) { return path.substr(0, path.find('/')); }

// The edges that break the order, each as "file -> target".
std::vector<std::string> Violations(const std::vector<Edge>& edges, const std::map<std::string, int>& levels) {
  std::vector<std::string> wrong;
  for (const Edge& e : edges) {
    const std::string from = FolderOf(e.file), to = FolderOf(e.target);
    if (from == to) continue;
    const auto fromLevel = levels.find(from), toLevel = levels.find(to);
    if (fromLevel == levels.end() || toLevel == levels.end() || toLevel->second >= fromLevel->second)
      wrong.push_back(e.file + " -> " + e.target);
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

TEST(IncludeOrder, EveryIncludeOfTheSourcesPointsDownOrStaysInItsFolder) {
  const auto levels = LevelsOf(KWIZ_LAYERS);
  const std::vector<Edge> edges = IncludesUnder(fs::path(KWIZ_SOURCE_DIR) / "src");
  ASSERT_GT(edges.size(), 100u) << "the sources were not found";
  for (const Edge& e : edges)
    EXPECT_TRUE(levels.count(FolderOf(e.file))) << e.file << " is in a folder that is no layer";
  const std::vector<std::string> wrong = Violations(edges, levels);
  std::string listed;
  for (const std::string& w : wrong) listed += "  " + w + "\n";
  EXPECT_TRUE(wrong.empty()) << "includes against the layer order:\n" << listed;
}

TEST(IncludeOrder, AnEdgeUpwardsOrSidewaysOrToNoLayerIsFound) {
  const auto levels = LevelsOf("platform|kernel|editor,assembly|grading");
  const std::vector<Edge> edges = {
      {"grading/print_sheets.cpp", "assembly/test_lines.h"},  // down: fine
      {"grading/print_sheets.cpp", "grading/sheet_lines.h"},  // own folder: fine
      {"kernel/context.h", "platform/machine.h"},             // down: fine
      {"assembly/test_lines.cpp", "grading/sheet_lines.h"},   // up
      {"editor/editor_screen.cpp", "assembly/tallies.h"},     // sideways
      {"platform/files.cpp", "kernel/file_numbers.h"},        // up
      {"kernel/context.h", "gadgets/widget.h"},               // no layer
  };
  EXPECT_EQ(Violations(edges, levels),
            (std::vector<std::string>{"assembly/test_lines.cpp -> grading/sheet_lines.h",
                                      "editor/editor_screen.cpp -> assembly/tallies.h",
                                      "platform/files.cpp -> kernel/file_numbers.h",
                                      "kernel/context.h -> gadgets/widget.h"}));
}

}  // namespace
}  // namespace kwz
