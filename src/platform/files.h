#pragma once
// The disk: files opened under fixed file numbers, as the program's
// activities use them (1 test text, 2 question bank, 3 answer key, 4 count
// file, 5 PATH.WP). Names are DOS names: a drive letter is dropped, a
// backslash separates folders, and an existing file is found whatever the
// case of its name. Every failure is a Failure with its failure number.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kwz {

struct DirectoryEntry {
  std::string name;       // name part, upper case, CP437
  std::string extension;  // upper case, CP437, may be empty
  bool isDirectory = false;
};

// True when `name` (one component, CP437) is a name DOS accepts: 1-8
// characters, an optional dot and 0-3 more, no blanks and none of "*+,/:;<=>?[\]|.
bool IsDosName(std::string_view name);
// DOS wildcard test: "*" fills the rest of the part, "?" matches one
// character or none at the end of the part; case does not matter.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

class FileTable {
 public:
  static constexpr int kHighestFileNumber = 15;

  // `folder` is the program's current directory: relative names start there.
  explicit FileTable(std::filesystem::path folder);
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // Random access: created when absent, never shortened.
  void OpenRandom(int number, std::string_view name, int recordLength);
  // Record `record` (from 1): bytes past the end of the file read as code 0.
  std::string GetRecord(int number, long record);
  // Stores the record, extending the file; the bytes reach the operating
  // system before this returns.
  void PutRecord(int number, long record, std::string_view bytes);
  long Length(int number);

  // Sequential output, replacing the file in place (it exists from now on).
  void OpenOutput(int number, std::string_view name);
  // Sequential output that replaces the file only when closed: written to a
  // temporary file in the same folder, then renamed over the old one.
  void OpenOutputAtomic(int number, std::string_view name);
  void Write(int number, std::string_view text);
  void WriteLine(int number, std::string_view text);  // text, CR, LF

  // Sequential input. A missing file is passed over: the number stays
  // unopened, and the first read or end test fails with 54.
  void OpenInput(int number, std::string_view name);
  double ReadNumber(int number);
  std::string ReadLine(int number);
  std::string ReadQuotedItem(int number);
  bool AtEnd(int number);

  bool IsOpen(int number) const;
  void Close(int number);
  void CloseAll();
  // After a failure: closes everything, and files being replaced keep their
  // old contents.
  void AbandonAll();

  // Names in the current folder that match a DOS pattern, sorted.
  std::vector<DirectoryEntry> Find(std::string_view pattern) const;
  std::uintmax_t FreeBytes() const;
  // Bytes in the named file without opening it under a number; 0 when it does not exist.
  std::uintmax_t SizeOf(std::string_view dosName) const;

  // The path on this machine for a DOS name (existing entries matched
  // without regard to case). Failure 64 when the name is not a DOS name.
  std::filesystem::path Resolve(std::string_view dosName) const;

 private:
  enum class Mode { Random, Output, Input };
  struct OpenFile {
    Mode mode = Mode::Input;
    int fd = -1;
    int recordLength = 0;
    std::string data;  // whole input file
    std::size_t position = 0;
    std::filesystem::path finalPath;
    std::filesystem::path tempPath;  // set for an atomic replacement
  };

  OpenFile& Opened(int number, Mode mode);
  void CheckFree(int number, std::string_view name);
  // Resolve, with the kind of file in the reason of a name not allowed.
  std::filesystem::path PathFor(int number, std::string_view name) const;
  [[noreturn]] void FailNotOpen(int number) const;
  [[noreturn]] void FailPastEnd(int number, const OpenFile& file) const;
  void OpenForWriting(int number, std::string_view name, bool atomic);
  void CloseFile(int number, OpenFile& file, bool commit);
  void SkipBlanks(OpenFile& file, bool lineEndsToo);
  void PassDelimiter(OpenFile& file);

  std::filesystem::path folder_;
  std::map<int, OpenFile> open_;
  // Numbers whose input file was missing when opened, with its path.
  std::map<int, std::filesystem::path> missing_;
};

}  // namespace kwz
