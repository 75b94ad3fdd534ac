// The one option parser of the tools: every command's line is read here,
// as its entry in the table of commands names its operands and options.
#include <string>
#include <vector>

#include "tools/tool_command.h"
#include "tools/tool_commands.h"

namespace kwz {
namespace {

// True when arguments[i] is `option`, given as "--name VALUE" (i then moves
// on to the value) or as "--name=VALUE": its value goes into `values`. An
// option given twice or without its value is a UsageError.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& i, const ToolOption& option,
               ToolArguments& into) {
  const std::string& a = arguments[i];
  const std::string_view name = option.name;
  if (a.rfind(name, 0) != 0 || (a.size() > name.size() && a[name.size()] != '=')) return false;
  const std::string key(name);
  if (into.values.count(name) != 0 && !option.repeats) throw UsageError(key + " is given twice");
  if (a.size() > name.size()) {
    into.values[key] = a.substr(name.size() + 1);
  } else if (i + 1 < arguments.size()) {
    into.values[key] = arguments[++i];
  } else {
    throw UsageError(key + " needs a value");
  }
  if (option.repeats) into.lists[key].push_back(into.values[key]);
  return true;
}

bool TakeFlag(const std::string& argument, std::string_view option, ToolArguments& into) {
  if (argument != option) return false;
  if (!into.flags.insert(argument).second) throw UsageError(argument + " is given twice");
  return true;
}

}  // namespace

std::optional<std::string> ToolArguments::Value(std::string_view option) const {
  const auto it = values.find(option);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> ToolArguments::List(std::string_view option) const {
  const auto it = lists.find(option);
  return it == lists.end() ? std::vector<std::string>() : it->second;
}

ToolArguments ReadToolArguments(const ToolCommand& command, const std::vector<std::string>& arguments) {
  ToolArguments read;
  read.all = arguments;
  const std::string name(command.name);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    bool taken = false;
    for (const ToolOption& option : command.options) {
      taken = option.value.empty() ? TakeFlag(a, option.name, read) : TakeValue(arguments, i, option, read);
      if (taken) break;
    }
    if (taken) continue;
    if (a.size() > 1 && a[0] == '-') throw UsageError("unknown option " + a + " for " + name);
    read.operands.push_back(a);
  }
  const bool more = !command.operands.empty() && command.operands.back().repeats;
  const std::size_t fixed = command.operands.size() - (more ? 1 : 0);
  if (read.operands.size() < fixed || (!more && read.operands.size() != fixed))
    throw UsageError(name + " " + std::string(command.operandsWanted));
  for (const ToolOption& option : command.options)
    if (option.required && read.values.count(option.name) == 0)
      throw UsageError(name + " needs " + std::string(option.name));
  return read;
}

}  // namespace kwz
