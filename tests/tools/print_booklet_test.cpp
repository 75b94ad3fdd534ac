// kwizomatic print composes each booklet once: every file and page of a
// booklet shows its questions in the same order, a seed gives the same
// booklets again, and a booklet's key on file is not silently replaced.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "assembly/assembly_fixture.h"
#include "booklet/booklet.h"
#include "booklet/booklet_record.h"
#include "grading/grading_fixtures.h"
#include "platform/files/file_table.h"
#include "platform/files/replacement_set.h"
#include "support/pdf_text.h"
#include "support/test_rig.h"
#include "tools/tool_run.h"

namespace kwz {
namespace {

using test::CommandOutput;
using test::Record;
using test::ShellQuoted;
using test::TempFolder;
using test::Tool;
using test::ToolRun;

// The printer: the file printed.prn in the folder of the run.
class PrinterFileIn {
 public:
  // setenv copies the string, so the temporary path may die at the end of the statement. The last
  // argument, 1, overwrites a value already in the environment.
  explicit PrinterFileIn(const TempFolder& folder) {
    ::setenv("KWIZOMATIC_PRINTER", (folder.Path() / "printed.prn").c_str(), 1);
  }
  // The variable belongs to the whole process, so it is taken away with the object; a later run in
  // the same process that sets no printer finds none set.
  ~PrinterFileIn() { ::unsetenv("KWIZOMATIC_PRINTER"); }
};

// The printer must be a named local: it then lives until Tool has returned. As an unnamed
// temporary it would unset the variable before the run began.
ToolRun PrintIn(const TempFolder& folder, const std::vector<std::string>& arguments) {
  const PrinterFileIn printer(folder);
  return Tool(folder, arguments);
}

// 24 multiple-choice questions "Question r" whose answers differ from their
// neighbours', then 6 true/false ones: a part in another order gives another key.
std::vector<QuestionRecord> LetteredBank() {
  std::vector<QuestionRecord> bank;
  for (int r = 1; r <= 30; ++r) {
    const std::string n = std::to_string(r);
    // Field 1 is the question, 5 to 8 are the choices and 10 is the answer. As 7 mod 4 is 3, the
    // answer steps back a letter at a time: r = 1 gives D, 2 gives C, 3 gives B, 4 gives A, 5
    // gives D again. Choices "+" and "-" make a record true/false; 25 is T and 26 is F.
    if (r <= 24)
      bank.push_back(Record({{1, "Question " + n + " asks?"}, {5, "one"}, {6, "two"}, {7, "three"}, {8, "four"},
                             {10, std::string(1, "ABCD"[(r * 7) % 4])}}));
    else
      bank.push_back(Record({{1, "Question " + n + " states."}, {5, "+"}, {6, "-"}, {10, r % 2 ? "T" : "F"}}));
  }
  return bank;
}

// The count in QUIZ.REC must agree with the 30 records of LetteredBank, since the tests print with
// --count 30. PATH.WP gets one backslash and a line end.
void WriteBankFolder(const TempFolder& folder) {
  test::WriteBank(folder, "QUIZ.FIL", LetteredBank());
  folder.Write("QUIZ.REC", " 30 \r\n");
  folder.Write("PATH.WP", "\\\r\n");
}

// The extra arguments go at the end and the booklet number stays last of the fixed ones. Two tests
// rely on this to overwrite the "3" by its distance from the end: size - 2 after one extra
// argument, size - 4 after three. An option added after "--booklet", "3" would break them.
std::vector<std::string> PrintArguments(std::vector<std::string> more) {
  std::vector<std::string> arguments = {"print", "QUIZ", "--output", "EXAM", "--heading", "Order", "--count", "30",
                                        "--points", "1,2,3,4", "--booklet", "3"};
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The record numbers of the questions in the order a text shows them.
std::vector<int> QuestionOrder(const std::string& text) {
  std::vector<int> order;
  // The blank after the digits is part of the pattern: "Question 12 asks?" gives 12, while a
  // number followed by a full stop or a line end is passed over.
  const std::regex question(R"(Question ([0-9]+) )");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), question); it != std::sregex_iterator(); ++it)
    order.push_back(std::stoi((*it)[1]));
  return order;
}

