// kwizomatic import BANK FILE [--format csv|gift|xml|aiken] [--partial] [--encoding NAME] [--code-page N]
#include <ostream>
#include <vector>

#include "bank/bank_store.h"
#include "interchange/aiken_questions.h"
#include "interchange/bank_check.h"
#include "interchange/csv_questions.h"
#include "interchange/gift_reader.h"
#include "interchange/import_bounds.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"
#include "platform/base/module_loader.h"
#include "platform/files/exchange_file.h"
#include "platform/files/file_table.h"
#include "tools/command_line.h"
#include "tools/tool_request.h"

namespace kwz {
namespace {

// The questions of the file, as the bytes of the bank's code page.
ImportedQuestions ReadQuestions(ExchangeFormat format, const std::string& text, CodePage page) {
  switch (format) {
    case ExchangeFormat::Csv:
      return ReadCsvQuestions(text, page);
    case ExchangeFormat::Gift:
      return ReadGiftQuestions(text, page);
    case ExchangeFormat::Xml:
      return KWIZ_MODULE_CALL("markup", ReadMoodleXmlQuestions)(text, page);
    case ExchangeFormat::Aiken:
      return ReadAikenQuestions(text, page);
  }
  return {};
}

}  // namespace

namespace {

int ImportInto(const ToolRequest& request, ToolStreams& io) {
  FileTable files(io.folder);
  // The bank first, for the code page its questions go into: its own, or
  // the one asked for a new bank (or a bank of blank records alone).
  NamedBank bank(files, request.bank, BankAccess::Write);
  const CodePage page = request.codePage.value_or(bank.Page());
  if (page != bank.Page() && bank.HoldsText()) bank.FailPageChange(page);
  // The whole file is read and checked before anything is written.
  const std::string text = DecodedText(ReadExchangeFile(io.folder, request.file, kMaxImportBytes), request.encoding);
  ImportedQuestions read = ReadQuestions(request.format, text, page);
  ReportProblems(io.err, request.file, "note: ", read.notes.Listed(), read.notes.NotListed());
  ReportProblems(io.err, request.file, "warning: ", read.warnings.Listed(), read.warnings.NotListed());
  const long fitting = read.fitting;
  const std::string name = Cp437ToUtf8(request.bank);
  if (read.leftOut > 0) {
    // With --partial and nothing that fits there is no count to offer.
    if (request.partial && fitting == 0)
      throw ImportRefused(read.refusals.Listed(), read.refusals.NotListed(), -1, read.leftOut);
    if (!request.partial) AllOrNothing(std::move(read));
    ReportProblems(io.err, request.file, "", read.refusals.Listed(), read.refusals.NotListed());
  }
  const long first = bank.ActiveRecords() + 1;
  const bool made = !bank.Existed();
  // Past the records kept no bank has room: the count says by how many.
  if (fitting > static_cast<long>(read.records.size())) bank.FailTooMany(bank.ActiveRecords() + fitting);
  const bool pageChanged = page != bank.Page();
  std::vector<QuestionRecord> after = bank.ActiveQuestions();
  after.insert(after.end(), read.records.begin(), read.records.end());
  bank.Append(read.records, page);
  const std::string inPage =
      pageChanged || (made && page != CodePage::Cp437) ? " in code page " + std::to_string(CodePageNumber(page)) : "";
  const std::string leftOut = read.leftOut == 0 ? ""
                              : "; " + std::to_string(read.leftOut) +
                                    (read.leftOut == 1 ? " question was left out" : " questions were left out");
  // What check would say of the questions just brought in (a one-character
  // fill-in made from a numeric answer, say), said before they are printed.
  const std::vector<CheckFinding> findings = CheckBank(after);
  for (const CheckFinding& finding : findings)
    if (finding.record >= first)
      io.err << "kwizomatic: warning: " << name << " record " << finding.record << ": " << finding.what << "\n";
  if (read.records.empty()) {
    io.out << "No questions in " << request.file << (made ? "; the bank " + name + " is made empty" + inPage : "")
           << "\n";
  } else {
    io.out << "Imported " << fitting << (fitting == 1 ? " question" : " questions") << " into "
           << (made ? "the new bank " : "") << name << inPage << " as records " << first << " to " << bank.ActiveRecords()
           << leftOut << "\n";
  }
  return kExitSuccess;
}

}  // namespace

int RunImport(const ToolArguments& arguments, ToolStreams& io) {
  const ToolRequest request = ReadToolRequest(arguments);
  PutBanksRightIn(io.folder, io.err);
  try {
    return ImportInto(request, io);
  } catch (const ImportRefused& refused) {
    ReportProblems(io.err, request.file, "", refused.refusals, refused.notListed);
    io.err << "kwizomatic: nothing was imported into " << request.bank << "\n";
    if (refused.fitting >= 0) {
      const long all = refused.fitting + refused.leftOut;
      io.err << "kwizomatic: with --partial, " << refused.fitting << " of the " << all
             << (all == 1 ? " question" : " questions") << " would be imported\n";
    }
    return kExitBadInput;
  }
}

}  // namespace kwz
