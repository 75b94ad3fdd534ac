/*
 * Replaces the running process with a helper program, looked for beside this program first and
 * then on PATH.
 */
#include "platform/base/helper_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/base/failure.h"

namespace kwz {

void RunHelperInstead(const std::string& name, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {name};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into `words`, which must stay alive and unchanged until the exec calls.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // A successful execv does not return, so reaching the PATH search means this try failed or was
  // skipped.
  if (!error) {
    const std::filesystem::path beside = self.parent_path() / name;
    ::execv(beside.c_str(), argv.data());
  }
  ::execvp(name.c_str(), argv.data());
  Fail(FAIL_FILE_NOT_FOUND, name + " cannot be run (" + std::strerror(errno) + "): it is installed beside kwizomatic");
}

}  // namespace kwz
