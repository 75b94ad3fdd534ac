#pragma once
// Whole-file replacement: a new file is written to a temporary ".NAME.XXXXXX"
// beside the old one, flushed, renamed over it and the folder flushed, so
// that the old file or the new one is there whole, never a part. The file
// table's replacing outputs are made of the same pieces.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>
#include <string_view>

#include "platform/base/file_descriptor.h"
#include "platform/files/replacement_steps.h"

namespace kwz {

// Replaces the file at `path` (any name) with `bytes` the way the file table
// replaces its files: through a temporary file in the same folder, renamed
// over the old one once wholly on disk, keeping its permissions and the
// target of a symbolic link, and removing what a killed replacement left.
// The steps (ReplacementSteps) are the real ones unless a test gives others.
void ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes,
                      ReplacementSteps& steps = SystemReplacementSteps());
// ReplaceWholeFile, the new file left open: its descriptor (read and write)
// is returned, still holding the lock the file was written under, so that a
// lock on the file goes on without a gap (the caller closes it).
FileDescriptor ReplaceWholeFileHeldOpen(const std::filesystem::path& path, std::string_view bytes,
                                        ReplacementSteps& steps = SystemReplacementSteps());
// ReplaceWholeFile for a file that belongs to another one (a bank's undo
// file and backups): the new file takes the permissions of `ownerFile` and
// its owner and group where this program may give them, whatever the old
// file had; and a symbolic link in its place is replaced itself, never
// written through.
void ReplaceWholeFileOf(const std::filesystem::path& path, std::string_view bytes,
                        const std::filesystem::path& ownerFile, ReplacementSteps& steps = SystemReplacementSteps());

// The pieces, for the file table's replacing outputs.

// Writes every byte, however few each write takes: 0, or the errno of the
// write that failed.
int WriteAll(ReplacementSteps& steps, int fd, std::string_view bytes);
// A symbolic link is replaced through: the file it points at (over any
// chain of links) gets the new contents, and the link stays.
std::filesystem::path FollowLinks(const std::filesystem::path& named, int fileNumber);
// A file about to be replaced that is a folder, or that may not be written
// (the rename of the replacement would not ask), is refused before anything
// is written.
void RefuseUnwritable(const std::filesystem::path& target, int fileNumber);
// Temporaries of an earlier replacement of the same file that never ended
// (the program was killed): a lock nobody holds any more tells them from
// one another program is writing now, which is left alone.
void RemoveLeftoverTemporaries(const std::filesystem::path& target);
// The same for every file of `folder` whose extension is one of
// `extensions` (upper case, "TXT"): temporaries ".NAME.EXT.XXXXXX" whose
// NAME.EXT is a DOS name, plain files of this program's user that no
// writer holds. Nothing else is touched.
void RemoveLeftoverTemporariesIn(const std::filesystem::path& folder, const std::vector<std::string>& extensions);
// Creates the temporary file for a replacement of `target` in its folder,
// locked and with the permissions `target` has (or a new file's), or with
// those of `like` (without set-id bits) when given; returns its descriptor
// and sets `tempPath`.
FileDescriptor CreateTemporary(const std::filesystem::path& target, std::filesystem::path& tempPath,
                               const struct stat* like = nullptr);
// Puts a wholly written temporary file in the place of its target: only
// once it is on disk, and it stays open (and locked) until it has its final
// name. 0, or the errno of what failed (the temporary is gone then).
// With `keepOpen` the descriptor, now the file's own, is left open. Once
// renamed, the new file is in place whole; a failure after that (the folder
// not flushed) is still reported, since the rename may not last.
int CommitReplacement(ReplacementSteps& steps, FileDescriptor& fd, const std::filesystem::path& tempPath,
                      const std::filesystem::path& finalPath, bool keepOpen = false);

}  // namespace kwz
