// kwizomatic import BANK FILE [--format csv|gift]
#include <ostream>

#include "bank/bank_store.h"
#include "interchange/csv_questions.h"
#include "interchange/gift_questions.h"
#include "platform/base/cp437.h"
#include "platform/files/exchange_file.h"
#include "platform/files/files.h"
#include "tools/command_line.h"
#include "tools/tool_request.h"

namespace kwz {

int RunImport(const ToolRequest& request, ToolStreams& io) {
  // The whole file is read and checked before anything is written.
  const std::string text = ReadExchangeFile(io.folder, request.file);
  const std::vector<QuestionRecord> records =
      request.format == ExchangeFormat::Csv ? QuestionsFromCsv(text) : QuestionsFromGift(text);
  FileTable files(io.folder);
  NamedBank bank(files, request.bank, BankAccess::Write);
  const long first = bank.ActiveRecords() + 1;
  const bool made = !bank.Existed();
  bank.Append(records);
  const std::string name = Cp437ToUtf8(request.bank);
  if (records.empty()) {
    io.out << "No questions in " << request.file << (made ? "; the bank " + name + " is made empty" : "") << "\n";
  } else {
    io.out << "Imported " << records.size() << (records.size() == 1 ? " question" : " questions") << " into "
           << (made ? "the new bank " : "") << name << " as records " << first << " to " << bank.ActiveRecords()
           << "\n";
  }
  return kExitSuccess;
}

}  // namespace kwz
