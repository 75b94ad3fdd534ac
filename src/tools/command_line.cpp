#include "tools/command_line.h"

#include <array>
#include <iostream>
#include <optional>

#include "bank/bank_undo.h"
#include "interchange/exchange_text.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_table.h"
#include "tools/tool_request.h"

namespace kwz {
namespace {

constexpr std::size_t kMaxBankName = 8;

constexpr const char* kToolUsage =
    "\n"
    "Command-line tools (no terminal needed; they too work in the current directory):\n"
    "  kwizomatic export BANK [--format csv|gift|xml|aiken] [--output FILE]\n"
    "      writes the questions of BANK as CSV (the default), GIFT, Moodle XML or\n"
    "      Aiken (its multiple-choice questions), to standard output or to FILE\n"
    "      (a FILE ending in .gift is written as GIFT, in .xml as Moodle XML)\n"
    "  kwizomatic import BANK FILE [--format csv|gift|xml|aiken] [--partial] [--encoding NAME]\n"
    "      adds the questions of FILE after those of BANK, or makes the bank when\n"
    "      there is none; the format is taken from .csv, .gift, .txt or .xml when\n"
    "      not given. Nothing is written when any question is refused, unless\n"
    "      --partial is given: then the questions that fit come in and the others\n"
    "      are listed. FILE is UTF-8 or UTF-16; --encoding names another encoding\n"
    "      (for example windows-1252).\n"
    "  kwizomatic check BANK\n"
    "      lists the records of BANK that will not print or grade as meant\n"
    "  kwizomatic print BANK --output NAME --heading TEXT --count N\n"
    "                   --points TF,MC,FI,SA --booklet LIST [--shuffle] [--no-grading]\n"
    "                   [--folder DIR] [--draw]\n"
    "      does what P does for each booklet of LIST (1,2,3 or 1-4): the test NAME.TXT\n"
    "      and its papers NAME.PDF and NAME.ODT in the word processor's folder\n"
    "      (PATH.WP's, or DIR), the answer key X<booklet>.ANS and, unless\n"
    "      --no-grading, the teacher's key and the answer sheet on the printer.\n"
    "      With several booklets the booklet number follows NAME (GEO7B1.TXT).\n"
    "      The test takes the first N questions, or with --draw N drawn at random\n"
    "      (the same for every booklet); --shuffle puts the questions of each part\n"
    "      in a random order, for each booklet on its own. For example, four\n"
    "      booklets:\n"
    "        kwizomatic print GEO --output GEO7B --heading \"Rivers of Spain\" \\\n"
    "          --count 20 --points 1,2,3,5 --booklet 1-4 --shuffle\n"
    "\n"
    "  CSV columns: number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer\n"
    "      separated by commas, semicolons or tabs; spreadsheets' names are read\n"
    "      too: Question, Option A (or 1) to E, Correct Answer\n"
    "  Exit status: 0 done, 1 bad input (or check found something), 2 bad usage.\n";

constexpr const char* kHelpHint = "Try 'kwizomatic --help'.";

constexpr std::array<const char*, 4> kCommands = {"export", "import", "check", "print"};

ExchangeFormat FormatNamed(const std::string& name) {
  const std::string upper = UpperAscii(name);
  if (upper == "CSV") return ExchangeFormat::Csv;
  if (upper == "GIFT") return ExchangeFormat::Gift;
  if (upper == "XML") return ExchangeFormat::Xml;
  if (upper == "AIKEN") return ExchangeFormat::Aiken;
  throw UsageError("unknown format \"" + name + "\" (csv, gift, xml or aiken)");
}

std::optional<ExchangeFormat> FormatOfExtension(const std::string& file) {
  const std::string extension = UpperAscii(std::filesystem::path(file).extension().string());
  if (extension == ".CSV") return ExchangeFormat::Csv;
  if (extension == ".GIFT" || extension == ".TXT") return ExchangeFormat::Gift;
  if (extension == ".XML") return ExchangeFormat::Xml;
  return std::nullopt;
}

}  // namespace

bool TakeOption(const std::vector<std::string>& arguments, std::size_t& i, const std::string& option,
                std::optional<std::string>& into) {
  const std::string& a = arguments[i];
  if (a.rfind(option, 0) != 0 || (a.size() > option.size() && a[option.size()] != '=')) return false;
  if (into) throw UsageError(option + " is given twice");
  if (a.size() > option.size()) {
    into = a.substr(option.size() + 1);
  } else if (i + 1 < arguments.size()) {
    into = arguments[++i];
  } else {
    throw UsageError(option + " needs a value");
  }
  return true;
}

std::string BankName(const std::string& typed) {
  const Cp437Text name = ConvertToCp437(typed);
  if (!name.ok() || name.bytes.size() > kMaxBankName || name.bytes.find('.') != std::string::npos ||
      !IsDosName(name.bytes))
    throw UsageError("\"" + typed + "\" is not a bank name: 1 to 8 letters or digits, no extension, no folder");
  return name.bytes;
}

namespace {

ToolRequest ReadArguments(const std::vector<std::string>& arguments) {
  ToolRequest request;
  request.command = arguments.front();
  std::vector<std::string> words;
  std::optional<std::string> format;
  std::optional<std::string> output;
  std::optional<std::string> encoding;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (TakeOption(arguments, i, "--format", format) ||
        (request.command == "export" && TakeOption(arguments, i, "--output", output)) ||
        (request.command == "import" && TakeOption(arguments, i, "--encoding", encoding))) {
      continue;
    }
    if (a == "--partial" && request.command == "import") {
      request.partial = true;
    } else if (a.size() > 1 && a[0] == '-') {
      throw UsageError("unknown option " + a + " for " + request.command);
    } else {
      words.push_back(a);
    }
  }
  const std::size_t wanted = request.command == "import" ? 2 : 1;
  if (words.size() != wanted)
    throw UsageError(request.command + (wanted == 2 ? " needs a bank name and a file" : " needs one bank name"));
  if (format && request.command == "check") throw UsageError("check takes no --format");
  request.bank = BankName(words[0]);
  if (request.command == "import") request.file = words[1];
  if (output) request.output = *output;
  if (encoding) {
    if (!EncodingKnown(*encoding)) throw UsageError("unknown encoding \"" + *encoding + "\" (iconv -l lists them)");
    request.encoding = *encoding;
  }
  const std::string& named = request.command == "import" ? request.file : request.output;
  if (format) {
    request.format = FormatNamed(*format);
  } else if (auto fromName = FormatOfExtension(named)) {
    request.format = *fromName;
  } else if (request.command == "import") {
    throw UsageError("cannot tell the format of " + request.file +
                     " from its name: give --format csv, --format gift, --format xml or --format aiken");
  }
  return request;
}

bool AsksForHelp(const std::vector<std::string>& arguments) {
  for (const std::string& a : arguments)
    if (a == "--help" || a == "-h") return true;
  return false;
}

}  // namespace

