/*
 * Tests, cuts and looks up file names as plain text; only FindNameIgnoringCase touches the disk.
 * SplitName cuts at the first dot for both the validity check and the wildcard match, and
 * WithoutDrive strips the drive letter before a folder part is looked for or a name is joined.
 * Both hand back views into the caller's text, which must outlive them.
 */
#include "platform/files/dos_names.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"

namespace kwz {
namespace fs = std::filesystem;

namespace {

std::string PadPart(std::string_view pattern, std::size_t width) {
  std::string out;
  for (char c : pattern) {
    if (out.size() >= width) break;
    if (c == '*') {
      out.append(width - out.size(), '?');
      break;
    }
    out += c;
  }
  out.resize(width, ' ');
  return out;
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

void SplitName(std::string_view name, std::string_view& base, std::string_view& ext) {
  auto dot = name.find('.');
  base = name.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

std::string_view WithoutDrive(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) name.remove_prefix(2);
  return name;
}

std::string FindNameIgnoringCase(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  // An exact spelling wins over entries that differ only in case.
  if (name == "." || name == ".." || fs::exists(dir / name, ec)) return name;
  // A folder that cannot be read ends the loop, and the name comes back as given.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, name)) return candidate;
  }
  return name;
}

void RefuseFolderPart(std::string_view dosName) {
  std::string_view name = WithoutDrive(dosName);
  if (name.find_first_of("\\/") != std::string_view::npos || name == "." || name == "..")
    Fail(FAIL_BAD_FILE_NAME, NameWithFolderReason(dosName));
}

void RefuseControlCharacters(std::string_view name) {
  // The name as shown escapes exactly its control characters.
  if (ShownName(name) != name) Fail(FAIL_BAD_FILE_NAME, ControlCharacterNameReason(name));
}

bool IsDosName(std::string_view name) {
  std::string_view base, ext;
  SplitName(name, base, ext);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  // "A.B.C" splits into "A" and "B.C", short enough to pass the length test, so a second dot is
  // refused here.
  if (ext.find('.') != std::string_view::npos) return false;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    // CP437 bytes above 127 pass.
    if (c < 33 || std::strchr("\"*+,/:;<=>?[\\]|", c) != nullptr) return false;
  }
  return true;
}

bool MatchesDosPattern(std::string_view pattern, std::string_view name) {
  std::string_view pBase, pExt, nBase, nExt;
  SplitName(pattern, pBase, pExt);
  SplitName(name, nBase, nExt);
  // Without a dot the extension is three blanks, so "*" matches "README" but not "A.TXT".
  std::string p = PadPart(pBase, 8) + PadPart(pExt, 3);
  std::string n = PadPart(nBase, 8) + PadPart(nExt, 3);
  for (std::size_t i = 0; i < p.size(); ++i)
    if (p[i] != '?' && UpperAscii(p[i]) != UpperAscii(n[i])) return false;
  return true;
}

std::string JoinedFileName(std::string_view folderText, std::string_view dosName) {
  const std::string_view folder = WithoutDrive(folderText);
  const std::size_t cut = folder.find_last_of("\\/");
  // A folder text ending in a separator adds nothing to the name.
  return std::string(cut == std::string_view::npos ? folder : folder.substr(cut + 1)) +
         std::string(WithoutDrive(dosName));
}

}  // namespace kwz
