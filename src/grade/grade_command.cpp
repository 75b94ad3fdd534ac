/*
 * Grades the scanned answer sheets of one test and writes the marks, item analysis, class report
 * and marked copies. The arguments become a GradeRequest; the booklet records, class list and kept
 * reads are then loaded from files, and the teacher's decisions and the fresh pages are added to
 * them. Marking runs over the whole collection, not just the pages of this run. All output files
 * go into one ReplacementSet and take their places together at its commit; the closing messages
 * come after that.
 */
#include "grade/grade_command.h"

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "answer_sheets/answer_sheets_file.h"
#include "answer_sheets/booklet_sheet_plan.h"
#include "answer_sheets/class_list.h"
#include "bank/bank_files.h"
#include "booklet/booklet.h"
#include "booklet/booklet_record.h"
#include "grade/marked_copies.h"
#include "grade/class_report.h"
#include "grading/answer_key_file.h"
#include "interchange/exchange_text.h"
#include "interchange/text_encoding.h"
#include "marking/answer_decisions.h"
#include "marking/corrections_file.h"
#include "marking/item_analysis.h"
#include "marking/marks_csv.h"
#include "marking/reads_file.h"
#include "marking/sheet_marks.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/files/dos_names.h"
#include "platform/files/exchange_file.h"
#include "platform/files/file_table.h"
#include "platform/files/folder_making.h"
#include "platform/files/replacement_set.h"
#include "platform/paper/marked_pdf.h"
#include "platform/paper/report_pdf.h"
#include "tools/command_line.h"

namespace kwz {
namespace {

constexpr int kMaxBookletNumber = 99;
constexpr std::size_t kMaxCorrectionsBytes = 4 * 1024 * 1024;

struct GradeRequest {
  std::string test;  // CP437, a DOS name without extension
  std::vector<std::string> scans;
  bool again = false;
  bool replace = false;
  std::vector<AnswerDecision> answers;
  std::optional<std::string> corrections;
  std::optional<std::string> classFile;
  std::optional<std::string> folder;  // CP437
};

// Throws UsageError at the first argument that does not fit, before any file is touched. The first
// operand is the test and the others are scans; operands[0] is read without a test, so the caller
// has to ensure there is at least one operand.
GradeRequest ReadGradeArguments(const ToolArguments& arguments) {
  GradeRequest request;
  const std::string& typed = arguments.operands[0];
  const Cp437Text name = ConvertToCp437(typed);
  // The length is counted in CP437 bytes, after the conversion: an accented letter that takes two
  // bytes in UTF-8 counts as one of the eight.
  if (!name.ok() || name.bytes.empty() || name.bytes.size() > 8 || name.bytes.find('.') != std::string::npos ||
      !IsDosName(name.bytes))
    throw UsageError("\"" + typed + "\" is no test name: 1 to 8 letters or digits, as given to print --output");
  request.test = name.bytes;
  request.scans.assign(arguments.operands.begin() + 1, arguments.operands.end());
  request.again = arguments.Has("--again");
  request.replace = arguments.Has("--replace");
  for (const std::string& text : arguments.List("--answer")) {
    const auto decision = ParseAnswerDecision(text);
    if (!decision)
      throw UsageError("--answer \"" + text + "\" is none of RECORD=LETTER, RECORD=B,C or RECORD=* (12=C)");
    request.answers.push_back(*decision);
  }
  request.corrections = arguments.Value("--corrections");
  request.classFile = arguments.Value("--class");
  if (const auto folder = arguments.Value("--folder")) {
    const Cp437Text text = ConvertToCp437(*folder);
    if (!text.ok()) throw UsageError("--folder \"" + *folder + "\": " + text.reason);
    request.folder = text.bytes;
    // OUT becomes OUT\, while OUT/ stays as it is. An empty value stays empty, since a lone
    // separator would mean the root.
    if (!request.folder->empty() && request.folder->back() != '\\' && request.folder->back() != '/')
      *request.folder += '\\';
  }
  // Scans and --again may be given together; only a run with neither has nothing to mark.
  if (request.scans.empty() && !request.again)
    throw UsageError("grade needs the scans to read, or --again to mark the reads kept");
  return request;
}

// The records of the test's booklets in the program's folder: booklets
// without a number and 0 to 99. A damaged record is named and left out.
std::vector<Booklet> BookletsOfTest(const FileTable& files, const std::string& test, std::ostream& err) {
  std::vector<Booklet> booklets;
  // The empty number stands for the record without one, X.BKL; with X0.BKL to X99.BKL that makes
  // 101 names to try, and one that is not there is simply skipped.
  std::vector<std::string> numbers = {""};
  for (int n = 0; n <= kMaxBookletNumber; ++n) numbers.push_back(std::to_string(n));
  for (const std::string& number : numbers) {
    const std::string name = BookletRecordName(number);
    const std::optional<std::string> text = files.ReadWhole(name);
    if (!text) continue;
    try {
      Booklet booklet = ParseBookletRecord(*text, files.Resolve(name).string());
      // The file name carries the booklet number but not the test, so a record found under a
      // fitting name may still belong to another test.
      if (BookletOfTest(booklet, test)) booklets.push_back(std::move(booklet));
    } catch (const Failure& failure) {
      err << "kwizomatic: " << failure.reason << "\n";
    }
  }
  return booklets;
}

// A file named with --class goes first, then the list kept for the test in the program's folder.
// With neither, the result is empty and the marking gets a null roll.
std::optional<ClassList> ClassOf(const FileTable& files, const ToolStreams& io, const GradeRequest& request) {
  if (request.classFile) {
    const std::string text = DecodedText(ReadExchangeFile(io.folder, *request.classFile, kMaxClassListBytes), "");
    return ParseClassList(text, *request.classFile);
  }
  const std::string kept = ClassListFileName(request.test);
  if (const auto text = files.ReadWhole(kept)) return ParseClassList(DecodedText(*text, ""), kept);
  return std::nullopt;
}

std::string Plural(std::size_t n, const std::string& one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); }

}  // namespace

