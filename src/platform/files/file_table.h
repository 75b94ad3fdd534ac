#pragma once
// The file table: files opened under fixed file numbers, as the program's
// activities use them (1 test text, 2 question bank, 3 answer key, 4 count
// file, 5 PATH.WP). Names are DOS names (platform/files/dos_names.h) of
// files in the program's folder. Only the word processor's folder, given
// apart from the name, is a path, where a backslash separates folders.
// Sequential outputs may replace their file whole (file_replacement.h),
// inputs are read as items (item_reader.h), and random-access files by
// record (file_table_records.cpp). Every failure is a Failure with its number.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/file_descriptor.h"
#include "platform/files/item_reader.h"
#include "platform/files/replacement_steps.h"

namespace kwz {

struct DirectoryEntry {
  std::string name;       // name part, upper case, CP437
  std::string extension;  // upper case, CP437, may be empty
  bool isDirectory = false;
};

class FileTable {
 public:
  static constexpr int kHighestFileNumber = 15;

  // `folder` is the program's current directory: relative names start there.
  // `steps` write and replace its sequential output files: the real ones
  // unless a test gives others.
  explicit FileTable(std::filesystem::path folder, ReplacementSteps& steps = SystemReplacementSteps());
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
  // Every byte of a random-access file.
  std::string WholeRandomFile(int number);

  // Sequential output, replacing the file in place (it exists from now on).
  void OpenOutput(int number, std::string_view name);
  // Sequential output that replaces the file only when closed: written to a
  // temporary file in the same folder, then renamed over the old one, which
  // is so either the old file or the new one, never a part. The new file
  // keeps the old one's permissions; a symbolic link keeps pointing at it
  // (its target is replaced). Temporary files left by a replacement of the
  // same file that never finished (the program was killed) are removed.
  // `folderText`, when given, is the word processor's folder, joined to the
  // name as it stands (see ResolveIn).
  void OpenOutputAtomic(int number, std::string_view name, std::string_view folderText = {});
  void Write(int number, std::string_view text);
  void WriteLine(int number, std::string_view text);  // text, CR, LF

  // Sequential input. A missing file is passed over: the number stays
  // unopened, and the first read or end test fails with 54.
  void OpenInput(int number, std::string_view name);
  // The next item as a number; an item that is no number is failure 72
  // (the file is damaged), an end of file 62.
  double ReadNumber(int number);
  std::string ReadLine(int number);
  std::string ReadQuotedItem(int number);
  bool AtEnd(int number);
  // True when nothing but blanks and line ends is left (an editor's trailing
  // empty lines end a file of items quietly).
  bool OnlyBlanksLeft(int number);

  bool IsOpen(int number) const;
  void Close(int number);
  // Closes the file without keeping what was written: a replacement leaves
  // the old file as it was. For a write that failed half-way, so that the
  // number is free for the next try.
  void Abandon(int number);
  // Closes every file; the work done, the files it created are kept.
  void CloseAll();
  // After a failure: closes everything, files being replaced keep their old
  // contents, and a file this work created that is still empty is removed
  // (a mistyped bank name leaves no empty bank behind).
  void AbandonAll();
  // A file made outside the table for the work under way (the record file a
  // bank lock created), removed like the table's own if the work fails while
  // it is still empty. `record`, when given, is the file that records it as
  // this program's for a start after a kill (the bank's undo file): it goes
  // when the work ends, either way, as long as it is still the one there now.
  void NoteCreated(const std::filesystem::path& path, const std::filesystem::path& record = {});
  // The work under way ended well: the files it created stay whatever holds them.
  void KeepCreatedFiles();