// The body of the OpenDocument text: its content.xml.
std::string OdtContent(const std::string& odt) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer. It still belongs to the caller's string, which must
  // outlive the archive.
  zip_source_t* source = zip_source_buffer_create(odt.data(), odt.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (archive == nullptr) {
    // zip_open_from_source takes over the source only when it succeeds, so after a failure it has
    // to be freed here.
    zip_source_free(source);
    // ADD_FAILURE does not return, which is why it can be used in a function with a result; the
    // ASSERT macros need a void one. The empty text then yields an empty order, so the caller's
    // comparison fails too.
    ADD_FAILURE() << "not an OpenDocument file";
    return "";
  }
  std::string content;
  zip_stat_t stat;
  if (zip_stat(archive, "content.xml", 0, &stat) == 0) {
    // The size in the entry is the unpacked one, so the string can take the whole text in one
    // read. If the archive has no content.xml, the string stays empty.
    content.resize(static_cast<std::size_t>(stat.size));
    zip_file_t* file = zip_fopen(archive, "content.xml", 0);
    zip_fread(file, content.data(), stat.size);
    zip_fclose(file);
  }
  zip_close(archive);
  return content;
}

// The key file the answers of the questions in this order make.
std::string KeyFileOfOrder(const std::vector<int>& order) {
  const std::vector<QuestionRecord> bank = LetteredBank();
  std::string answers;
  // Record numbers count from 1 and the vector from 0, hence r - 1. The first byte of the answer
  // field is the letter: the order 25, 26, 1 gives "TFD".
  for (int r : order) answers += bank[static_cast<std::size_t>(r - 1)].FieldView(FIELD_ANSWER).front();
  return test::KeyFileOf(answers);
}

// The order read from EXAM.TXT is the yardstick; the PDF, the OpenDocument text, the key file and
// the booklet's record are compared with it, not with one another.
TEST(PrintBooklet, AShuffledBookletHasOneOrderOnEveryPaperAndInItsKey) {
  if (!test::HavePdftotext()) GTEST_SKIP() << "no pdftotext: install poppler-utils";
  TempFolder folder;
  WriteBankFolder(folder);
  const ToolRun run = PrintIn(folder, PrintArguments({"--shuffle"}));
  ASSERT_EQ(run.status, 0) << run.err;

  const std::vector<int> text = QuestionOrder(folder.Read("EXAM.TXT"));
  // The later steps need 30 numbers: the rotation below steps six places into the vector.
  ASSERT_EQ(text.size(), 30u);
  std::vector<int> bankOrder;
  for (int r = 1; r <= 30; ++r) bankOrder.push_back(r);
  std::vector<int> parts(text.begin(), text.end());
  // Unshuffled, the text would run 25 to 30 and then 1 to 24; moving the first six to the end
  // gives 1 to 30, which is bankOrder. Without the rotation the comparison would differ even for
  // an unshuffled booklet and prove nothing.
  std::rotate(parts.begin(), parts.begin() + 6, parts.end());  // the true/false part comes first
  ASSERT_NE(parts, bankOrder) << "the booklet was not shuffled";

  // The final "-" makes pdftotext write to standard output, where CommandOutput picks it up. The
  // path is quoted because the command goes through a shell.
  const std::string pdf = CommandOutput("pdftotext -enc UTF-8 " + ShellQuoted((folder.Path() / "EXAM.PDF").string()) + " -");
  EXPECT_EQ(QuestionOrder(pdf), text) << "the PDF paper";
  EXPECT_EQ(QuestionOrder(OdtContent(folder.Read("EXAM.ODT"))), text) << "the OpenDocument paper";
  // The expected key is built from the order on the paper, so a key made from another shuffle is
  // caught wherever the answers differ.
  EXPECT_EQ(folder.Read("X3.ANS"), KeyFileOfOrder(text)) << "the answer key file";

  const FileTable files(folder.Path());
  const Booklet booklet = ReadBookletRecord(files, "3");
  std::vector<int> recorded;
  for (const BookletQuestion& q : booklet.questions) recorded.push_back(q.bankRecord);
  EXPECT_EQ(recorded, text) << "the booklet's record";
  EXPECT_TRUE(booklet.questionsShuffled);
  // A seed of 0 in a record means that nothing was drawn, so a shuffled booklet must hold another
  // value.
  EXPECT_NE(booklet.seed, 0u);
}

