// kwizomatic print BANK --output NAME --heading TEXT --count N --points TF,MC,FI,SA
//                  --booklet LIST [--shuffle] [--no-grading] [--folder DIR] [--draw]
//                  [--shuffle-choices] [--seed N] [--replace] [--class FILE]
// What the P activity does, for each booklet of LIST, without a terminal:
// the booklet composed once, then its test text file and paper, its answer
// key file and record, and the printed teacher's key and answer sheet, with
// the same functions as P.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "answer_sheets/answer_sheets_file.h"
#include "answer_sheets/class_list.h"
#include "assembly/booklet_compose.h"
#include "assembly/booklet_setup.h"
#include "assembly/booklet_writer.h"
#include "assembly/tallies.h"
#include "bank/bank_files.h"
#include "booklet/booklet.h"
#include "booklet/booklet_record.h"
#include "grading/answer_key_file.h"
#include "grading/print_sheets.h"
#include "grading/sheet_lines.h"
#include "interchange/bank_check.h"
#include "interchange/exchange_text.h"
#include "interchange/question_exchange.h"
#include "interchange/text_encoding.h"
#include "kernel/console_entry.h"
#include "kernel/file_numbers.h"
#include "kernel/program_state.h"
#include "platform/base/clock.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/bank_lock.h"
#include "platform/files/dos_names.h"
#include "platform/files/exchange_file.h"
#include "platform/files/file_table.h"
#include "platform/files/replacement_set.h"
#include "platform/paper/paper_size.h"
#include "platform/print/printer.h"
#include "tools/command_line.h"
#include "tools/tool_request.h"

