// DOS names as a teacher may type them (the input is one name in CP437),
// resolved in a folder that holds entries in several cases: a name without
// a folder part either resolves to a name in that folder (the entry it names
// in whatever case) or, when it is no DOS name, is refused with 64. The name
// test and the wildcard match are held to the rules they must agree on.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_rule.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_table.h"
#include "support/test_rig.h"

namespace {

namespace fs = std::filesystem;
using kwz::UpperAscii;

// The folder the names are resolved in, made once for the whole run.
const kwz::test::TempFolder& Folder() {
  static const kwz::test::TempFolder folder = [] {
    kwz::test::TempFolder f;
    f.Write("MATH.FIL", "");
    f.Write("math.rec", " 1 \r\n");
    f.Write("Path.Wp", "\r\n");
    f.Write("X7.ANS", "");
    f.Write("\xC3\x89T\xC3\x89.TXT", "");  // a name with accented letters (UTF-8 on disk)
    fs::create_directory(f.Path() / "Tests");
    f.Write("Tests/x12.ans", "");
    return f;
  }();
  return folder;
}

// The name without a drive letter, as the resolution drops it.
std::string_view WithoutDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])) != 0)
    name.remove_prefix(2);
  return name;
}

void CheckResolve(const kwz::FileTable& files, std::string_view name) {
  const std::string_view leaf = WithoutDrive(name);
  const bool hasFolderPart = leaf.find_first_of("\\/") != std::string_view::npos;
  fs::path resolved;
  try {
    resolved = files.Resolve(name);
  } catch (const kwz::Failure& f) {
    // A folder part may name a folder that is not there; a plain name is
    // refused only when it is no DOS name.
    if (!hasFolderPart) Check(f.failureNumber == kwz::FAIL_BAD_FILE_NAME && !kwz::IsDosName(leaf));
    return;
  }
  if (hasFolderPart) return;
  Check(kwz::IsDosName(leaf));
  Check(resolved.parent_path() == files.Folder());
  const std::string onDisk = resolved.filename().string();
  Check(onDisk != "." && onDisk != "..");
  // The entry found is the one named, whatever the case of either.
  Check(UpperAscii(kwz::Utf8ToCp437(onDisk)) == UpperAscii(leaf));
}

void CheckPatterns(std::string_view name) {
  if (!kwz::IsDosName(name)) return;
  Check(kwz::MatchesDosPattern(name, name));
  Check(kwz::MatchesDosPattern(UpperAscii(name), name));
  Check(kwz::MatchesDosPattern(name, UpperAscii(name)));
  Check(kwz::MatchesDosPattern("*.*", name));
  Check(kwz::MatchesDosPattern("????????.???", name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kwz::FileTable files(Folder().Path());
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  CheckResolve(files, name);
  CheckPatterns(name);
  // A pattern of any bytes lists only DOS names of the folder itself.
  for (const kwz::DirectoryEntry& entry : files.Find(name)) {
    const std::string full = entry.extension.empty() ? entry.name : entry.name + "." + entry.extension;
    Check(kwz::IsDosName(full));
  }
  return 0;
}
