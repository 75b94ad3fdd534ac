#pragma once
// DOS names: what a name of a file in the program's folder may be, the DOS
// wildcards, a drive letter in front (dropped), a folder part (refused), and
// an existing entry found whatever the case of its name.
#include <filesystem>
#include <string>
#include <string_view>

namespace kwz {

// True when `name` (one component, CP437) is a name DOS accepts: 1-8
// characters, an optional dot and 0-3 more, no blanks and none of "*+,/:;<=>?[\]|.
bool IsDosName(std::string_view name);
// DOS wildcard test: "*" fills the rest of the part, "?" matches one
// character or none at the end of the part; case does not matter.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);
// The name of the existing entry of `dir` that is `name` in any case, else `name` itself.
std::string FindNameIgnoringCase(const std::filesystem::path& dir, const std::string& name);
// Failure 64 (with the reason) when a name reaches into another folder: a
// "\\" or "/" in it, or "." or ".." alone, after a drive letter in front. The
// names a teacher types are checked with it before anything is created.
void RefuseFolderPart(std::string_view dosName);

// Failure 64 (with the reason, the name shown escaped) for a name (UTF-8)
// that holds a control character: C0, DEL or C1. A disk would take it, but
// the name of such a file drives the terminal that lists it.
void RefuseControlCharacters(std::string_view name);

// The name of the file that `folderText` followed directly by `dosName`
// names, without its folders (CP437): "D:\\TESTS" and "ZERO.TXT" give
// "TESTSZERO.TXT".
std::string JoinedFileName(std::string_view folderText, std::string_view dosName);

// A drive letter in front ("C:") means nothing here and is dropped.
std::string_view WithoutDrive(std::string_view name);
// The part before the first dot and the part after it (empty without a dot).
void SplitName(std::string_view name, std::string_view& base, std::string_view& ext);
// ASCII letters compared without regard to case, every other byte as it is.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace kwz
