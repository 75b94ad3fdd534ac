#pragma once
// The table of the tools' commands, and what reads it: the option parser,
// the usage text and the words of the bash completion.
#include <string>
#include <string_view>
#include <vector>

#include "tools/tool_command.h"

namespace kwz {

// Every command, in the order the usage shows them.
const std::vector<ToolCommand>& ToolCommands();
// The entry of the command named `name`, or null.
const ToolCommand* FindToolCommand(std::string_view name);

// Reads `arguments` (the command first) as `command` takes them: an option
// as "--name VALUE" or "--name=VALUE", an option without a value as itself,
// anything else not starting with "-" an operand. A UsageError for an
// option it does not take, one given twice or without its value, other
// operands than it names, or a required option missing.
ToolArguments ReadToolArguments(const ToolCommand& command, const std::vector<std::string>& arguments);

// The tools' part of the program's usage text: each command's synopsis,
// made from its entry, and its description.
std::string ToolUsageText();
// The synopsis of one command: "  kwizomatic NAME", its operands, then its
// options ("[...]" around those it may go without), wrapped before column 81
// with the lines after the first under its first operand.
std::string ToolSynopsis(const ToolCommand& command);

// The commands, operands and options as the bash completion reads them
// (completion/kwizomatic.bash), one a line:
//   COMMAND command
//   COMMAND operand NAME KIND [repeats]
//   COMMAND option NAME KIND [WORD...]
// KIND is flag (an option without a value), text, words, files, folders,
// banks or exchange-files; "repeats" marks a last operand given any number of times.
std::string CompletionTable();

}  // namespace kwz