int RunGradeWith(const ToolArguments& arguments, ToolStreams& io, ScanPages& pages) {
  const GradeRequest request = ReadGradeArguments(arguments);
  FileTable files(io.folder);
  const std::string journal = request.test + ".GJN";
  // Has to come before the booklet records and the reads are loaded: they are among the files a
  // grade replaces, and would otherwise be read as a mixture of old and new.
  FinishReplacementSet(files.Resolve(journal));  // what a killed grade left half done

  std::vector<Booklet> booklets = BookletsOfTest(files, request.test, io.err);
  if (booklets.empty())
    Fail(FAIL_NOT_OPEN, "There is no record of test " + Cp437ToUtf8(request.test) + " (X<booklet>.BKL) in " +
                            io.folder.string() + ": the booklets print and P write have one");
  const std::optional<ClassList> classList = ClassOf(files, io, request);
  // Points into classList, which therefore has to stay alive and unchanged until the last use of
  // roll.
  const ClassList* roll = classList ? &*classList : nullptr;

  SavedReads saved;
  saved.testName = request.test;
  const std::string readsName = ReadsFileName(request.test);
  // Without a reads file, saved keeps just the test name and starts with no pages, as on the first
  // grading of a test.
  if (const auto text = files.ReadWhole(readsName)) saved = ParseReads(*text, files.Resolve(readsName).string());
  if (request.again && saved.pages.empty() && request.scans.empty())
    Fail(FAIL_NOT_OPEN, "No reads of test " + Cp437ToUtf8(request.test) + " are kept (" + readsName +
                            "): grade its scans first");

  // The teacher's decisions, on top of those kept.
  std::vector<std::string> changedBooklets;
  // Done before the marking, so that it works with the new decisions. changedBooklets collects the
  // numbers of the booklets whose key and record files are written again below.
  for (const AnswerDecision& decision : request.answers)
    ApplyAnswerDecision(decision, booklets, saved.decisions, changedBooklets);
  if (request.corrections) {
    const std::string text = DecodedText(ReadExchangeFile(io.folder, *request.corrections, kMaxCorrectionsBytes), "");
    // A correction replaces a kept one with the same key; the other kept corrections stay.
    for (const auto& [key, answer] : ParseCorrections(text, *request.corrections))
      saved.decisions.corrections[key] = answer;
  }

  // The scans, page by page.
  std::vector<std::string> notes;
  bool passedOver = false;
  std::vector<PageRead> fresh;
  // Handed to the page reader, which gets for a sheet's code either the plan of that sheet or the
  // reason why there is none. It refers to request and booklets rather than copying them, so both
  // must outlive the reading.
  const PlanOfCode planOf = [&](const SheetCode& code) -> PlanOfCodeAnswer {
    if (code.testName != Cp437ToUtf8(request.test))
      return {std::nullopt, "a sheet of test " + code.testName + ", not of " + Cp437ToUtf8(request.test)};
    const Booklet* booklet = FindBooklet(booklets, code.bookletNumber);
    if (booklet == nullptr)
      return {std::nullopt, "a sheet of booklet " + code.bookletNumber + ", which test " + Cp437ToUtf8(request.test) +
                                " has no record of (X" + code.bookletNumber + ".BKL)"};
    std::optional<SheetStudent> student;
    // A sheet without a student id is planned with no student at all, not with one whose id is
    // empty.
    if (!code.studentId.empty()) student = SheetStudent{code.studentId, ""};
    return {SheetPlanOf(*booklet, request.test, student, code.idDigits), ""};
  };
  for (const std::string& typed : request.scans) {
    // A scan's name is of the folder the tool works in, and stays as typed where that is the current one.
    std::error_code here;
    // When the two folders cannot be compared, equivalent reports through the error code and
    // returns false, so the name is joined to io.folder. An absolute path is left as typed.
    const bool elsewhere = std::filesystem::path(typed).is_relative() &&
                           !std::filesystem::equivalent(io.folder, std::filesystem::current_path(), here);
    const std::string scan = elsewhere ? (io.folder / typed).string() : typed;
    // One scan can yield many outcomes. A page may bring a read, a note or both, and passedOver
    // stays true once any page has set it.
    pages.Read(scan, planOf, [&](ScanPageOutcome outcome) {
      if (outcome.read) fresh.push_back(std::move(*outcome.read));
      if (!outcome.note.empty()) notes.push_back(outcome.note);
      passedOver = passedOver || outcome.passedOver;
    });
  }
  // Joins the fresh reads to the kept ones. A result above 0 counts like a page passed over and so
  // changes the exit code.
  const int readTwice = AddReads(saved.pages, fresh, booklets, request.replace, notes);
  passedOver = passedOver || readTwice > 0;

  const Marking marking = MarkSheets(saved.pages, booklets, roll, saved.decisions);
  // The order is fixed: the items are worked out from the marking, and the summary needs both.
  const std::vector<ItemRow> items = AnalyseItems(marking);
  const ClassSummary summary = SummariseClass(marking, items);

  // Everything is made before anything takes its place, and then all of it together.
  const std::string folderText = request.folder ? *request.folder : ReadPathFile(files);
  // The path file is read only when --folder was not given; an empty --folder is still a given
  // one. AnswerSheetsPath names a file, of which only the folder is wanted.
  const std::filesystem::path folder = AnswerSheetsPath(files, folderText, request.test).parent_path();
  const std::string stem = Cp437ToUtf8(request.test);
  const std::filesystem::path marksPath = folder / (stem + "-marks.csv");
  const std::filesystem::path itemsPath = folder / (stem + "-items.csv");
  const std::filesystem::path reportPath = folder / (stem + "-report.pdf");
  const std::filesystem::path markedFolder = folder / (stem + "-marked");
  // The same journal name as at the start, so that the next grade of this test finds and finishes
  // a set this run could not complete.
  ReplacementSet set(files.Resolve(journal));
  set.Add(files.Resolve(readsName), ReadsText(saved), "Reads file");
  for (const std::string& number : changedBooklets) {
    // The result is used without a test for null, so changedBooklets must hold only numbers that
    // are in booklets.
    const Booklet& booklet = *FindBooklet(booklets, number);
    set.Add(files.Resolve(AnswerKeyFileName(number)), AnswerKeyFileText(booklet), "Answer key file");
    set.Add(files.Resolve(BookletRecordName(number)), BookletRecordText(booklet), "Booklet record file");
  }
  set.Add(marksPath, MarksCsv(marking, saved.pages, roll), "Marks file");
  set.Add(itemsPath, ItemsCsv(items), "Item analysis file");
  set.Add(reportPath, ClassReportPdf(ReportOf(request.test, marking, items, summary)), "Report file");
  // Made directly and not through the set, ahead of the copies that go into it. Without marked
  // students there is no folder, and no closing line about one.
  if (!marking.students.empty()) MakeFolder(markedFolder);
  std::vector<std::string> unscanned;
  for (const StudentMarks& student : marking.students) {
    const MarkedCopy copy = MarkedCopyOf(student, saved.pages, pages);
    if (copy.fromLayout) unscanned.push_back(student.id);
    set.Add(markedFolder / MarkedCopyName(student), MarkedSheetPdf(copy.pages, copy.heading), "Marked sheet");
  }
  // Up to here the old files are still in place, and a failure while making any new one leaves
  // them so. The messages below say what was written and therefore have to follow.
  set.Commit();

  for (const std::string& note : notes) io.err << note << "\n";
  for (const std::string& note : marking.notes) io.err << note << "\n";
  if (!unscanned.empty())
    io.err << "kwizomatic: the scans of " << Plural(unscanned.size(), "sheet")
           << " could not be read again: their marked copies show the sheet as printed\n";
  // --answer mends the booklets and not the bank, hence the reminder. front() is valid because an
  // empty list has already failed above.
  for (const AnswerDecision& decision : request.answers)
    io.out << "Record " << decision.record << " of bank " << Cp437ToUtf8(booklets.front().bankName)
           << " is left as it is in the bank: mend it there (E) for the tests to come\n";
  for (const std::string& number : changedBooklets)
    io.out << "Booklet " << number << ": key mended in " << files.Resolve(AnswerKeyFileName(number)).string()
           << " and " << files.Resolve(BookletRecordName(number)).string() << "\n";
  io.out << Plural(fresh.size(), "page") << " read, " << Plural(marking.students.size(), "student") << " marked";
  if (summary.count > 0)
    io.out << ": mean " << DecimalText(summary.mean, 1) << ", median " << DecimalText(summary.median, 1) << " of "
           << summary.outOf << " points";
  io.out << "\n";
  io.out << "Marks written to " << marksPath.string() << "\n";
  io.out << "Item analysis written to " << itemsPath.string() << "\n";
  io.out << "Report written to " << reportPath.string() << "\n";
  if (!marking.students.empty()) io.out << "Marked sheets written to " << markedFolder.string() << "\n";
  // Doubtful marks or passed-over pages give kExitBadInput although every file has been written:
  // the code asks for a look at the notes and does not mean that the grading was dropped.
  return marking.doubtful || passedOver ? kExitBadInput : kExitSuccess;
}

}  // namespace kwz