// Takes the number from a line of the form "Seed 123 (--seed ". An empty result means that the run
// named no seed, which one test demands and another rules out.
std::string SeedSaid(const std::string& out) {
  std::smatch m;
  if (!std::regex_search(out, m, std::regex(R"(Seed ([0-9]+) \(--seed )"))) return "";
  return m[1];
}

// Every file a run leaves, by name, with its bytes.
std::map<std::string, std::string> Files(const TempFolder& folder) {
  // The map is keyed by bare file name, so the sets of two different folders can be compared.
  // Subfolders are not walked into.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    files[entry.path().filename().string()] = folder.Read(entry.path().filename().string());
  return files;
}

// The names of the files that differ between two such sets, or are in one only.
std::vector<std::string> Differing(const std::map<std::string, std::string>& a,
                                   const std::map<std::string, std::string>& b) {
  // The first loop takes names that are missing from b or have other bytes there; the second adds
  // those found in b alone. A name in both sets is judged once, so none is listed twice. count
  // comes before at, because at throws on a missing name.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names.push_back(name);
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names.push_back(name);
  return names;
}

// The files a booklet is made of, without what the printer took.
std::map<std::string, std::string> BookletFiles(const TempFolder& folder) {
  // A further run in the same folder may print again, so printed.prn can change while the
  // booklet's own files do not.
  std::map<std::string, std::string> files = Files(folder);
  files.erase("printed.prn");
  return files;
}

