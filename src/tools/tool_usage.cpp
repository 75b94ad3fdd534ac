// The tools' part of the usage text, made from the table of commands: each
// command's synopsis from its operands and options, then its description.
#include <string>

#include "tools/tool_command.h"
#include "tools/tool_commands.h"

namespace kwz {
namespace {

constexpr std::string_view kToolsHeading =
    "\n"
    "Command-line tools (no terminal needed; they too work in the current directory):\n";

constexpr std::string_view kToolsFooter =
    "\n"
    "  CSV columns: number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer\n"
    "      separated by commas, semicolons or tabs; spreadsheets' names are read\n"
    "      too: Question, Option A (or 1) to E, Correct Answer\n"
    "  Exit status: 0 done, 1 bad input (or check found something), 2 bad usage.\n";

// A synopsis line goes on under the command's first operand once the next
// word would take it past this column.
constexpr std::size_t kSynopsisWidth = 81;

std::string OptionInSynopsis(const ToolOption& option) {
  std::string word(option.name);
  if (!option.value.empty()) word += " " + std::string(option.value);
  word = option.required ? word : "[" + word + "]";
  return option.repeats ? word + "..." : word;
}

}  // namespace

std::string ToolSynopsis(const ToolCommand& command) {
  const std::string start = "  kwizomatic " + std::string(command.name);
  const std::string indent(start.size() + 1, ' ');
  std::string text;
  std::string line = start;
  auto add = [&](const std::string& word) {
    if (line.size() + 1 + word.size() > kSynopsisWidth && line != start) {
      text += line + "\n";
      line = indent + word;
    } else {
      line += " " + word;
    }
  };
  for (const ToolOperand& operand : command.operands)
    add(operand.repeats ? "[" + std::string(operand.name) + "...]" : std::string(operand.name));
  for (const ToolOption& option : command.options) add(OptionInSynopsis(option));
  return text + line + "\n";
}

std::string ToolUsageText() {
  std::string usage(kToolsHeading);
  for (const ToolCommand& command : ToolCommands()) usage += ToolSynopsis(command) + std::string(command.description);
  return usage + std::string(kToolsFooter);
}

}  // namespace kwz
