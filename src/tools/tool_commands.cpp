/*
 * Builds the table that drives the command line: each entry ties a command's name to the operands
 * and options it takes, its usage words and the function that runs it. FindToolCommand looks a
 * typed name up here, and ReadToolArguments then checks the line against the entry it is given,
 * filling the ToolArguments that the entry's run function receives. The table is built once and
 * only read afterwards, so parser and lookup work from the same entries.
 */
#include "tools/tool_commands.h"

#include "tools/tool_request.h"

namespace kwz {
namespace {

// Options more than one command takes.
constexpr ToolOption kFormatOption{"--format", "csv|gift|xml|aiken", false, Completion::Words, "csv gift xml aiken"};

// The encodings offered; the import takes any that iconv knows.
constexpr std::string_view kEncodings = "utf-8 utf-16 windows-1252 iso-8859-1 iso-8859-15 macintosh";

// Leaves `repeats` false, so ReadToolArguments counts it among the fixed operands: export, check
// and print take exactly one operand, import this one and its file. Completion::Banks plays no
// part in parsing; the spelling of the name is tested later, by BankName.
constexpr ToolOperand kBankOperand{"BANK", Completion::Banks};

// The code pages a new bank may hold.
constexpr std::string_view kCodePages = "437 737 850 852 866 1252";

}  // namespace

// Hands out a reference to one function-local static, built on the first call and kept until the
// program ends. FindToolCommand returns addresses inside this vector, so it must stay const and
// must not become a copy made for each call.
const std::vector<ToolCommand>& ToolCommands() {
  // Fields are positional. In an option they run name, value, required, completion, words,
  // repeats: {"--output", "NAME", true} must be given, while an empty value, as in {"--partial",
  // ""}, sends the option to TakeFlag. The words are only offered, not enforced by the parser. A
  // repeating operand must come last, since only the last one is tested: grade has two operands,
  // one repeating, so 2 - 1 = 1 is fixed and "grade GEO" passes without a scan. The texts are
  // string_views, so they need storage that outlasts the table, as literals have.
  static const std::vector<ToolCommand> commands = {
      {"export",
       {kBankOperand},
       {kFormatOption, {"--output", "FILE", false, Completion::Files}},
       "needs one bank name",
       "      writes the questions of BANK as CSV (the default), GIFT, Moodle XML or\n"
       "      Aiken (its multiple-choice questions), to standard output or to FILE\n"
       "      (a FILE ending in .gift is written as GIFT, in .xml as Moodle XML)\n",
       RunExport},
      {"import",
       {kBankOperand, {"FILE", Completion::ExchangeFiles}},
       {kFormatOption,
        {"--partial", ""},
        {"--encoding", "NAME", false, Completion::Words, kEncodings},
        {"--code-page", "N", false, Completion::Words, kCodePages}},
       "needs a bank name and a file",
       "      adds the questions of FILE after those of BANK, or makes the bank when\n"
       "      there is none; the format is taken from .csv, .gift, .txt or .xml when\n"
       "      not given. Nothing is written when any question is refused, unless\n"
       "      --partial is given: then the questions that fit come in and the others\n"
       "      are listed. FILE is UTF-8 or UTF-16; --encoding names another encoding\n"
       "      (for example windows-1252). A new bank holds code page 437, or the one\n"
       "      --code-page N names (850, 852, 737, 866 or 1252); a bank keeps its own.\n",
       RunImport},
      {"check",
       {kBankOperand},
       {},
       "needs one bank name",
       "      lists the records of BANK that will not print or grade as meant\n",
       RunCheck},
      {"print",
       {kBankOperand},
       {{"--output", "NAME", true},
        {"--heading", "TEXT", true},
        {"--count", "N", true},
        {"--points", "TF,MC,FI,SA", true},
        {"--booklet", "LIST", true},
        {"--shuffle", ""},
        {"--shuffle-choices", ""},
        {"--no-grading", ""},
        {"--folder", "DIR", false, Completion::Folders},
        {"--draw", ""},
        {"--seed", "N"},
        {"--replace", ""},
        {"--class", "FILE", false, Completion::Files}},
       "needs one bank name",
       "      does what P does for each booklet of LIST (1,2,3 or 1-4): the test NAME.TXT\n"
       "      and its papers NAME.PDF and NAME.ODT in the word processor's folder\n"
       "      (PATH.WP's, or DIR), the answer key X<booklet>.ANS and, unless\n"
       "      --no-grading, the teacher's key and the answer sheet on the printer.\n"
       "      With several booklets the booklet number follows NAME (GEO7B1.TXT).\n"
       "      The test takes the first N questions, or with --draw N drawn at random\n"
       "      (the same for every booklet); --shuffle puts the questions of each part\n"
       "      in a random order, for each booklet on its own, and --shuffle-choices\n"
       "      the choices of each multiple-choice question (the key follows; a last\n"
       "      choice such as \"all of the above\" stays last). A run that draws or\n"
       "      shuffles says its seed; --seed N makes the same booklets again. Each\n"
       "      booklet's record X<booklet>.BKL is kept beside its key; a booklet whose\n"
       "      key or record on file differs is refused unless --replace. NAME-sheets.pdf\n"
       "      beside the papers holds answer sheets to scan (kwizomatic grade): with\n"
       "      --class FILE (CSV with the columns id and name) one named sheet a\n"
       "      student, the booklets handed out in turn, then one unnamed sheet a\n"
       "      booklet; without it one unnamed sheet a booklet. For example, four\n"
       "      booklets:\n"
       "        kwizomatic print GEO --output GEO7B --heading \"Rivers of Spain\" \\\n"
       "          --count 20 --points 1,2,3,5 --booklet 1-4 --shuffle\n",
       RunPrint},
      {"grade",
       {{"NAME"}, {"SCAN", Completion::Files, true}},
       {{"--again", ""},
        {"--replace", ""},
        {"--answer", "RECORD=ANSWER", false, Completion::Nothing, {}, true},
        {"--corrections", "FILE", false, Completion::Files},
        {"--class", "FILE", false, Completion::Files},
        {"--folder", "DIR", false, Completion::Folders}},
       "needs the test's name (then its scans)",
       "      reads the scanned answer sheets of test NAME (PDF, PNG, JPEG, TIFF files or\n"
       "      folders of them; NAME-sheets.pdf of print or P) and marks them against its\n"
       "      booklets' records X<booklet>.BKL: NAME-marks.csv (a row a student, for a\n"
       "      spreadsheet), NAME-items.csv (each question's analysis), NAME-report.pdf\n"
       "      and NAME-marked/ (a marked copy a student) in the word processor's folder\n"
       "      (PATH.WP's, or DIR). The class list kept by print --class names the\n"
       "      students (or --class FILE). Doubtful marks are listed, never guessed,\n"
       "      and count as no answer until --corrections FILE (CSV id,question,answer)\n"
       "      sets them. The reads are kept (NAME.RDS): later scans add to them, a\n"
       "      page read before keeps its first read unless --replace, and --again\n"
       "      marks again without scans. --answer RECORD=C mends a wrong key in every\n"
       "      booklet, RECORD=B,C takes both, RECORD=* gives its points to everyone.\n"
       "      Exit status 1 when a mark was doubtful or a page passed over.\n",
       RunGradeHelper},
  };
  return commands;
}

// The match is exact and case-sensitive, so "Export" finds nothing. Names need to be unique in the
// table: with two equal ones the first entry would win and the second could not be reached.
const ToolCommand* FindToolCommand(std::string_view name) {
  for (const ToolCommand& command : ToolCommands())
    if (command.name == name) return &command;
  // An unknown name is not a UsageError here; the caller has to test for null before it passes the
  // entry on to ReadToolArguments, which takes a reference.
  return nullptr;
}

}  // namespace kwz