// The first run picks its own seed and reports it. The second gets the same arguments plus that
// seed in a fresh folder, so nothing left by the first run can make the results agree.
TEST(PrintBooklet, TheSeedItSaysGivesTheSameBookletsAgainByteForByte) {
  TempFolder first;
  WriteBankFolder(first);
  std::vector<std::string> arguments = {"print", "QUIZ", "--output", "EXAM", "--heading", "Order", "--points", "1,2,3,4", "--shuffle",
               "--draw", "--count", "12", "--booklet", "1-2"};
  const ToolRun run = PrintIn(first, arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string seed = SeedSaid(run.out);
  ASSERT_NE(seed, "") << run.out;

  TempFolder second;
  WriteBankFolder(second);
  // The seed is put last so that the third run can swap it through arguments.back().
  arguments.push_back("--seed");
  arguments.push_back(seed);
  const ToolRun again = PrintIn(second, arguments);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(SeedSaid(again.out), seed);
  const auto made = Files(first);
  // This takes in printed.prn and the bank files as well, since Files leaves nothing out.
  EXPECT_EQ(Differing(made, Files(second)), std::vector<std::string>{});
  // Two folders without booklets would also compare equal, so a sample of the expected names is
  // looked for.
  for (const char* name : {"EXAM1.TXT", "EXAM2.PDF", "EXAM2.ODT", "X1.ANS", "X2.BKL", "printed.prn"})
    EXPECT_TRUE(made.count(name)) << name;
  EXPECT_NE(made.at("EXAM1.TXT"), made.at("EXAM2.TXT")) << "each booklet is shuffled on its own";

  // The record keeps the seed, and another seed draws other questions.
  EXPECT_EQ(std::to_string(ReadBookletRecord(FileTable(first.Path()), "2").seed), seed);
  TempFolder third;
  WriteBankFolder(third);
  // The replacement has to differ from the reported seed: "1" serves unless the run happened to
  // pick 1, and then "2" does.
  arguments.back() = seed == "1" ? "2" : "1";
  ASSERT_EQ(PrintIn(third, arguments).status, 0);
  EXPECT_NE(third.Read("EXAM1.TXT"), made.at("EXAM1.TXT"));
}

// Neither --shuffle nor --draw is given, so no random choice is made: the output names no seed and
// the record holds 0.
TEST(PrintBooklet, NothingDrawnSaysNoSeedAndRecordsNone) {
  TempFolder folder;
  WriteBankFolder(folder);
  const ToolRun run = PrintIn(folder, PrintArguments({}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(SeedSaid(run.out), "");
  EXPECT_EQ(ReadBookletRecord(FileTable(folder.Path()), "3").seed, 0u);
}

TEST(PrintBooklet, ABookletsDifferentKeyOnFileIsKeptUnlessReplaceIsGiven) {
  TempFolder folder;
  WriteBankFolder(folder);
  ASSERT_EQ(PrintIn(folder, PrintArguments({"--shuffle", "--seed", "7"})).status, 0);
  // This snapshot is what the refused runs below are measured against. It is taken once, so a
  // change made by an earlier run would show in the later comparisons too.
  const auto handedOut = BookletFiles(folder);

  // The same booklet again is no change: it is written as it was.
  const ToolRun same = PrintIn(folder, PrintArguments({"--shuffle", "--seed", "7"}));
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(Differing(BookletFiles(folder), handedOut), std::vector<std::string>{});

  // Another order would leave the papers in the students' hands with a key that is not theirs.
  const ToolRun other = PrintIn(folder, PrintArguments({"--shuffle", "--seed", "8"}));
  // Status 1 is a refusal over the files on hand; a badly written command line gives 2, as the
  // seed test at the end shows.
  EXPECT_EQ(other.status, 1);
  EXPECT_NE(other.err.find("Booklet 3 is on file already with another answer key (X3.ANS)"), std::string::npos)
      << other.err;
  EXPECT_NE(other.err.find("--replace"), std::string::npos) << other.err;
  EXPECT_EQ(Differing(BookletFiles(folder), handedOut), std::vector<std::string>{}) << "nothing is written";

  // A record that differs (another heading) is kept as well, the key being the same.
  const ToolRun heading = PrintIn(folder, {"print", "QUIZ", "--output", "EXAM", "--heading", "Other", "--count", "30",
                                        "--points", "1,2,3,4", "--booklet", "3", "--shuffle", "--seed", "7"});
  // Seed 7 gives the same order and so the same key as on file. The refusal can then come from the
  // record alone, and the message names X3.BKL instead of X3.ANS.
  EXPECT_EQ(heading.status, 1);
  EXPECT_NE(heading.err.find("another record (X3.BKL)"), std::string::npos) << heading.err;
  EXPECT_EQ(Differing(BookletFiles(folder), handedOut), std::vector<std::string>{});

  // These are the arguments refused above plus --replace, so the option alone makes the
  // difference. The new key and the recorded seed 8 show that the booklet was really made anew.
  const ToolRun replaced = PrintIn(folder, PrintArguments({"--shuffle", "--seed", "8", "--replace"}));
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_NE(folder.Read("X3.ANS"), handedOut.at("X3.ANS"));
  EXPECT_EQ(ReadBookletRecord(FileTable(folder.Path()), "3").seed, 8u);
}

// The names in the folder that a replacement left behind: temporaries and journals.
std::vector<std::string> LeftOver(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    // A temporary has a name that begins with a dot. The directory iterator skips "." and "..", so
    // a name found here is a real entry.
    if (name[0] == '.' || name.find(".JNL") != std::string::npos) names.push_back(name);
  }
  return names;
}

TEST(PrintBooklet, EachBookletOfAClassSetIsWholeOrAsItWas) {
  TempFolder folder;
  WriteBankFolder(folder);
  // Booklet 2 gets an old test text and an old key, so that a half-made replacement could be seen:
  // a new text beside the old key.
  folder.Write("EXAM2.TXT", "booklet 2 as handed out");
  folder.Write("X2.ANS", "\"  X\"\r\n");
  ASSERT_EQ(::chmod((folder.Path() / "X2.ANS").c_str(), 0444), 0);  // booklet 2's key may not be replaced
  // With --replace, the differing old key is no ground for refusal, which leaves the read-only
  // file as the reason booklet 2 fails.
  std::vector<std::string> arguments = PrintArguments({"--replace"});
  arguments[arguments.size() - 2] = "1-2";  // --booklet 1-2
  const ToolRun set = PrintIn(folder, arguments);
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("Answer key file may not be written (read-only): " + (folder.Path() / "X2.ANS").string()),
            std::string::npos)
      << set.err;
  // The run ends with status 1 but has to say how far it came, so that the teacher knows which
  // booklets can be used.
  EXPECT_NE(set.err.find("kwizomatic: finished booklets 1; the others are as they were"), std::string::npos) << set.err;
  EXPECT_NE(set.out.find("Booklet 1: finished"), std::string::npos) << set.out;
  // Booklet 1 whole; booklet 2 as it was: no new test beside its old key, and its key never printed.
  for (const char* name : {"EXAM1.TXT", "EXAM1.PDF", "EXAM1.ODT", "X1.ANS", "X1.BKL"}) EXPECT_TRUE(folder.Exists(name)) << name;
  EXPECT_EQ(folder.Read("EXAM2.TXT"), "booklet 2 as handed out");
  EXPECT_FALSE(folder.Exists("EXAM2.PDF"));
  EXPECT_FALSE(folder.Exists("X2.BKL"));
  // The printed output is checked both ways. Finding booklet 1's key proves that printing took
  // place, so the absence of "BOOKLET #2" means something.
  const std::string printed = folder.Read("printed.prn");
  EXPECT_NE(printed.find("TEACHER'S KEY FOR Order (BOOKLET #1)"), std::string::npos);
  EXPECT_EQ(printed.find("BOOKLET #2"), std::string::npos) << "booklet 2's key was printed";
  EXPECT_EQ(LeftOver(folder), std::vector<std::string>{});
}

TEST(PrintBooklet, AKeyFileThatCannotBeKeptStopsTheBookletBeforeAnythingIsPrinted) {
  TempFolder folder;
  WriteBankFolder(folder);
  // A folder under the key file's name cannot be replaced by a file, so keeping the key must fail.
  std::filesystem::create_directory(folder.Path() / "X3.ANS");
  const ToolRun run = PrintIn(folder, PrintArguments({}));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("a folder"), std::string::npos) << run.err;
  // Printing comes after the files are in place. In the other order a key would be on paper with
  // no booklet on file to match it.
  EXPECT_FALSE(folder.Exists("printed.prn")) << "the key was printed";
  EXPECT_FALSE(folder.Exists("EXAM.TXT"));
  EXPECT_FALSE(folder.Exists("X3.BKL"));
  EXPECT_EQ(LeftOver(folder), std::vector<std::string>{});
}