  // Names in the current folder that match a DOS pattern, sorted.
  std::vector<DirectoryEntry> Find(std::string_view pattern) const;
  std::uintmax_t FreeBytes() const;
  // Bytes in the named file without opening it under a number; 0 when it does not exist.
  std::uintmax_t SizeOf(std::string_view dosName) const;
  // Whole files of the program's folder by DOS name, outside the file
  // numbers: the contents (nullopt when the file does not exist), a
  // replacement as ReplaceWholeFile makes one, and a removal (none when the
  // file does not exist). Failures carry the file's path.
  std::optional<std::string> ReadWhole(std::string_view dosName) const;
  void ReplaceWhole(std::string_view dosName, std::string_view bytes) const;
  // ReplaceWholeFileOf by DOS names: the file `dosName` as one that belongs
  // to `ownerDosName`.
  void ReplaceWholeOf(std::string_view dosName, std::string_view bytes, std::string_view ownerDosName) const;
  void Remove(std::string_view dosName) const;
  // Removes the temporaries that killed replacements of the named file left
  // (none that a live writer holds), as the next replacement would.
  void RemoveLeftoversOf(std::string_view dosName) const;
  // Removes the temporaries that killed replacements of files with one of
  // the extensions left in the folder `folderText` names (ResolveIn; the
  // program's folder when empty), and nothing else: see
  // RemoveLeftoverTemporariesIn.
  void RemoveLeftoversIn(std::string_view folderText, const std::vector<std::string>& extensions) const;
  // Puts `bytes` at `offset` of the named file and cuts it off after them,
  // on the disk before this returns: a file put back as it was.
  void PutBackTail(std::string_view dosName, long offset, std::string_view bytes) const;
  // The records written to the random file `number` are on the disk, not
  // only with the operating system, before this returns.
  void Sync(int number);

  // The path on this machine for a DOS name of a file in the program's
  // folder (an existing entry matched without regard to case). Failure 64
  // when it is no DOS name or has a folder part.
  std::filesystem::path Resolve(std::string_view dosName) const;
  // The path for `folderText` followed directly by `dosName`, as a DOS path:
  // the folder text is the only path (backslashes separate its folders,
  // which are matched without regard to case); the name has no folder part
  // (RefuseFolderPart), and what they make together must be a DOS name. A
  // folder of "\\" alone (or "C:\\") is the root of the current drive: the
  // program's folder, as an empty one is.
  std::filesystem::path ResolveIn(std::string_view folderText, std::string_view dosName) const;
  // ResolveIn for the file opened (or locked) under `number`: a reason of a
  // name not allowed names the kind of file ("Bank file name not allowed").
  std::filesystem::path PathFor(int number, std::string_view name, std::string_view folderText = {}) const;
  // Failure 76 with the reason when the folder the file of `number` would go
  // into (PathFor) does not exist, so that it is known before any work is done.
  void RequireFolder(int number, std::string_view name, std::string_view folderText = {}) const;
  // Failure 75 with the reason when the file of `number` could not be
  // replaced now: a folder in its place, or a file that may not be written.
  void RequireReplaceable(int number, std::string_view name, std::string_view folderText = {}) const;

 private:
  enum class Mode { Random, Output, Input };
  struct OpenFile {
    Mode mode = Mode::Input;
    FileDescriptor fd;
    int recordLength = 0;
    std::optional<ItemReader> input;  // the whole input file
    std::filesystem::path finalPath;
    std::filesystem::path tempPath;  // set for an atomic replacement
  };

  OpenFile& Opened(int number, Mode mode);
  void CheckFree(int number, std::string_view name);
  [[noreturn]] void FailNotOpen(int number) const;
  void OpenForWriting(int number, const std::filesystem::path& path, bool atomic);
  void CloseFile(int number, OpenFile& file, bool commit);

  std::filesystem::path folder_;
  ReplacementSteps& steps_;
  std::map<int, OpenFile> open_;
  // Numbers whose input file was missing when opened, with its path.
  std::map<int, std::filesystem::path> missing_;
  // Files the work under way created, until it ends well or fails.
  struct CreatedFile {
    std::filesystem::path path;
    std::filesystem::path record;
    std::uint64_t recordDevice = 0;
    std::uint64_t recordInode = 0;
  };
  std::vector<CreatedFile> created_;
};

}  // namespace kwz
