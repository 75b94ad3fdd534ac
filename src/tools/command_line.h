#pragma once
// The command-line tools beside the full-screen program: export, import and
// check of a bank in the current folder, and print of a test's booklets.
// They need no terminal.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tool_command.h"

namespace kwz {

constexpr int kExitSuccess = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitBadUsage = 2;

// True when the first argument names one of the tools.
bool IsToolCommand(std::string_view word);

// The tools' part of the program's usage text.
const char* ToolUsage();

// The option, left out of the usage, with which the bash completion asks
// the program for the tools' commands and options (ToolCompletionTable).
constexpr std::string_view kCompletionTableOption = "--completion-table";
const char* ToolCompletionTable();

// Runs the tool that `arguments` (the program's arguments after its name)
// name, on the bank files of `folder`; what it finds goes to `out`, errors
// to `err`. Returns the exit status.
int RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::ostream& out,
            std::ostream& err);

// RunTool with `run` in place of the command's own run function: a helper
// program (kwizomatic-grade) runs its command through the same table, parser
// and failure handling as kwizomatic.
using ToolRunFunction = int (*)(const ToolArguments& arguments, ToolStreams& io);
int RunToolAs(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::ostream& out,
              std::ostream& err, ToolRunFunction run);

// RunTool for main, in the current directory, on standard output and error.
int RunToolCommand(int argc, char** argv);

}  // namespace kwz