TEST(PrintBooklet, APaperThatCannotBeWrittenIsNamedAndTheRestOfTheBookletIsMade) {
  TempFolder folder;
  WriteBankFolder(folder);
  // The same obstacle as for the key file above, but on the PDF paper. Its failure is reported for
  // booklet 3 and does not hold back the text, the key, the record or the printing.
  std::filesystem::create_directory(folder.Path() / "EXAM.PDF");
  const ToolRun run = PrintIn(folder, PrintArguments({}));
  EXPECT_EQ(run.status, 1) << "a booklet without its paper is not all that was asked for";
  EXPECT_NE(run.err.find("kwizomatic: booklet 3: Test paper not written: Test paper file is a folder: " +
                         (folder.Path() / "EXAM.PDF").string()),
            std::string::npos)
      << run.err;
  for (const char* name : {"EXAM.TXT", "EXAM.ODT", "X3.ANS", "X3.BKL"}) EXPECT_TRUE(folder.Exists(name)) << name;
  const std::string printed = folder.Read("printed.prn");
  EXPECT_NE(printed.find("TEACHER'S KEY FOR Order"), std::string::npos);
  EXPECT_NE(printed.find("ANSWER SHEET FOR Order"), std::string::npos);
  // The success message must be missing as well: an error beside a claim that the paper was
  // written would contradict itself.
  EXPECT_EQ(run.out.find("test paper written to"), std::string::npos) << run.out;
}

