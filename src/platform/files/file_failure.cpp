/*
 * Turns an errno value into a failure number and picks the reason text, with wordings of their own
 * for a folder in the file's place and a link loop.
 */
#include "platform/files/file_failure.h"

#include <cerrno>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"

namespace kwz {
namespace fs = std::filesystem;

[[noreturn]] void FailOn(int errnoValue, int fileNumber, const fs::path& path) {
  const int failure = FailureForErrno(errnoValue);
  if (errnoValue == EISDIR) Fail(failure, FolderInPlaceReason(FileKind(fileNumber), path.string()));
  if (errnoValue == ELOOP) Fail(failure, LinkLoopReason(FileKind(fileNumber), path.string()));
  // Every other errno is worded from its failure number.
  Fail(failure, FileFailureReason(failure, FileKind(fileNumber), path.string()));
}

}  // namespace kwz