bool IsToolCommand(std::string_view word) {
  for (const char* command : kCommands)
    if (word == command) return true;
  return false;
}

const char* ToolUsage() { return kToolUsage; }

void ReportProblems(std::ostream& err, const std::string& file, const char* kind, const std::vector<Refusal>& listed,
                    long notListed) {
  const std::string shown = ShownName(file);
  for (const Refusal& r : listed)
    err << "kwizomatic: " << kind << shown << ":" << r.place.line << ":" << r.place.column << ": "
        << ShownName(r.reason) << "\n";
  if (notListed > 0) err << "kwizomatic: " << kind << shown << ": and " << notListed << " more\n";
}

// The one place where a tool's failures end: the message on standard error
// (a typed value in it shown with its control characters escaped, so that
// it never drives the terminal) and the exit status.
int RunTool(const std::vector<std::string>& arguments, const std::filesystem::path& folder, std::ostream& out,
            std::ostream& err) {
  if (arguments.empty() || !IsToolCommand(arguments.front())) {
    err << "kwizomatic: no such tool\n" << kHelpHint << "\n";
    return kExitBadUsage;
  }
  if (AsksForHelp(arguments)) {
    out << "Usage:" << kToolUsage;
    return kExitSuccess;
  }
  ToolRequest request;
  try {
    if (arguments.front() == "print") {
      ToolStreams io{folder, out, err};
      return RunPrint(arguments, io);
    }
    request = ReadArguments(arguments);
    ToolStreams io{folder, out, err};
    {
      // What a killed import left is put right before any bank is read.
      FileTable files(folder);
      PutBanksRight(files);
    }
    if (request.command == "export") return RunExport(request, io);
    if (request.command == "import") return RunImport(request, io);
    return RunCheck(request, io);
  } catch (const UsageError& e) {
    err << "kwizomatic: " << ShownName(e.what()) << "\n" << kHelpHint << "\n";
    return kExitBadUsage;
  } catch (const ImportRefused& refused) {
    ReportProblems(err, request.file, "", refused.refusals, refused.notListed);
    err << "kwizomatic: nothing was imported into " << request.bank << "\n";
    if (refused.fitting >= 0) {
      const long all = refused.fitting + refused.leftOut;
      err << "kwizomatic: with --partial, " << refused.fitting << " of the " << all
          << (all == 1 ? " question" : " questions") << " would be imported\n";
    }
    return kExitBadInput;
  } catch (const Failure& failure) {
    err << "kwizomatic: " << ShownName(failure.reason.empty() ? failure.what() : failure.reason) << "\n";
    return kExitBadInput;
  } catch (const std::exception& e) {
    err << "kwizomatic: " << ShownName(e.what()) << "\n";
    return kExitBadInput;
  }
}

int RunToolCommand(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  return RunTool(arguments, std::filesystem::current_path(), std::cout, std::cerr);
}

}  // namespace kwz