namespace kwz {
namespace {

// Makes the tests, answer keys and printed sheets of one or more booklets from a single command
// line. The arguments become one request, the bank is locked, and counts, file names, folders and
// the printer are checked before the first test is written. The chosen records are then sorted
// once into tallies that the booklets share, so they hold the same questions. Each booklet has its
// own seed, setup and answer list, but uses the run's one file table and printer, so they are made
// one after another.
constexpr std::size_t kMaxFileName = 8;
constexpr int kMaxBooklet = 99;  // a booklet number has at most two digits
constexpr long kMaxPoints = 32767;

struct PrintRequest {
  std::string bank;     // CP437
  std::string output;   // CP437, without the booklet number
  std::string heading;  // UTF-8 as given: it is written in the bank's code page
  int count = 0;
  std::array<int, kQuestionTypes> points{};
  std::vector<int> booklets;
  bool shuffle = false;
  bool grading = true;
  bool draw = false;
  bool shuffleChoices = false;  // each multiple-choice question's choices, booklet by booklet
  bool replace = false;  // a booklet's different key and record may be replaced
  std::optional<std::uint64_t> seed;
  std::optional<std::string> folder;  // CP437, as a word processor's folder is kept
  std::optional<std::string> classFile;  // the class list, a file of the current folder (UTF-8 as typed)
};

// Text that does not convert ends the run as a UsageError. `option` serves only to name the
// culprit in the message.
std::string Cp437Of(const std::string& option, const std::string& utf8) {
  const Cp437Text text = ConvertToCp437(utf8);
  if (!text.ok()) throw UsageError(option + " \"" + utf8 + "\": " + text.reason);
  return text.bytes;
}

// A whole number of digits alone, from `low` to `high`.
std::optional<long> WholeNumber(const std::string& text, long low, long high) {
  // Six digits are at most 999999, so std::stol cannot overflow. Leading zeros count towards the
  // length: "007" is 7, but "0000001" is refused. Signs and spaces fail the digit test.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const long value = std::stol(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Empty parts are kept: "1,,2" gives "1", "" and "2", and an empty text gives one empty part. The
// result thus has at least one element, which BookletList needs for front() and back();
// WholeNumber refuses the empty ones.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// "1,2,3", "1-4" or both ("1,3-5"): each booklet once, in the order given.
std::vector<int> BookletList(const std::string& text) {
  const std::string bad = "--booklet \"" + text + "\" is no list of booklet numbers 0 to 99 (1,2,3 or 1-4)";
  std::vector<int> booklets;
  for (const std::string& item : Split(text, ',')) {
    // A lone number is a single part, so front() and back() are the same and "3" becomes the range
    // 3 to 3. "1-" has an empty end and "4-1" falls, and both are refused.
    const std::vector<std::string> ends = Split(item, '-');
    if (ends.size() > 2) throw UsageError(bad);
    const auto first = WholeNumber(ends.front(), 0, kMaxBooklet);
    const auto last = WholeNumber(ends.back(), 0, kMaxBooklet);
    if (!first || !last || *last < *first) throw UsageError(bad);
    for (long b = *first; b <= *last; ++b) {
      // A repeated number would give two booklets the same file names. "1-3,2" stops here at 2.
      if (std::find(booklets.begin(), booklets.end(), b) != booklets.end())
        throw UsageError("--booklet \"" + text + "\" names booklet " + std::to_string(b) + " twice");
      booklets.push_back(static_cast<int>(b));
    }
  }
  return booklets;
}

std::array<int, kQuestionTypes> PointList(const std::string& text) {
  const std::vector<std::string> parts = Split(text, ',');
  const std::string bad = "--points \"" + text +
                          "\" is not four whole numbers of points 0 to 32767, for true/false, multiple "
                          "choice, fill-in and short answer (for example 1,2,3,5)";
  // The exact count also keeps the loop below inside the array. The position of a part is the
  // index of its question type: "1,2,3,5" puts 1 in points[0] and 5 in points[3].
  if (parts.size() != kQuestionTypes) throw UsageError(bad);
  std::array<int, kQuestionTypes> points{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const auto value = WholeNumber(parts[i], 0, kMaxPoints);
    if (!value) throw UsageError(bad);
    points[i] = static_cast<int>(*value);
  }
  return points;
}

// The name of the test text file of booklet `booklet`: the output name, with
// the booklet's number after it when the run makes several booklets.
std::string TestName(const PrintRequest& request, int booklet) {
  // With the output name QUIZ, the list "3" gives QUIZ, while "1,12" gives QUIZ1 and QUIZ12.
  return request.booklets.size() == 1 ? request.output : request.output + std::to_string(booklet);
}

// A seed as print says it: a whole number of up to 20 digits that fits in 64 bits.
std::uint64_t SeedNumber(const std::string& text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || error != std::errc() ||
      end != text.data() + text.size())
    throw UsageError("--seed \"" + text + "\" is not a whole number 0 to 18446744073709551615");
  return value;
}

PrintRequest ReadPrintArguments(const ToolArguments& arguments) {
  PrintRequest request;
  const std::optional<std::string> output = arguments.Value("--output"), heading = arguments.Value("--heading"),
                                   count = arguments.Value("--count"), points = arguments.Value("--points"),
                                   booklets = arguments.Value("--booklet"), folder = arguments.Value("--folder"),
                                   seed = arguments.Value("--seed");
  request.bank = BankName(arguments.operands[0]);
  request.heading = *heading;
  const auto n = WholeNumber(*count, 0, kMaxQuestions);
  if (!n) throw UsageError("--count \"" + *count + "\" is not a number of questions 0 to 300");
  request.count = static_cast<int>(*n);
  request.points = PointList(*points);
  request.booklets = BookletList(*booklets);
  request.shuffle = arguments.Has("--shuffle");
  request.grading = !arguments.Has("--no-grading");
  request.draw = arguments.Has("--draw");
  request.replace = arguments.Has("--replace");
  request.shuffleChoices = arguments.Has("--shuffle-choices");
  if (seed) request.seed = SeedNumber(*seed);
  request.classFile = arguments.Value("--class");
  if (folder) request.folder = WithFinalSeparator(Cp437Of("--folder", *folder));
  request.output = Cp437Of("--output", *output);
  for (int booklet : request.booklets) {
    const std::string name = TestName(request, booklet);
    if (name.empty() || name.size() > kMaxFileName || name.find('.') != std::string::npos || !IsDosName(name))
      throw UsageError("--output \"" + *output + "\" makes the test name \"" + Cp437ToUtf8(name) +
                       "\": 1 to 8 letters or digits with the booklet number, no extension, no folder");
  }
  return request;
}

// The records of the test: the first `count`, as P takes them, or with
// --draw `count` records drawn at random from the questions in use, in the
// bank's order.
std::vector<int> ChosenRecords(FileTable& files, const PrintRequest& request, long activeRecords,
                               std::uint64_t seed) {
  std::vector<int> chosen;
  if (!request.draw) {
    for (int record = 1; record <= request.count; ++record) chosen.push_back(record);
    return chosen;
  }
  std::vector<int> inUse;
  for (int record = 1; record <= activeRecords; ++record)
    if (!RecordBlank(ReadRecord(files, record))) inUse.push_back(record);
  if (static_cast<long>(inUse.size()) < request.count)
    Fail(FAIL_ILLEGAL_VALUE, "The bank " + Cp437ToUtf8(request.bank) + " has only " + std::to_string(inUse.size()) +
                                 " questions in use to draw " + std::to_string(request.count) + " from");
  std::mt19937_64 engine{seed};
  std::shuffle(inUse.begin(), inUse.end(), engine);
  inUse.resize(static_cast<std::size_t>(request.count));
  std::sort(inUse.begin(), inUse.end());
  return inUse;
}

// The seed of one booklet's shuffle, from the run's seed and the booklet's
// number: a booklet comes out the same whatever other booklets its run makes.
std::uint32_t BookletSeed(std::uint64_t seed, int booklet) {
  std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                         static_cast<std::uint32_t>(booklet)};
  std::array<std::uint32_t, 1> out{};
  sequence.generate(out.begin(), out.end());
  return out[0];
}

// True when the file holds other bytes than `bytes` (a missing file holds none to lose).
bool WouldChange(const FileTable& files, const std::string& name, const std::string& bytes) {
  const std::optional<std::string> old = files.ReadWhole(name);
  return old && *old != bytes;
}

// A booklet's key and record are kept while its papers are in the students'
// hands: a different one replaces them only when asked to.
void RefuseChangedKeys(const FileTable& files, const std::vector<Booklet>& booklets, bool replace) {
  if (replace) return;
  for (const Booklet& booklet : booklets) {
    const std::string key = AnswerKeyFileName(booklet.bookletNumber);
    const std::string record = BookletRecordName(booklet.bookletNumber);
    const bool keyChanges = WouldChange(files, key, AnswerKeyFileText(booklet));
    if (!keyChanges && !WouldChange(files, record, BookletRecordText(booklet))) continue;
    Fail(FAIL_ACCESS_DENIED, "Booklet " + booklet.bookletNumber + " is on file already with " +
                                 (keyChanges ? "another answer key (" + key + ")" : "another record (" + record + ")") +
                                 ", and its papers may be in the students' hands: nothing was written. "
                                 "Give --replace to replace its key and record, or choose other booklet numbers");
  }
}

struct BookletRun {
  FileTable& files;
  Printer* printer;  // null without grading
  const std::string& folderText;
  std::ostream& out;
  std::ostream& err;
};

void Said(BookletRun& run, const std::string& what, const std::filesystem::path& where) {
  run.out << what << " " << where.string() << "\n";
}

// Call it after the side's job has ended, since it asks the printer about the last job, and only
// when there is a printer. An empty file name means there is no path to tell.
void PrintedSide(BookletRun& run, const std::string& what) {
  if (run.printer->LastJobFile().empty())
    run.out << what << " printed\n";
  else
    Said(run, what + " printed to", run.printer->LastJobFile());
}

// The papers never stop the rest of a booklet: a paper that cannot be made
// or written is named with its reason, and the booklet goes on without it.
bool AddPaper(BookletRun& run, ReplacementSet& set, const Booklet& booklet, const std::string& extension,
              std::string (*make)(const Booklet&)) {
  const std::filesystem::path path = run.files.ResolveIn(run.folderText, booklet.testName + extension);
  try {
    set.Add(path, make(booklet), "Test paper file");
    return true;
  } catch (const Failure& failure) {
    run.err << "kwizomatic: booklet " << booklet.bookletNumber << ": "
            << PapersNotWrittenNotice(failure.reason.empty() ? std::string(FailureMeaning(failure.failureNumber))
                                                             : failure.reason)
            << "\n";
    return false;
  }
}

// One booklet's files, replaced together or not at all: all of them are
// written to their temporaries first (so that a key file that cannot be
// kept is known before its key is printed), the key and the sheet printed,
// and only then do they take their places, the key and the record last.
// False when a paper was left out.
bool MakeBooklet(BookletRun& run, const Booklet& booklet) {
  const std::string& number = booklet.bookletNumber;
  const std::filesystem::path text = run.files.ResolveIn(run.folderText, booklet.testName + ".TXT");
  const std::filesystem::path pdf = run.files.ResolveIn(run.folderText, booklet.testName + ".PDF");
  const std::filesystem::path odt = run.files.ResolveIn(run.folderText, booklet.testName + ".ODT");
  ReplacementSet set(run.files.Resolve(BookletJournalName(number)));
  set.Add(text, BookletText(booklet), FileKind(FILE_TEST_TEXT));
  const bool pdfAdded = AddPaper(run, set, booklet, ".PDF", BookletPdf);
  const bool odtAdded = AddPaper(run, set, booklet, ".ODT", BookletOdt);
  set.Add(run.files.Resolve(AnswerKeyFileName(number)), AnswerKeyFileText(booklet), FileKind(FILE_ANSWER_KEY));
  set.Add(run.files.Resolve(BookletRecordName(number)), BookletRecordText(booklet), "Booklet record file");

  if (run.printer != nullptr) {
    const AnswerList answers = AnswersOf(booklet);
    const int sides = static_cast<int>(booklet.questions.size()) > kQuestionsPerSide ? 2 : 1;
    Printer& printer = *run.printer;
    auto deliver = [&printer] { printer.EndJob(); };
    for (const SheetKind kind : {SheetKind::TeacherKey, SheetKind::AnswerSheet}) {
      const SheetCells cells = kind == SheetKind::TeacherKey ? KeyCells(answers) : StudentCells(answers);
      for (int side = 1; side <= sides; ++side) {
        PrintSide(printer, kind, side, booklet, cells, deliver);
        PrintedSide(run, "Booklet " + number + ": " + (kind == SheetKind::TeacherKey ? "teacher's key" : "answer sheet") +
                             (sides == 1 ? "" : ", side " + std::to_string(side)));
      }
    }
  }
  set.Commit();
  Said(run, "Booklet " + number + ": test written to", text);
  if (pdfAdded) Said(run, "Booklet " + number + ": test paper written to", pdf);
  if (odtAdded) Said(run, "Booklet " + number + ": test for the word processor written to", odt);
  Said(run, "Booklet " + number + ": answer key written to", run.files.Resolve(AnswerKeyFileName(number)));
  Said(run, "Booklet " + number + ": record written to", run.files.Resolve(BookletRecordName(number)));
  run.out << "Booklet " << number << ": finished\n";
  run.out.flush();  // said as soon as it is so, whatever stops the run later
  return pdfAdded && odtAdded;
}

// What check would say of the chosen questions, said before they are printed.
void WarnOfFindings(std::ostream& err, const std::string& bank, const Tallies& tallies) {
  std::vector<long> numbers;
  std::vector<QuestionRecord> records;
  for (const auto& [number, record] : tallies.records) {
    numbers.push_back(number);
    records.push_back(record);
  }
  for (const CheckFinding& finding : CheckRecords(numbers, records))
    err << "kwizomatic: warning: " << Cp437ToUtf8(bank) << " record " << finding.record << ": " << finding.what << "\n";
}

// "1, 3 and 4".
std::string Listed(const std::vector<std::string>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    text += numbers[i];
  }
  return text;
}

}  // namespace

