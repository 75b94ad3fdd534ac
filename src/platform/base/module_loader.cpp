/*
 * Finds, loads and keeps the program's shared modules and looks up symbols in them. ModuleSymbol
 * gets the handle from Loaded, which asks ModulePath for the file on the first use of a module and
 * answers from its static map afterwards. No handle is closed here, so the addresses given out
 * stay usable.
 */
#include "platform/base/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <system_error>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;

// Where the modules are, from the folder of the program: installed
// (<prefix>/bin/kwizomatic, <prefix>/lib/kwizomatic/modules/), then in the build folder
// (the program, the tests and the benchmarks beside lib/kwizomatic/modules/).
constexpr const char* kModuleFolders[] = {"../lib/kwizomatic/modules", "lib/kwizomatic/modules"};

std::string FileName(const std::string& module) { return "kwizomatic-" + module + ".so"; }

fs::path ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

void* Loaded(const std::string& module) {
  static std::map<std::string, void*> loaded;
  if (const auto found = loaded.find(module); found != loaded.end()) return found->second;
  const std::string path = ModulePath(module);
  // RTLD_NOW makes an unresolved function fail here, with a reason, and not in the middle of a
  // later call.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    Fail(FAIL_DEVICE_IO, ModuleNotLoadedReason(path, why ? why : "not found"));
  }
  // Only a load that worked is remembered; after a failure the next call tries again.
  loaded.emplace(module, handle);
  return handle;
}

}  // namespace

std::string ModulePath(const std::string& module) {
  const fs::path folder = ProgramFolder();
  for (const char* relative : kModuleFolders) {
    // From /usr/bin the first candidate becomes /usr/lib/kwizomatic/modules/ plus the file name,
    // with the ".." folded away.
    const fs::path candidate = (folder / relative / FileName(module)).lexically_normal();
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate.string();
  }
  // With no file found, the installed place is still returned, so the failure has a path to name.
  return (folder / kModuleFolders[0] / FileName(module)).lexically_normal().string();
}

const void* ModuleSymbol(const std::string& module, const std::string& symbol) {
  void* handle = Loaded(module);
  ::dlerror();
  const void* address = ::dlsym(handle, symbol.c_str());
  if (address == nullptr) Fail(FAIL_DEVICE_IO, ModuleNotLoadedReason(ModulePath(module), symbol + " is missing"));
  return address;
}

}  // namespace kwz
