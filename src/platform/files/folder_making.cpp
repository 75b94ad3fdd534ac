/*
 * Makes one folder, whose parent must be there already, and takes a folder of that name as
 * success.
 */
#include "platform/files/folder_making.h"

#include <system_error>

#include "platform/base/failure.h"

namespace kwz {

void MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directory(folder, error);
  if (error) Fail(FailureForErrno(error.value()), "The folder " + folder.string() + " cannot be made: " + error.message());
  // A library may report no error when a file already holds the name.
  if (!std::filesystem::is_directory(folder, error))
    Fail(FAIL_ACCESS_DENIED, "The folder " + folder.string() + " cannot be made: a file of that name is there");
}

}  // namespace kwz
