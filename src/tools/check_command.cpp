// kwizomatic check BANK
#include <ostream>

#include "interchange/bank_check.h"
#include "bank/bank_store.h"
#include "platform/base/cp437.h"
#include "platform/files/file_table.h"
#include "tools/command_line.h"
#include "tools/tool_request.h"

namespace kwz {

// Findings go to standard output as the tool's result, not to the error stream, and one is enough
// to make the exit status kExitBadInput. A script can therefore test a bank by the status alone;
// success means the list was empty.
int RunCheck(const ToolArguments& arguments, ToolStreams& io) {
  const ToolRequest request = ReadToolRequest(arguments);
  PutBanksRightIn(io.folder, io.err);
  FileTable files(io.folder);
  NamedBank bank(files, request.bank, BankAccess::Read);
  const std::vector<CheckFinding> findings = CheckBank(bank.ActiveQuestions());
  const std::string name = Cp437ToUtf8(request.bank);
  for (const CheckFinding& f : findings) io.out << name << " record " << f.record << ": " << f.what << "\n";
  return findings.empty() ? kExitSuccess : kExitBadInput;
}

}  // namespace kwz
