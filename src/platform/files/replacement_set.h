#pragma once
// Files replaced together or not at all (a booklet's test text file, papers,
// answer key and record): each new file is first written whole to its
// temporary ".NAME.XXXXXX" beside its old one and flushed; only then are
// they renamed over the old ones, one after the other in the order they
// were added. Before the first rename a journal names every temporary and
// the file it becomes, and it is removed after the last: a program killed
// between the renames leaves the journal, and FinishReplacementSet puts the
// rest in place at the next start. A set that is never committed leaves
// every old file as it was.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/file_descriptor.h"
#include "platform/files/replacement_steps.h"

namespace kwz {

// The first line of a replacement journal.
inline constexpr std::string_view kReplacementJournalHeader = "KWIZOMATIC REPLACEMENT 1";

class ReplacementSet {
 public:
  // `journal` is the path of the set's journal.
  explicit ReplacementSet(std::filesystem::path journal, ReplacementSteps& steps = SystemReplacementSteps());
  ~ReplacementSet();  // the temporaries of a set not committed are removed
  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;

  // Writes the new contents of `path` to its temporary, on the disk before
  // this returns. A target that is a folder or may not be written is
  // refused here (75), before anything of the set is in place; `kind` names
  // the file in a failure's reason ("Answer key file").
  void Add(const std::filesystem::path& path, std::string_view bytes, std::string_view kind);
  // Puts every file in its place, in the order added.
  void Commit();

 private:
  struct Member {
    std::filesystem::path finalPath;
    std::filesystem::path tempPath;
    FileDescriptor fd;  // held (and locked) until the rename
  };
  void Discard();

  std::filesystem::path journal_;
  ReplacementSteps& steps_;
  std::vector<Member> members_;
  bool journaled_ = false;  // the journal is on the disk: the renames have begun
};

// Finishes the set whose journal is `journal`, if a program was killed while
// committing it: each temporary still there takes its file's place, then the
// journal goes. A journal that is not one (damaged) is left alone: false.
bool FinishReplacementSet(const std::filesystem::path& journal, ReplacementSteps& steps = SystemReplacementSteps());

}  // namespace kwz
