#pragma once
// One tool's arguments, once the command line is read.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "interchange/exchange_text.h"

namespace kwz {

enum class ExchangeFormat { Csv, Gift, Xml, Aiken };

struct ToolRequest {
  std::string command;
  std::string bank;  // CP437, checked to be a bank name
  std::string file;  // the file to import (UTF-8 as typed)
  std::string output;  // export: the file to write; empty for standard output
  ExchangeFormat format = ExchangeFormat::Csv;
  std::string encoding;  // import: the file's encoding as iconv names it; empty for UTF-8 (or UTF-16 with its mark)
  bool partial = false;  // import: the questions that fit come in, those that do not are listed
};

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

// A bank name as the program takes it: 1 to 8 characters, no extension, no
// folder (UTF-8 as typed, CP437 returned); a UsageError otherwise.
std::string BankName(const std::string& typed);
// True when arguments[i] is `option`, given as "--name VALUE" (i then moves
// on to the value) or as "--name=VALUE": its value goes into `into`. An
// option given twice or without its value is a UsageError.
bool TakeOption(const std::vector<std::string>& arguments, std::size_t& i, const std::string& option,
                std::optional<std::string>& into);
// Problems found in a file to import, one line each as file:line:column: what
// (`kind` is put in front: "warning: ", "note: " or nothing for a refusal),
// and how many more were found than listed.
void ReportProblems(std::ostream& err, const std::string& file, const char* kind, const std::vector<Refusal>& listed,
                    long notListed);

int RunExport(const ToolRequest& request, ToolStreams& io);
int RunImport(const ToolRequest& request, ToolStreams& io);
int RunCheck(const ToolRequest& request, ToolStreams& io);
// The print command reads its own arguments (the program's, after its name).
int RunPrint(const std::vector<std::string>& arguments, ToolStreams& io);

}  // namespace kwz
