// kwizomatic print: booklets made without a terminal, compared byte for byte
// with what the P activity makes from the same answers.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "platform/files/bank_lock.h"
#include "shell/main_menu.h"
#include "support/test_rig.h"
#include "tools/tool_run.h"
#include "tools/command_line.h"

namespace kwz {
namespace {

using test::Record;
using test::TempFolder;
using test::Tool;
using test::ToolRun;
using test::TestRig;

// The printer setting for the length of one test.
class PrinterSetting {
 public:
  // Changes the environment of the whole process, so the object must be alive while the tool runs.
  // Two must not overlap: the first one destroyed removes the variable for both.
  explicit PrinterSetting(const std::string& value) { ::setenv("KWIZOMATIC_PRINTER", value.c_str(), 1); }
  ~PrinterSetting() { ::unsetenv("KWIZOMATIC_PRINTER"); }
};

// 160 questions of every type, so the key and the sheet have two sides;
// some words need code page 437's letters.
std::vector<QuestionRecord> BigBank() {
  // The remainder of i by 4 picks the type, which gives 40 questions of each. The number stands in
  // the text of each question, so a test can tell from a printed booklet which questions it holds
  // and in what order.
  std::vector<QuestionRecord> bank;
  for (int i = 1; i <= 160; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      // Here i is a multiple of 4, so i % 8 is 4 or 0 and the answers alternate: question 4 is T,
      // question 8 is F.
      case 0: bank.push_back(Record({{1, "Statement " + n + " is true."}, {5, "+"}, {6, "-"}, {10, i % 8 ? "T" : "F"}})); break;
      // The literal is split after \xa4 because the next letter, a, is a hexadecimal digit and
      // would be read as part of the escape. The byte is n with a tilde in code page 437.
      case 1: bank.push_back(Record({{1, "Question " + n + " with Espa\xa4" "a?"}, {5, "one"}, {6, "two"}, {7, "three"}, {10, "B"}})); break;
      case 2: bank.push_back(Record({{1, "Fill " + n + " ____."}, {10, "word"}})); break;
      default: bank.push_back(Record({{1, "Explain " + n + "."}, {2, "In two lines."}, {10, "X"}})); break;
    }
  }
  return bank;
}

// Writes the least a print run here needs: the bank, its record count with blanks around it, and
// the path for the test files. That path is in small letters with a backslash while the folder is
// WP, so tests that read from WP also check that the two are matched.
void WriteBankFolder(const TempFolder& folder, const std::vector<QuestionRecord>& bank) {
  test::WriteBank(folder, "QUIZ.FIL", bank);
  folder.Write("QUIZ.REC", " " + std::to_string(bank.size()) + " \r\n");
  folder.Write("PATH.WP", "wp\\\r\n");
  std::filesystem::create_directory(folder.Path() / "WP");
}

// Lists files and folders at every depth, relative to dir. Directory iteration has no fixed order,
// so the list is sorted to let two snapshots be compared with ==. Only names are compared this
// way, so a file rewritten in place would not show.
std::vector<std::string> Names(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    names.push_back(std::filesystem::relative(entry.path(), dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

// Makes the same booklet twice, first by typing through the menu and then by the command line,
// each in a folder of its own, and compares the results. The answers typed and the arguments
// passed must stay in step: a change to one needs the same change to the other.
TEST(PrintCommand, EveryFileAndPrintedByteIsWhatTheScreenMakes) {
  const std::vector<QuestionRecord> bank = BigBank();
  TestRig rig;
  WriteBankFolder(rig.folder, bank);
  // The heading is typed inside double quotes here but passed bare to the command, and both must
  // give the same bytes.
  rig.Type("P").Line("quiz").Line("EXAM1").Type("N").Line("\"Unit 4, part 2\"").Line("160").Type("42").Press(KEY_ENTER);
  // These four lines are the points that the command takes as 1,3,2,10.
  rig.Line("1").Line("3").Line("2").Line("10").Type("N");
  // Both passes: grading Y, the space bar, a key before side 2.
  rig.Type("Y x").Type("Y x").Type("Q");
  // The final Q of the script has to end this loop. If the program asks for more keys than were
  // typed, WaitKey throws ScriptExhausted and the test fails instead of hanging.
  RunMenuLoop(rig.context);
  // Two passes of two sides each make four jobs. The assertion stops the test here, since the
  // joined bytes below would mean little with a job lost.
  ASSERT_EQ(rig.printer.jobs.size(), 4u);
  std::string screenPrinted;
  // The command sends all its output to one file, so the jobs are joined in the order they were
  // delivered before comparing.
  for (const std::string& job : rig.printer.jobs) screenPrinted += job;

  TempFolder folder;
  WriteBankFolder(folder, bank);
  // Set only after the menu run, whose printing goes to the rig's own printer, and before the tool
  // starts.
  const PrinterSetting printer((folder.Path() / "printed.prn").string());
  const ToolRun run = Tool(folder, {"print", "quiz", "--output", "EXAM1", "--heading", "Unit 4, part 2", "--count",
                                    "160", "--points", "1,3,2,10", "--booklet", "42"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(folder.Read("WP/EXAM1.TXT"), rig.folder.Read("WP/EXAM1.TXT"));
  EXPECT_EQ(folder.Read("X42.ANS"), rig.folder.Read("X42.ANS"));
  EXPECT_EQ(folder.Read("printed.prn"), screenPrinted);
  const std::string pdf = folder.Read("WP/EXAM1.PDF");
  // Two empty files would compare equal, so the content is checked first. A missing file already
  // fails in Read, which throws.
  ASSERT_FALSE(pdf.empty());
  EXPECT_EQ(pdf, rig.folder.Read("WP/EXAM1.PDF"));
  const std::string odt = folder.Read("WP/EXAM1.ODT");
  ASSERT_FALSE(odt.empty());
  EXPECT_EQ(odt, rig.folder.Read("WP/EXAM1.ODT"));
  EXPECT_NE(run.out.find("Booklet 42: teacher's key, side 2 printed to"), std::string::npos) << run.out;
}

// The question numbers of a test text file's questions, by their words "Question 12", in order.
std::vector<std::string> QuestionOrder(const std::string& test) {
  // Relies on the wording in BigBank: a text with "Fill 14 ____." adds "14". A heading with one of
  // these words before a number would be counted too, so the headings used with this function
  // avoid that.
  std::vector<std::string> order;
  const std::regex word(R"((Statement|Question|Fill|Explain) ([0-9]+))");
  for (auto it = std::sregex_iterator(test.begin(), test.end(), word); it != std::sregex_iterator(); ++it)
    order.push_back((*it)[2]);
  return order;
}

// The list 1,3-4 stands for booklets 1, 3 and 4, and each number is added to the test name, so
// GEO7B gives GEO7B1, GEO7B3 and GEO7B4. Booklet 2 is left out to show that a gap in the list is
// kept.
TEST(PrintCommand, SeveralBookletsGetTheirNumberAfterTheNameAndShuffleIndependently) {
  TempFolder folder;
  WriteBankFolder(folder, BigBank());
  std::filesystem::create_directory(folder.Path() / "out");
  // A relative folder, which ends up inside the test's folder, as the expected names under pdfs
  // show.
  const PrinterSetting printer("pdf:pdfs");
  std::filesystem::create_directory(folder.Path() / "pdfs");
  const ToolRun run = Tool(folder, {"print", "QUIZ", "--output", "GEO7B", "--heading", "Rivers", "--count", "40",
                                    "--points=1,1,1,1", "--booklet", "1,3-4", "--shuffle", "--folder", "out"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> expected = {
      "X1.ANS", "X3.ANS", "X4.ANS", "out/GEO7B1.ODT", "out/GEO7B3.ODT", "out/GEO7B4.ODT", "out/GEO7B1.PDF", "out/GEO7B1.TXT", "out/GEO7B3.PDF",
      "out/GEO7B3.TXT", "out/GEO7B4.PDF", "out/GEO7B4.TXT", "pdfs/1-key.pdf", "pdfs/1-sheet.pdf", "pdfs/3-key.pdf",
      "pdfs/3-sheet.pdf", "pdfs/4-key.pdf", "pdfs/4-sheet.pdf"};
  const std::vector<std::string> names = Names(folder.Path());
  // Checks only that each expected name is there, so further files do not fail the test.
  for (const std::string& name : expected) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "WP" / "GEO7B1.TXT"));  // --folder, not PATH.WP's

  // Holds one order for each booklet. Equal orders fall together in a set, so a size of 3 at the
  // end means that no two booklets agree.
  std::set<std::vector<std::string>> orders;
  std::vector<std::string> firstForty;
  for (int i = 1; i <= 40; ++i) firstForty.push_back(std::to_string(i));
  for (const char* booklet : {"1", "3", "4"}) {
    std::vector<std::string> order = QuestionOrder(folder.Read(std::string("out/GEO7B") + booklet + ".TXT"));
    // Stored before the sort below, which would make all three orders the same.
    orders.insert(order);
    // Compared as numbers, because as text "10" would come before "2".
    std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
    // Comparing the whole sorted list catches a question that is missing, repeated or from beyond
    // the first 40.
    EXPECT_EQ(order, firstForty) << "booklet " << booklet << " holds the first 40 questions once each";
  }
  EXPECT_EQ(orders.size(), 3u) << "each booklet is shuffled on its own";
}

// Without --shuffle the drawn questions keep the bank's order, so booklets 1 and 2 must have
// identical text files. The empty heading is passed on purpose as a value that is accepted.
TEST(PrintCommand, DrawTakesTheSameRandomQuestionsForEveryBookletInTheBanksOrder) {
  TempFolder folder;
  WriteBankFolder(folder, BigBank());
  const ToolRun run = Tool(folder, {"print", "QUIZ", "--output", "T", "--heading", "", "--count", "12", "--points",
                                    "1,2,3,4", "--booklet", "1-2", "--draw", "--no-grading"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string first = folder.Read("WP/T1.TXT");
  EXPECT_EQ(folder.Read("WP/T2.TXT"), first);
  const std::vector<std::string> order = QuestionOrder(first);
  // Stops here if the count is wrong, since max_element below must not be dereferenced on an empty
  // list.
  ASSERT_EQ(order.size(), 12u);
  std::vector<int> numbers;
  for (const std::string& n : order) numbers.push_back(std::stoi(n));
  // Within each part in the bank's order: the parts are of the numbers' remainders by 4.
  for (std::size_t i = 1; i < numbers.size(); ++i) {
    // Neighbours with different remainders are where one part ends and the next begins, and there
    // the number may fall. For example 5 then 9 is checked, as both leave 1, while 157 then 2 is
    // passed over.
    if (numbers[i] % 4 == numbers[i - 1] % 4) {
      EXPECT_LT(numbers[i - 1], numbers[i]) << first;
    }
  }
  // Twelve different numbers have a largest of exactly 12 only when they are 1 to 12, so any
  // larger value shows that the draw reached further. A fair draw could give those twelve, but the
  // chance is negligible.
  EXPECT_GT(*std::max_element(numbers.begin(), numbers.end()), 12) << "drawn from the whole bank, not the first 12";
  // Without grading nothing is printed, but the key files are written.
  EXPECT_TRUE(folder.Exists("X1.ANS"));
  EXPECT_TRUE(folder.Exists("X2.ANS"));
  // No printer setting is made in this test, so a file of this name is what is looked for as a
  // sign of printing.
  EXPECT_FALSE(folder.Exists("LPT1.PRN"));
}

// Each case breaks one thing in a command line that is otherwise complete, then checks the exit
// status, the reason given and that the folder has the same names as before.
TEST(PrintCommand, RefusalsComeBeforeAnythingIsWritten) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string reason;
  };
  // Leaves out --output, --count and --booklet, which the cases supply. It already holds --points,
  // so the case that adds --points again gets its "given twice" from here. Cases that need another
  // bank, heading or points write out their whole command line.
  const std::vector<std::string> base = {"print", "QUIZ", "--heading", "H", "--points", "1,1,1,1"};
  auto with = [&base](std::vector<std::string> more) {
    std::vector<std::string> all = base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // Status 2 is for a command line that is wrong in itself, status 1 for one that the bank or
  // folder cannot satisfy. So a count of 161 gives 1, as the bank has only 160 questions, while
  // 301 gives 2 whatever the bank holds. LONGNAME has eight letters and is refused because the
  // booklet number makes it nine. The heading of three escaped bytes is the euro sign, which code
  // page 437 lacks.
  const std::vector<Case> cases = {
      {with({"--output", "LONGNAME", "--count", "5", "--booklet", "1-2"}), 2, "makes the test name \"LONGNAME1\""},
      {with({"--output", "A.B", "--count", "5", "--booklet", "1"}), 2, "makes the test name"},
      {with({"--output", "A/B", "--count", "5", "--booklet", "1"}), 2, "makes the test name"},
      {with({"--output", "EXAM", "--count", "161", "--booklet", "1"}), 1, "has 160 questions in use, fewer than the 161"},
      {with({"--output", "EXAM", "--count", "301", "--booklet", "1"}), 2, "--count \"301\""},
      {with({"--output", "EXAM", "--count", "x", "--booklet", "1"}), 2, "--count \"x\""},
      {with({"--output", "EXAM", "--count", "5", "--booklet", "3-1"}), 2, "--booklet \"3-1\""},
      {with({"--output", "EXAM", "--count", "5", "--booklet", "100"}), 2, "--booklet \"100\""},
      {with({"--output", "EXAM", "--count", "5", "--booklet", "1,1"}), 2, "names booklet 1 twice"},
      {with({"--output", "EXAM", "--count", "5"}), 2, "print needs --booklet"},
      {with({"--output", "EXAM", "--count", "5", "--booklet", "1", "--points", "1"}), 2, "--points is given twice"},
      {with({"--output", "EXAM", "--count", "5", "--booklet", "1", "--colour"}), 2, "unknown option --colour"},
      {with({"--output", "EXAM", "--count=301", "--booklet", "1"}), 2, "--count \"301\""},
      {with({"--output=EXAM", "--count", "5", "--booklet", "1", "--output", "X"}), 2, "--output is given twice"},
      {with({"--output", "EXAM", "--count", "5", "--booklet"}), 2, "--booklet needs a value"},
      {with({"--output", "EXAM", "--counts", "5", "--booklet", "1"}), 2, "unknown option --counts"},
      {with({"--output", "EXAM", "--count", "5", "--booklet", "1", "--folder", "nowhere"}), 1, "does not exist"},
      {{"print", "QUIZ", "--heading", "H", "--points", "1,-1,1,1", "--output", "E", "--count", "5", "--booklet", "1"},
       2, "--points \"1,-1,1,1\""},
      {{"print", "QUIZ", "--heading", "H", "--points", "1,2,3", "--output", "E", "--count", "5", "--booklet", "1"},
       2, "--points \"1,2,3\""},
      {{"print", "QUIZ", "--heading", std::string(256, 'h'), "--points", "1,2,3,4", "--output", "E", "--count", "5",
        "--booklet", "1"},
       2, "--heading is 256 characters long; at most 255"},
      {{"print", "QUIZ", "--heading", "\xe2\x82\xac", "--points", "1,2,3,4", "--output", "E", "--count", "5",
        "--booklet", "1"},
       2, "--heading \"\xe2\x82\xac\""},
      {{"print", "NONE", "--heading", "H", "--points", "1,2,3,4", "--output", "E", "--count", "5", "--booklet", "1"},
       1, "There is no bank NONE"},
  };
  // A new folder for each case, so that files left by one wrong acceptance cannot upset the next.
  for (const Case& c : cases) {
    TempFolder folder;
    WriteBankFolder(folder, BigBank());
    const std::vector<std::string> before = Names(folder.Path());
    const ToolRun run = Tool(folder, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.reason << ": " << run.err;
    // rfind from position 0 can match only at the start, so this checks that the message begins
    // with the program's name.
    EXPECT_EQ(run.err.rfind("kwizomatic: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(Names(folder.Path()), before) << c.reason;
  }
}

// As at the program's start: the PDF printer's folder is made when it is
// missing, and one that cannot be made is refused before anything is written.
TEST(PrintCommand, ThePdfPrintersFolderIsMadeOrRefusedBeforeTheFirstFile) {
  const std::vector<std::string> arguments = {"print", "QUIZ", "--output", "EXAM", "--heading", "H", "--count", "5",
                                              "--points", "1,1,1,1", "--booklet", "1"};
  {
    // The inner block ends this folder and printer setting before the second half makes its own.
    // Otherwise two settings would be alive at once.
    TempFolder folder;
    WriteBankFolder(folder, BigBank());
    // Neither "term 2" nor "prints" exists yet, so both levels have to be made, the first with a
    // blank in its name.
    PrinterSetting setting("pdf:term 2/prints");
    const ToolRun run = Tool(folder, arguments);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* file : {"1-key.pdf", "1-sheet.pdf"})
      EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "term 2" / "prints" / file)) << file;
  }
  TempFolder folder;
  WriteBankFolder(folder, BigBank());
  // A plain file where the path needs a folder makes creating notes/prints fail, even for a user
  // with every permission.
  folder.Write("notes", "a file, not a folder");
  // Taken after notes is written, so the comparison at the end sees only what the tool adds or
  // removes.
  const std::vector<std::string> before = Names(folder.Path());
  PrinterSetting setting("pdf:notes/prints");
  const ToolRun run = Tool(folder, arguments);
  EXPECT_EQ(run.status, 1);
  // The message gives the full path, though the setting was relative, and ends with the system's
  // own text for the error.
  EXPECT_EQ(run.err, "kwizomatic: Folder not found and cannot be made: " + (folder.Path() / "notes/prints").string() +
                         " (Not a directory)\n");
  EXPECT_EQ(Names(folder.Path()), before);
}

// A value with a control character is refused, and the refusal shows it
// escaped: a message never sends the terminal a command.
TEST(PrintCommand, ValuesWithControlCharactersAreRefusedAndShownEscaped) {
  // Valid values for the options under test. Each round spoils one and leaves the other four as
  // they are, so a refusal can come only from the spoiled one.
  const std::map<std::string, std::string> base = {{"--output", "EXAM"}, {"--heading", "H"}, {"--count", "5"},
                                                   {"--points", "1,1,1,1"}, {"--booklet", "1"}};
  for (const auto& [option, value] : base) {
    TempFolder folder;
    WriteBankFolder(folder, BigBank());
    const std::vector<std::string> before = Names(folder.Path());
    std::vector<std::string> arguments = {"print", "QUIZ", "--no-grading"};
    for (const auto& [o, v] : base) {
      arguments.push_back(o);
      // Adds the escape character and [2J, the sequence that clears a terminal's screen. The
      // hexadecimal escape ends at the bracket, which is not a digit.
      arguments.push_back(o == option ? v + "\x1b[2J" : v);
    }
    const ToolRun run = Tool(folder, arguments);
    EXPECT_EQ(run.status, 2) << option << ": " << run.err;
    // The message must show the escape character as the four characters \x1B, so the spoiled count
    // reads 5\x1B[2J.
    EXPECT_NE(run.err.find(value + "\\x1B[2J"), std::string::npos) << option << ": " << run.err;
    // Checked separately, because a message could hold the escaped form and still repeat the raw
    // character elsewhere.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << option << ": " << run.err;
    EXPECT_EQ(Names(folder.Path()), before) << option;
  }
}

TEST(PrintCommand, ABankInUseIsRefused) {
  TempFolder folder;
  WriteBankFolder(folder, BigBank());
  // Held by the test itself until it ends, so the tool meets a bank that is already locked.
  BankLock lock(folder.Path() / "QUIZ.FIL", BankLock::Absent::LockNothing);
  // If the lock was not obtained, the tool would have no reason to refuse and the checks below
  // would mislead.
  ASSERT_TRUE(lock.Held());
  // Taken while the lock is held, so a file that locking might create would be in both lists.
  const std::vector<std::string> before = Names(folder.Path());
  const ToolRun run = Tool(folder, {"print", "QUIZ", "--output", "E", "--heading", "H", "--count", "5", "--points",
                                    "1,1,1,1", "--booklet", "1", "--no-grading"});
  // The command line is valid and only the bank's state stands in the way, hence 1 and not 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Bank in use by another program"), std::string::npos) << run.err;
  EXPECT_EQ(Names(folder.Path()), before);
}

}  // namespace
}  // namespace kwz
