#pragma once
// One command of the command-line tools, as the table of commands
// (tools/tool_commands.cpp) holds it: its name, its operands and options,
// the words of its usage, and the function that runs it. The option
// parser, the usage text and the bash completion all read these entries,
// so a new command or option is one entry or one line of the table.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kwz {

// What the tools need of the world: the folder and the two output streams.
struct ToolStreams {
  const std::filesystem::path& folder;
  std::ostream& out;
  std::ostream& err;
};

// A command line the tools cannot take: exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the bash completion offers for an operand or an option's value.
enum class Completion {
  Nothing,        // free text (a heading, a number, a name still to be made)
  Words,          // one of the option's words
  Files,          // any file of the current folder
  Folders,        // a folder
  Banks,          // a bank of the current folder
  ExchangeFiles,  // a file whose name tells its format, any file once --format is given
};

struct ToolOption {
  std::string_view name;   // "--format"
  std::string_view value;  // its value in the synopsis ("csv|gift", "FILE"); empty for an option without one
  bool required = false;   // shown without brackets; a command line without it is refused
  Completion completion = Completion::Nothing;
  std::string_view words = {};  // the values offered, separated by blanks (Completion::Words)
  bool repeats = false;         // may be given more than once, each value kept (ToolArguments::List)
};

struct ToolOperand {
  std::string_view name;  // in the synopsis: "BANK"
  Completion completion = Completion::Nothing;
  bool repeats = false;  // the last operand only: given any number of times, or none
};

// A command line as the parser read it for one command: every option once.
struct ToolArguments {
  std::vector<std::string> all;       // the program's arguments after its name, the command first
  std::vector<std::string> operands;  // as typed
  std::map<std::string, std::string, std::less<>> values;  // the options given with a value
  std::set<std::string, std::less<>> flags;                // the options without a value given
  std::map<std::string, std::vector<std::string>, std::less<>> lists;  // the values of repeated options

  std::optional<std::string> Value(std::string_view option) const;
  std::vector<std::string> List(std::string_view option) const;
  bool Has(std::string_view flag) const { return flags.count(flag) != 0; }
};

struct ToolCommand {
  std::string_view name;
  std::vector<ToolOperand> operands;
  std::vector<ToolOption> options;
  // The usage error of a command line with other operands, after the name:
  // "needs one bank name".
  std::string_view operandsWanted;
  // The usage text under the synopsis, each line indented by six.
  std::string_view description;
  int (*run)(const ToolArguments& arguments, ToolStreams& io);
};

}  // namespace kwz
