/*
 * Replaces several files as one set: Add writes each new file to a temporary, Commit writes the
 * journal and then renames them in order, and FinishReplacementSet replays a journal left behind.
 * The journal is the turning point. Before it is written, giving up the set removes the
 * temporaries; afterwards they must survive, because the replay needs them. The flag journaled_
 * carries this from Commit to Discard, which the destructor runs.
 */
#include "platform/files/replacement_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_failure.h"
#include "platform/files/file_replacement.h"

namespace kwz {
namespace fs = std::filesystem;
namespace {

void FailFor(int e, std::string_view kind, const fs::path& path) {
  const int failure = FailureForErrno(e);
  Fail(failure, FileFailureReason(failure, kind, path.string()));
}

// A path the journal can hold on one line of its own.
bool JournalTakes(const fs::path& path) { return path.string().find_first_of("\t\r\n") == std::string::npos; }

}  // namespace

ReplacementSet::ReplacementSet(fs::path journal, ReplacementSteps& steps)
    : journal_(std::move(journal)), steps_(steps) {}

ReplacementSet::~ReplacementSet() { Discard(); }

void ReplacementSet::Discard() {
  for (Member& member : members_) {
    if (!member.fd.IsOpen()) continue;
    member.fd.Discard();
    // Once the journal names it, a temporary is the rest of the set: the next start puts it in place.
    if (!journaled_) ::unlink(member.tempPath.c_str());
  }
  members_.clear();
}

void ReplacementSet::Add(const fs::path& path, std::string_view bytes, std::string_view kind) {
  Member member;
  member.finalPath = FollowLinks(path, 0);
  // A tab or line end in the path would break its journal line in the wrong place, so it is
  // refused before a temporary is made.
  if (!JournalTakes(member.finalPath))
    Fail(FAIL_BAD_FILE_NAME, FileFailureReason(FAIL_BAD_FILE_NAME, kind, member.finalPath.string()));
  // Known now, before anything is printed or put in place; the reasons name the kind of file.
  struct stat st {};
  if (::stat(member.finalPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    Fail(FAIL_ACCESS_DENIED, FolderInPlaceReason(kind, member.finalPath.string()));
  try {
    RefuseUnwritable(member.finalPath, 0);
  } catch (const Failure& f) {
    if (f.failureNumber == FAIL_ACCESS_DENIED) Fail(FAIL_ACCESS_DENIED, ReadOnlyFileReason(kind, member.finalPath.string()));
    throw;
  }
  RemoveLeftoverTemporaries(member.finalPath);
  member.fd = CreateTemporary(member.finalPath, member.tempPath);
  const int e = WriteAll(steps_, member.fd.Get(), bytes);
  if (e != 0 || steps_.Sync(member.fd.Get()) != 0) {
    // WriteAll returns its error while Sync leaves one in errno, which must be read before the
    // clean-up below can change it.
    const int why = e != 0 ? e : errno;
    // The member is not in members_ yet, so Discard would not find its temporary.
    member.fd.Discard();
    ::unlink(member.tempPath.c_str());
    FailFor(why, kind, member.finalPath);
  }
  members_.push_back(std::move(member));
}

void ReplacementSet::Commit() {
  std::string journal(kReplacementJournalHeader);
  journal += '\n';
  // One line a file: the temporary, a tab, the final path. FinishReplacementSet cuts it at the
  // first tab.
  for (const Member& member : members_) journal += member.tempPath.string() + '\t' + member.finalPath.string() + '\n';
  ReplaceWholeFile(journal_, journal, steps_);
  // Set only when the journal is written: if ReplaceWholeFile throws, the destructor still removes
  // the temporaries.
  journaled_ = true;
  for (Member& member : members_) {
    if (steps_.Rename(member.tempPath, member.finalPath) != 0) {
      // What is in place stays; the journal lets the next start finish the rest.
      const int e = errno;
      FailFor(e, "File", member.finalPath);
    }
    if (const int e = member.fd.Close()) FailFor(e, "File", member.finalPath);
    // The rename is flushed before the journal goes; otherwise a crash could lose the rename with
    // nothing left to repeat it.
    if (steps_.SyncFolder(member.finalPath.parent_path()) != 0) FailFor(errno, "File", member.finalPath);
  }
  members_.clear();
  if (::unlink(journal_.c_str()) != 0) FailFor(errno, "File", journal_);
  if (steps_.SyncFolder(journal_.parent_path()) != 0) FailFor(errno, "File", journal_);
}

bool FinishReplacementSet(const fs::path& journal, ReplacementSteps& steps) {
  std::ifstream in(journal, std::ios::binary);
  if (!in) return false;
  std::string line;
  if (!std::getline(in, line) || line != kReplacementJournalHeader) return false;
  std::vector<std::pair<fs::path, fs::path>> renames;
  while (std::getline(in, line)) {
    const std::size_t tab = line.find('\t');
    // The whole list is read before the first rename, so a malformed line leaves every file
    // untouched.
    if (tab == std::string::npos) return false;
    renames.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  for (const auto& [temp, target] : renames) {
    std::error_code ec;
    // A missing temporary counts as renamed, so the replay can itself be cut short and run again:
    // of three files with one in place, two are still renamed.
    if (!fs::is_regular_file(fs::symlink_status(temp, ec))) continue;  // in place already
    if (steps.Rename(temp, target) != 0) FailFor(errno, "File", target);
    if (steps.SyncFolder(target.parent_path()) != 0) FailFor(errno, "File", target);
  }
  if (::unlink(journal.c_str()) != 0) FailFor(errno, "File", journal);
  if (steps.SyncFolder(journal.parent_path()) != 0) FailFor(errno, "File", journal);
  return true;
}

}  // namespace kwz
