// The disk's operations close every descriptor they open, whether they end
// well or fail: a program that runs all week must not run out of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/failure.h"
#include "platform/files/bank_lock.h"
#include "platform/files/exchange_file.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_table.h"
#include "support/open_descriptors.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

namespace fs = std::filesystem;
using test::FailureNumberOf;
using test::OpenDescriptors;
using test::TempFolder;

// One operation and the failure number it should end with; run gets a folder already prepared with
// IN.TXT and an empty SUB.
struct DiskCase {
  const char* what;
  std::function<void(const TempFolder&)> run;
  int failureNumber;  // 0: it ends well
};

// Compares the open descriptors before and after each operation. The objects live inside the
// lambdas, so their destructors have run by the time of the second look, even when an exception
// ended the work.
TEST(OpenDescriptors, EveryDiskOperationClosesWhatItOpened) {
  const std::vector<DiskCase> cases = {
      {"a file read whole", [](const TempFolder& f) {
         FileTable files(f.Path());
         files.OpenInput(1, "IN.TXT");
         files.ReadLine(1);
         files.Close(1);
       }, 0},
      {"a folder opened for reading", [](const TempFolder& f) {
         FileTable files(f.Path());
         // On Linux a folder can be opened read-only and it is the read that gives EISDIR, so a
         // descriptor may already be open when the failure comes.
         files.OpenInput(1, "SUB");
       }, FailureForErrno(EISDIR)},
      {"a file and a folder read whole by name", [](const TempFolder& f) {
         const FileTable files(f.Path());
         files.ReadWhole("IN.TXT");
         // The first read ends well and this one fails, so both ways out are covered in one case.
         files.ReadWhole("SUB");
       }, FailureForErrno(EISDIR)},
      {"a record file and a replaced file, closed", [](const TempFolder& f) {
         FileTable files(f.Path());
         files.OpenRandom(2, "BANK.FIL", 10);
         files.PutRecord(2, 1, "record");
         files.OpenOutputAtomic(1, "OUT.TXT");
         files.WriteLine(1, "new");
         files.CloseAll();
       }, 0},
      {"a replacement abandoned after a failure", [](const TempFolder& f) {
         FileTable files(f.Path());
         files.OpenOutputAtomic(1, "OUT.TXT");
         files.WriteLine(1, "half");
         files.AbandonAll();
       }, 0},
      {"a replacement in a folder that is not there", [](const TempFolder& f) {
         ReplaceWholeFile(f.Path() / "GONE" / "OUT.TXT", "new");
       }, 76},
      {"a whole file replaced", [](const TempFolder& f) { ReplaceWholeFile(f.Path() / "OUT.TXT", "new"); }, 0},
      {"an exchange file read", [](const TempFolder& f) { ReadExchangeFile(f.Path(), "in.txt", 1024); }, 0},
      {"a bank lock taken and let go", [](const TempFolder& f) {
         BankLock lock(f.Path() / "BANK.FIL", BankLock::Absent::Create);
         lock.Release();
         // Succeeds only if Release really let go: while a lock is held, a second one is refused
         // with 75, as the next case shows.
         BankLock again(f.Path() / "BANK.FIL", BankLock::Absent::Create);
       }, 0},
      {"a bank another program holds", [](const TempFolder& f) {
         const BankLock first(f.Path() / "BANK.FIL", BankLock::Absent::Create);
         // Taken while the first lock is held, so its descriptor is part of the baseline and any
         // extra one belongs to the refused lock.
         const auto before = OpenDescriptors();
         const int refused = FailureNumberOf([&] { BankLock second(f.Path() / "BANK.FIL", BankLock::Absent::Create); });
         EXPECT_EQ(refused, 75);
         EXPECT_EQ(OpenDescriptors(), before) << "the refused lock's descriptor stayed open";
       }, 0},
  };
  for (const DiskCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("IN.TXT", "line\r\n");
    fs::create_directory(folder.Path() / "SUB");
    // Taken after the folder is prepared, so the comparison covers the operation alone.
    const auto before = OpenDescriptors();
    // FailureNumberOf gives 0 when nothing was thrown, which is how the cases that end well are
    // checked.
    EXPECT_EQ(FailureNumberOf([&] { c.run(folder); }), c.failureNumber);
    EXPECT_EQ(OpenDescriptors(), before);
  }
}

}  // namespace
}  // namespace kwz
