#pragma once
// The program's modules: shared objects installed beside it (in
// <prefix>/lib/kwizomatic/modules/, or the same folder of the build, both found
// from /proc/self/exe) that hold the code of the large libraries (cairo,
// Pango, libzip, libqrencode for the papers; libxml2 for HTML and XML). A
// module is loaded the first time one of its functions is called, so the
// menu, the editor and the tools that need neither start without mapping
// those libraries. The modules are made from src/modules/<name>_module.cpp.
//
// A function of a module is declared in a header as any other; the module's
// file exports it with KWIZ_MODULE_EXPORT(Function), and the program calls it
// as KWIZ_MODULE_CALL("name", Function)(arguments...).
#include <string>

namespace kwz {

// The address of `symbol` in the module kwizomatic-<module>.so, which is
// loaded on first use and kept; failure 57 (with the reason) when the module
// or the symbol is missing.
const void* ModuleSymbol(const std::string& module, const std::string& symbol);

// The file the module would be loaded from (for the messages and the tests).
std::string ModulePath(const std::string& module);

}  // namespace kwz

// Exports `function` (of namespace kwz) from a module under a C name, as a
// constant pointer of the function's own type.
#define KWIZ_MODULE_EXPORT(function)                                            \
  extern "C" __attribute__((visibility("default"))) const decltype(&function) \
      kwz_export_##function = &function

// The module's `function`, of the same type as the header declares it.
#define KWIZ_MODULE_CALL(module, function) \
  (*static_cast<const decltype(&function)*>(::kwz::ModuleSymbol(module, "kwz_export_" #function)))
