// The words of the bash completion, from the table of commands: the
// completion script asks the program for them, so that it offers exactly
// the commands and options the program takes.
#include <string>

#include "tools/tool_command.h"
#include "tools/tool_commands.h"

namespace kwz {
namespace {

std::string_view KindWord(Completion completion) {
  switch (completion) {
    case Completion::Nothing:
      return "text";
    case Completion::Words:
      return "words";
    case Completion::Files:
      return "files";
    case Completion::Folders:
      return "folders";
    case Completion::Banks:
      return "banks";
    case Completion::ExchangeFiles:
      return "exchange-files";
  }
  return "text";
}

}  // namespace

std::string CompletionTable() {
  std::string table;
  for (const ToolCommand& command : ToolCommands()) {
    const std::string name(command.name);
    table += name + " command\n";
    for (const ToolOperand& operand : command.operands)
      table += name + " operand " + std::string(operand.name) + " " + std::string(KindWord(operand.completion)) +
               (operand.repeats ? " repeats" : "") + "\n";
    for (const ToolOption& option : command.options) {
      table += name + " option " + std::string(option.name) + " ";
      table += option.value.empty() ? std::string("flag") : std::string(KindWord(option.completion));
      if (option.completion == Completion::Words) table += " " + std::string(option.words);
      table += "\n";
    }
  }
  return table;
}

}  // namespace kwz
