#pragma once
// What export, import and check are asked, once their command line is read,
// and what the commands share.
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "interchange/exchange_text.h"
#include "platform/base/code_page.h"
#include "tools/tool_command.h"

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
  std::optional<CodePage> codePage;  // import: the code page of a new bank
};

// The request of export, import or check: the bank name checked, the
// encoding known, the format given or told by the file's name. A
// UsageError otherwise.
ToolRequest ReadToolRequest(const ToolArguments& arguments);

// Finishes what killed work left in the banks of `folder`, before any bank
// is read; an undo file left alone is named on `err`.
void PutBanksRightIn(const std::filesystem::path& folder, std::ostream& err);

// A bank name as the program takes it: 1 to 8 characters, no extension, no
// folder (UTF-8 as typed, CP437 returned); a UsageError otherwise.
std::string BankName(const std::string& typed);
// Problems found in a file to import, one line each as file:line:column: what
// (`kind` is put in front: "warning: ", "note: " or nothing for a refusal),
// and how many more were found than listed.
void ReportProblems(std::ostream& err, const std::string& file, const char* kind, const std::vector<Refusal>& listed,
                    long notListed);

// The commands' run functions, as the table of commands names them.
int RunExport(const ToolArguments& arguments, ToolStreams& io);
int RunImport(const ToolArguments& arguments, ToolStreams& io);
int RunCheck(const ToolArguments& arguments, ToolStreams& io);
// grade runs in the helper kwizomatic-grade, which links the scan reader.
int RunGradeHelper(const ToolArguments& arguments, ToolStreams& io);
int RunPrint(const ToolArguments& arguments, ToolStreams& io);

}  // namespace kwz