// Booklet 3 is first made in the ordinary way, then a replacement of its text and key is broken
// off on purpose, and a run for another booklet is expected to complete it.
TEST(PrintBooklet, ABookletLeftHalfReplacedIsFinishedByTheNextRun) {
  TempFolder folder;
  WriteBankFolder(folder);
  ASSERT_EQ(PrintIn(folder, PrintArguments({"--no-grading"})).status, 0);
  // A run stopped after the new test text file took its place, before the key.
  class StopAfterFirst : public ReplacementSteps {
   public:
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
      // The first two renames go through and the third fails. errno is set before the -1 is
      // returned, as a failing system call would leave it.
      if (++renames > 2) {
        errno = EIO;
        return -1;
      }
      return ReplacementSteps::Rename(from, to);
    }
    int renames = 0;
  } steps;
  {
    // The set lives in a block of its own, so it is gone before the next run starts, as it would
    // be after a stopped process.
    ReplacementSet set(folder.Path() / "X3.JNL", steps);
    set.Add(folder.Path() / "EXAM.TXT", "new text", "Test text file");
    set.Add(folder.Path() / "X3.ANS", "\"      X\"\r\n", "Answer key file");
    EXPECT_NE(test::FailureNumberOf([&] { set.Commit(); }), 0);
  }
  // This confirms where the stop fell: the new text is in place. If the number of renames before
  // it changed, the limit of 2 above would no longer hit this point.
  ASSERT_EQ(folder.Read("EXAM.TXT"), "new text");
  // Booklet 4 with output OTHER touches neither EXAM.TXT nor X3.ANS, so a change to those can come
  // only from finishing the interrupted replacement.
  const ToolRun next = PrintIn(folder, {"print", "QUIZ", "--output", "OTHER", "--heading", "H", "--count", "1",
                                        "--points", "1,1,1,1", "--booklet", "4", "--no-grading"});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("booklet 3 was left half replaced"), std::string::npos) << next.err;
  EXPECT_EQ(folder.Read("X3.ANS"), "\"      X\"\r\n") << "the key of the text now in place";
  // Once finished, the journal must be gone too, or a later run would take booklet 3 for half
  // replaced again.
  EXPECT_EQ(LeftOver(folder), std::vector<std::string>{});
}

TEST(PrintBooklet, AJournalThatCannotBeFinishedIsSaidAndStopsNothing) {
  TempFolder folder;
  WriteBankFolder(folder);
  // The folder its test text file was to go into is gone since.
  const std::string temporary = (folder.Path() / ".T.TXT.a1b2c3").string();
  folder.Write(".T.TXT.a1b2c3", "new text");
  // A journal is the header line and then a line per file: the temporary, a tab and the place it
  // is to take. The folder "gone" was not made, so the move cannot succeed.
  folder.Write("X5.JNL", std::string(kReplacementJournalHeader) + "\n" + temporary + "\t" +
                             (folder.Path() / "gone" / "T.TXT").string() + "\n");
  const ToolRun run = PrintIn(folder, PrintArguments({"--no-grading"}));
  // The trouble belongs to booklet 5, not to the booklet asked for, so it is reported without
  // changing the exit status.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("kwizomatic: booklet 5 was left half replaced by a run that was stopped, and its new files "
                         "could not all be put in place: "),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(folder.Exists("X3.BKL")) << "the run went on";
}