int RunPrint(const ToolArguments& arguments, ToolStreams& io) {
  const PrintRequest request = ReadPrintArguments(arguments);
  PutBanksRightIn(io.folder, io.err);
  FileTable files(io.folder);
  // The bank is held as P holds it, from before the first file is written
  // until the last booklet is done.
  const BankLock lock = LockBank(files, request.bank, BankLock::Absent::LockNothing);
  if (!lock.Held())
    Fail(FAIL_FILE_NOT_FOUND, "There is no bank " + Cp437ToUtf8(request.bank) + " (" +
                                  Cp437ToUtf8(request.bank) + ".FIL) in " + io.folder.string());
  // The heading goes with the questions: in the bank's code page, no longer than P takes it.
  const CodePage page = ReadBankCodePage(files, request.bank);
  const Cp437Text heading = ConvertToCodePage(request.heading, page);
  if (!heading.ok()) throw UsageError("--heading \"" + request.heading + "\": " + heading.reason);
  if (heading.bytes.size() > kMaxEntryLength)
    throw UsageError("--heading is " + std::to_string(heading.bytes.size()) + " characters long; at most " +
                     std::to_string(kMaxEntryLength) + " are taken");
  const long active = ReadCountFile(files, request.bank);
  const long capacity = static_cast<long>(files.SizeOf(request.bank + ".FIL") / kRecordLength);
  const long available = std::min(active, capacity);
  if (request.count > available)
    Fail(FAIL_ILLEGAL_VALUE, "The bank " + Cp437ToUtf8(request.bank) + " has " + std::to_string(available) +
                                 " questions in use, fewer than the " + std::to_string(request.count) + " asked for");
  const std::string folderText = request.folder ? *request.folder : ReadPathFile(files);
  // Every file's name and folder is checked before the first is written.
  for (int booklet : request.booklets) {
    const std::string name = TestName(request, booklet);
    for (const char* extension : {".TXT", ".PDF", ".ODT"}) {
      const std::filesystem::path path = files.PathFor(FILE_TEST_TEXT, name + extension, folderText);
      if (!std::filesystem::is_directory(path.parent_path()))
        Fail(FAIL_PATH_NOT_FOUND, "The word processor's folder " + path.parent_path().string() + " does not exist");
    }
  }
  // The class list is read before anything is written: a list the sheets cannot be made from stops the run.
  std::optional<ClassList> classList;
  std::string classText;
  if (request.classFile) {
    classText = DecodedText(ReadExchangeFile(io.folder, *request.classFile, kMaxClassListBytes), "");
    classList = ParseClassList(classText, *request.classFile);
  }
  std::unique_ptr<Printer> printer;
  if (request.grading) {
    const char* setting = std::getenv("KWIZOMATIC_PRINTER");
    printer = MakePrinter(setting ? setting : "", io.folder.string(),
                          PrinterTimeoutSetting(std::getenv("KWIZOMATIC_PRINTER_TIMEOUT_MS")));
    printer->SetWidth(kPrinterWidth);
    printer->MakeReady();  // the PDF printer's folder, before any file is written
  }

  // One seed makes the whole run: the draw and each booklet's shuffle.
  const std::uint64_t seed =
      request.seed ? *request.seed : (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}();
  const bool drawn = request.draw || request.shuffle || request.shuffleChoices;

  OpenBank(files, request.bank);
  const std::vector<int> chosen = ChosenRecords(files, request, active, seed);
  std::vector<QuestionRecord> records;
  for (int record : chosen) records.push_back(ReadRecord(files, record));
  files.Close(FILE_BANK);
  Tallies tallies;
  SortChosenIntoTypes(chosen, records, tallies);
  for (int type = 0; type < kQuestionTypes; ++type)
    tallies.pointsEach[static_cast<std::size_t>(type)] =
        tallies.count[static_cast<std::size_t>(type)] == 0 ? 0 : request.points[static_cast<std::size_t>(type)];
  tallies.totalPoints = TotalPoints(tallies);

  std::vector<Booklet> booklets;
  for (int number : request.booklets) {
    BookletSetup setup;
    setup.bankName = request.bank;
    setup.outputName = TestName(request, number);
    setup.wordProcessorPath = folderText;
    setup.heading = heading.bytes;
    setup.codePage = page;
    setup.requestedCount = request.count;
    setup.bookletNumber = std::to_string(number);
    RandomFractions random(BookletSeed(seed, number));
    const BookletDraw draw{
        .questions = request.shuffle, .choices = request.shuffleChoices, .random = random, .seed = drawn ? seed : 0};
    booklets.push_back(ComposeBooklet(setup, tallies, draw, PaperOfThisSystem()));
  }
  RefuseChangedKeys(files, booklets, request.replace);
  WarnOfFindings(io.err, request.bank, tallies);
  if (drawn) io.out << "Seed " << seed << " (--seed " << seed << " makes these booklets again)\n";

  BookletRun run{files, printer.get(), folderText, io.out, io.err};
  bool papersWritten = true;
  std::vector<std::string> finished;
  try {
    for (const Booklet& booklet : booklets) {
      papersWritten = MakeBooklet(run, booklet) && papersWritten;
      finished.push_back(booklet.bookletNumber);
    }
  } catch (...) {
    // Each booklet is whole or as it was: the teacher learns which are made.
    if (booklets.size() > 1)
      io.err << "kwizomatic: " << (finished.empty() ? "no booklet was finished" : "finished booklets " + Listed(finished))
             << "; the others are as they were\n";
    throw;
  }
  // The sheets to scan, like the papers, never stop the rest: a failure is said and the status shows it.
  const std::filesystem::path sheets = AnswerSheetsPath(files, folderText, request.output);
  try {
    WriteAnswerSheets(sheets, request.output, booklets, classList ? &*classList : nullptr);
    Said(run, "Answer sheets to scan written to", sheets);
  } catch (const Failure& failure) {
    io.err << "kwizomatic: the answer sheets to scan were not written: "
           << (failure.reason.empty() ? failure.what() : failure.reason) << "\n";
    papersWritten = false;
  }
  if (classList) {
    // Kept for grading, which names each student's marks from it.
    files.ReplaceWhole(ClassListFileName(request.output), classText);
    Said(run, "Class list kept as", files.Resolve(ClassListFileName(request.output)));
  }
  files.CloseAll();
  return papersWritten ? kExitSuccess : kExitBadInput;
}

}  // namespace kwz
