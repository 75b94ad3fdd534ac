/*
 * Takes a command line from its words to an exit status. The first word selects an entry in the
 * table of commands, that entry parses the arguments, and its run function, or one supplied by the
 * caller, does the work. RunToolCommand and RunTool both end in RunToolAs, which turns exceptions
 * into messages and statuses.
 */
#include "tools/command_line.h"

#include <iostream>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "tools/tool_command.h"
#include "tools/tool_commands.h"

namespace kwz {
namespace {

constexpr const char* kHelpHint = "Try 'kwizomatic --help'.";

// Looks at every word before any parsing, so a command line with other mistakes still gets the
// usage text.
bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments)
    if (a == "--help" || a == "-h") return true;
  return false;
}

}  // namespace

bool IsToolCommand(std::string_view word) { return FindToolCommand(word) != nullptr; }

const char* ToolUsage() {
  // Static, because the returned pointer points into this string and must stay valid after the
  // call.
  static const std::string usage = ToolUsageText();
  return usage.c_str();
}

const char* ToolCompletionTable() {
  static const std::string table = CompletionTable();
  return table.c_str();
}

// The one place where a tool's failures end: the message on standard error
// (a typed value in it shown with its control characters escaped, so that
// it never drives the terminal) and the exit status.
int RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::ostream& out,
            std::ostream& err) {
  return RunToolAs(arguments, folder, out, err, nullptr);
}

int RunToolAs(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::ostream& out,
              std::ostream& err, ToolRunFunction run) {
  const ToolCommand* command = arguments.empty() ? nullptr : FindToolCommand(arguments.front());
  if (command == nullptr) {
    err << "kwizomatic: no such tool\n" << kHelpHint << "\n";
    return kExitBadUsage;
  }
  if (AsksForHelp(arguments)) {
    out << "Usage:" << ToolUsage();
    return kExitSuccess;
  }
  try {
    ToolStreams io{folder, out, err};
    return (run != nullptr ? run : command->run)(ReadToolArguments(*command, arguments), io);
  } catch (const UsageError& e) {
    err << "kwizomatic: " << ShownName(e.what()) << "\n" << kHelpHint << "\n";
    return kExitBadUsage;
  } catch (const Failure& failure) {
    err << "kwizomatic: " << ShownName(failure.reason.empty() ? failure.what() : failure.reason) << "\n";
    return kExitBadInput;
  } catch (const std::exception& e) {
    err << "kwizomatic: " << ShownName(e.what()) << "\n";
    return kExitBadInput;
  }
}

int RunToolCommand(int argc, char** argv) {
  // With no arguments the vector is empty, which RunToolAs answers as an unknown tool.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunTool(arguments, std::filesystem::current_path(), std::cout, std::cerr);
}

}  // namespace kwz