TEST(PrintBooklet, ShuffledChoicesAreEachBookletsOwnAndTheKeyFollows) {
  TempFolder folder;
  WriteBankFolder(folder);
  std::vector<std::string> arguments = PrintArguments({"--shuffle-choices", "--seed", "5"});
  // Three arguments follow the booklet number here, so it stands fourth from the end.
  arguments[arguments.size() - 4] = "1-2";  // --booklet 1-2
  const ToolRun run = PrintIn(folder, arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(SeedSaid(run.out), "5");
  const std::vector<QuestionRecord> bank = LetteredBank();
  const FileTable files(folder.Path());
  std::vector<std::string> choiceOrders;
  for (const char* number : {"1", "2"}) {
    SCOPED_TRACE(number);
    const Booklet booklet = ReadBookletRecord(files, number);
    EXPECT_TRUE(booklet.choicesShuffled);
    EXPECT_FALSE(booklet.questionsShuffled);
    std::string order;
    std::string keys;
    for (const BookletQuestion& q : booklet.questions) {
      const QuestionRecord& original = bank[static_cast<std::size_t>(q.bankRecord - 1)];
      if (q.type == QuestionType::TrueFalse) {
        EXPECT_EQ(q.record.Bytes(), original.Bytes()) << "true/false is left alone";
      } else {
        // The right choice is followed by its text. If the bank has D "four", was is 3; if the
        // booklet's key says B, is must be 1, and choice B of the booklet must read "four".
        const int was = original.FieldView(FIELD_ANSWER).front() - 'A';
        const int is = q.key[0] - 'A';
        EXPECT_EQ(q.record.Field(FIELD_CHOICE_A + is), original.Field(FIELD_CHOICE_A + was)) << q.number;
        // Five characters tell "one", "two", "three" and "four" apart. The texts now standing at
        // A, strung together over the questions, serve as a fingerprint of the booklet's choice
        // orders.
        order += q.record.FieldView(FIELD_CHOICE_A).substr(0, 5);
      }
      // True/false letters are gathered too, since the key file covers the whole booklet in its
      // printed order.
      keys += q.key[0];
    }
    choiceOrders.push_back(order);
    EXPECT_EQ(folder.Read(std::string("X") + number + ".ANS"), test::KeyFileOf(keys)) << "the key file follows";
    // The test text file shows the choices as the record has them.
    const BookletQuestion& first = booklet.questions[6];  // the first multiple-choice question
    EXPECT_NE(folder.Read(std::string("EXAM") + number + ".TXT").find("   A. " + first.record.Field(FIELD_CHOICE_A)),
              std::string::npos);
  }
  // The seed is fixed at 5, so this comparison gives the same result on each run and does not hang
  // on luck.
  EXPECT_NE(choiceOrders[0], choiceOrders[1]) << "each booklet orders the choices its own way";
}

TEST(PrintBooklet, ASeedThatIsNoWholeNumberIsRefused) {
  // The long number is 2 to the 64th, one more than an unsigned 64-bit integer holds: it must be
  // refused, not wrapped round to 0. The others are empty, negative, not a number and not whole.
  for (const char* seed : {"", "-1", "x", "18446744073709551616", "1.5"}) {
    TempFolder folder;
    WriteBankFolder(folder);
    const ToolRun run = PrintIn(folder, PrintArguments({"--seed", seed}));
    // Status 2 marks a usage error, found before the booklet's key is written.
    EXPECT_EQ(run.status, 2) << seed;
    EXPECT_NE(run.err.find("--seed"), std::string::npos) << run.err;
    EXPECT_FALSE(folder.Exists("X3.ANS")) << seed;
  }
}

}  // namespace
}  // namespace kwz
