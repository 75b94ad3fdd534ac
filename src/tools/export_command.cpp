// kwizomatic export BANK [--format csv|gift|xml|aiken] [--output FILE]
#include <ostream>

#include "bank/bank_store.h"
#include "interchange/aiken_questions.h"
#include "interchange/csv_questions.h"
#include "interchange/gift_writer.h"
#include "interchange/moodle_xml_writer.h"
#include "platform/base/cp437.h"
#include "platform/files/exchange_file.h"
#include "platform/files/file_table.h"
#include "tools/command_line.h"
#include "tools/tool_request.h"

namespace kwz {

// The whole text is built in memory before any of it is delivered, so a conversion that throws
// leaves neither partial output nor a file. Losses are reported on the error stream, which keeps
// exported text on standard output free of messages, and they do not change the exit status.
int RunExport(const ToolArguments& arguments, ToolStreams& io) {
  const ToolRequest request = ReadToolRequest(arguments);
  PutBanksRightIn(io.folder, io.err);
  FileTable files(io.folder);
  NamedBank bank(files, request.bank, BankAccess::Read);
  const std::vector<QuestionRecord> records = bank.ActiveQuestions();
  std::string text;
  const std::string bankName = Cp437ToUtf8(request.bank);
  if (request.format == ExchangeFormat::Csv) {
    text = QuestionsToCsv(records, bank.Page());
  } else if (request.format == ExchangeFormat::Xml) {
    text = QuestionsToMoodleXml(records, bank.Page());
  } else if (request.format == ExchangeFormat::Aiken) {
    // Aiken can lose a whole question as well as a detail, so leftOut picks the word: "left out: "
    // for a missing question, "warning: " for the rest.
    AikenText aiken = QuestionsToAiken(records, bank.Page());
    for (const AikenLoss& loss : aiken.losses)
      io.err << "kwizomatic: " << (loss.leftOut ? "left out: " : "warning: ") << bankName << " record " << loss.record
             << ": " << loss.reason << "\n";
    text = std::move(aiken.text);
  } else {
    GiftText gift = QuestionsToGift(records, bank.Page());
    for (const GiftLoss& loss : gift.losses)
      io.err << "kwizomatic: warning: " << Cp437ToUtf8(request.bank) << " record " << loss.record << ": "
             << loss.reason << " in GIFT\n";
    text = std::move(gift.text);
  }
  // Without --output the text goes to standard output, flushed here so that it is passed on before
  // the tool returns.
  if (request.output.empty()) {
    io.out << text << std::flush;
  } else {
    WriteExchangeFile(io.folder, request.output, text);
  }
  return kExitSuccess;
}

}  // namespace kwz
