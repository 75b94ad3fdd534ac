/*
 * Turns the operands and options collected by ReadToolArguments into a checked ToolRequest,
 * throwing UsageError for a bank name, encoding, code page or format it cannot take. The functions
 * around it settle what the commands share: the form of a bank name, the repair of a folder's
 * banks, and the layout of problem lines on the error stream.
 */
#include "tools/tool_request.h"

#include <optional>
#include <ostream>

#include "bank/bank_undo.h"
#include "booklet/booklet_record.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"
#include "platform/base/failure_words.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_table.h"

namespace kwz {
namespace {

constexpr std::size_t kMaxBankName = 8;

ExchangeFormat FormatNamed(const std::string& name) {
  const std::string upper = UpperAscii(name);
  if (upper == "CSV") return ExchangeFormat::Csv;
  if (upper == "GIFT") return ExchangeFormat::Gift;
  if (upper == "XML") return ExchangeFormat::Xml;
  if (upper == "AIKEN") return ExchangeFormat::Aiken;
  throw UsageError("unknown format \"" + name + "\" (csv, gift, xml or aiken)");
}

// Aiken has no extension of its own here: .txt counts as GIFT, so an Aiken file has to be named
// with --format aiken.
std::optional<ExchangeFormat> FormatOfExtension(const std::string& file) {
  const std::string extension = UpperAscii(std::filesystem::path(file).extension().string());
  if (extension == ".CSV") return ExchangeFormat::Csv;
  if (extension == ".GIFT" || extension == ".TXT") return ExchangeFormat::Gift;
  if (extension == ".XML") return ExchangeFormat::Xml;
  return std::nullopt;
}

}  // namespace

// The length is counted in CP437 bytes, not in the UTF-8 typed: "ESPAÑOLA" is 9 bytes as typed but
// 8 once converted, and so fits.
std::string BankName(const std::string& typed) {
  const Cp437Text name = ConvertToCp437(typed);
  if (!name.ok() || name.bytes.size() > kMaxBankName || name.bytes.find('.') != std::string::npos ||
      !IsDosName(name.bytes))
    throw UsageError("\"" + typed + "\" is not a bank name: 1 to 8 letters or digits, no extension, no folder");
  return name.bytes;
}

// Relies on ReadToolArguments having run first: `all` must hold the command, and operands[0]
// exists because the entries of export, import and check each require a bank.
ToolRequest ReadToolRequest(const ToolArguments& arguments) {
  ToolRequest request;
  request.command = arguments.all.front();
  request.bank = BankName(arguments.operands[0]);
  if (arguments.operands.size() > 1) request.file = arguments.operands[1];
  if (auto output = arguments.Value("--output")) request.output = *output;
  request.partial = arguments.Has("--partial");
  if (auto encoding = arguments.Value("--encoding")) {
    if (!EncodingKnown(*encoding)) throw UsageError("unknown encoding \"" + *encoding + "\" (iconv -l lists them)");
    request.encoding = *encoding;
  }
  if (auto page = arguments.Value("--code-page")) {
    long number = 0;
    bool digits = !page->empty() && page->size() <= 5;
    for (char c : *page) {
      digits = digits && c >= '0' && c <= '9';
      number = number * 10 + (c - '0');
    }
    // The number counts only if every character was a digit: "850" builds up 8, 85, 850 and is
    // looked up, while "85a" gives no page and ends in the same UsageError as an unknown number.
    request.codePage = digits ? CodePageNumbered(number) : std::nullopt;
    if (!request.codePage)
      throw UsageError("unknown code page \"" + *page + "\" (a bank holds " + BankCodePageNumbers() + ")");
  }
  // A file to read must tell its format; a file to write may leave it to the default.
  const bool importing = arguments.operands.size() > 1;
  const std::string& named = importing ? request.file : request.output;
  // A given --format wins over the extension, so GEO.csv with --format gift is read as GIFT. An
  // export with neither keeps the Csv that ToolRequest starts with.
  if (auto format = arguments.Value("--format")) {
    request.format = FormatNamed(*format);
  } else if (auto fromName = FormatOfExtension(named)) {
    request.format = *fromName;
  } else if (importing) {
    throw UsageError("cannot tell the format of " + request.file +
                     " from its name: give --format csv, --format gift, --format xml or --format aiken");
  }
  return request;
}

void PutBanksRightIn(const std::filesystem::path& folder, std::ostream& err) {
  FileTable files(folder);
  // Before the temporaries a kill left are cleared away: a booklet's journal
  // names the new files that are still to take their places.
  for (const std::string& line : FinishInterruptedBooklets(files)) err << "kwizomatic: " << ShownName(line) << "\n";
  for (const std::string& line : PutBanksRight(files)) err << "kwizomatic: " << ShownName(line) << "\n";
}

void ReportProblems(std::ostream& err, const std::string& file, const char* kind, const std::vector<Refusal>& listed,
                    long notListed) {
  const std::string shown = ShownName(file);
  for (const Refusal& r : listed)
    err << "kwizomatic: " << kind << shown << ":" << r.place.line << ":" << r.place.column << ": "
        << ShownName(r.reason) << "\n";
  if (notListed > 0) err << "kwizomatic: " << kind << shown << ": and " << notListed << " more\n";
}

}  // namespace kwz
