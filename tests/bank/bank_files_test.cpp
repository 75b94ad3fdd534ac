/*
 * Checks the layout of a question record and the bytes of the bank, count and path files. The file
 * tests work in a temporary folder: they put bytes there directly or through the functions under
 * test, then compare what is on disk, what is read back, or the failure number. The bank stays
 * open in the file table between calls, so OpenBank comes before BankCapacity, ReadRecord and
 * WriteRecord. The last test puts its own write step under the table to make replacements fail.
 */
#include "bank/bank_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "kernel/file_numbers.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"
#include "platform/files/replacement_steps.h"
#include "support/test_rig.h"

namespace kwz {
namespace {

using test::FailureNumberOf;
using test::TestRig;

// Nine fields of 70 bytes and a tenth of 12 make 642, so field 5 starts at 4 * 70 = 280 and field
// 10 at 9 * 70 = 630.
TEST(QuestionRecord, TenBlankFilledFieldsAtTheirOffsets) {
  QuestionRecord r;
  EXPECT_EQ(r.Bytes(), std::string(642, ' '));
  r.SetField(1, "What is 2+2?");
  r.SetField(5, std::string(75, 'a'));  // cut to 70
  r.SetField(10, "T");
  EXPECT_EQ(r.Field(1), "What is 2+2?" + std::string(58, ' '));
  EXPECT_EQ(r.Bytes().substr(280, 70), std::string(70, 'a'));
  // Byte 350 is the first of field 6: the five characters cut from field 5 must not spill into it.
  EXPECT_EQ(r.Bytes()[350], ' ');
  EXPECT_EQ(r.Bytes().substr(630), "T" + std::string(11, ' '));
  EXPECT_FALSE(r.FieldBlank(10));
  r.SetField(10, "");
  EXPECT_TRUE(r.FieldBlank(10));
  EXPECT_EQ(QuestionRecord::FieldOffset(10), 630);
  EXPECT_EQ(QuestionRecord::FieldWidth(9), 70);
}

// 1000 bytes hold one record of 642 and 358 bytes of a second. Record 2 comes back as those 358
// blanks and 284 zero bytes; record 5 would start at byte 2568, so it is all zeros. Neither read
// fails.
TEST(BankFiles, CapacityIsWholeRecordsAndRecordsPastTheEndReadAsCodeZero) {
  TestRig rig;
  rig.folder.Write("SMALL.FIL", std::string(1000, ' '));
  OpenBank(rig.context.files, "small");
  EXPECT_EQ(BankCapacity(rig.context.files), 1);
  QuestionRecord second = ReadRecord(rig.context.files, 2);
  EXPECT_EQ(second.Bytes().substr(0, 358), std::string(358, ' '));
  EXPECT_EQ(second.Bytes().substr(358), std::string(642 - 358, '\0'));
  EXPECT_EQ(ReadRecord(rig.context.files, 5).Bytes(), std::string(642, '\0'));
}

TEST(BankFiles, ABankOf300RecordsIs192600Bytes) {
  TestRig rig;
  OpenBank(rig.context.files, "BIG");
  for (int n = 1; n <= 300; ++n) WriteRecord(rig.context.files, n, QuestionRecord());
  EXPECT_EQ(BankCapacity(rig.context.files), 300);
  rig.files.CloseAll();
  EXPECT_EQ(rig.folder.Read("BIG.FIL").size(), 192600u);
}

TEST(BankFiles, CountFileIsANumberLineReadSkippingLeadingBlanks) {
  TestRig rig;
  WriteCountFile(rig.context.files, "MATH", 1);
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 1 \r\n");
  // No blank after the number this time, and the name is asked for in lower case: both are
  // accepted.
  rig.folder.Write("MATH.REC", "   17\r\n");
  EXPECT_EQ(ReadCountFile(rig.context.files, "math"), 17);
  EXPECT_FALSE(rig.files.IsOpen(FILE_COUNT));
}

TEST(BankFiles, AnEmptyCountFileFails62AndAMissingOne54) {
  TestRig rig;
  rig.folder.Write("EMPTY.REC", "");
  EXPECT_EQ(FailureNumberOf([&] { ReadCountFile(rig.context.files, "EMPTY"); }), 62);
  rig.files.AbandonAll();
  EXPECT_EQ(FailureNumberOf([&] { ReadCountFile(rig.context.files, "NONE"); }), 54);
}

// A count file that holds no count (a word, a negative number, more records
// than any bank file holds) is damage, not a bank of that many questions: 72,
// with the file named in the reason, and nothing read is held to a range.
TEST(BankFiles, ACountFileThatHoldsNoCountFails72NamingTheFile) {
  // 32768 is one past the largest count accepted. 70000 cut to 16 bits would be 4464, a believable
  // count, so it has to be refused rather than wrapped.
  for (const char* text : {"ABC\r\n", " -1\r\n", "12X\r\n", " 70000 \r\n", " 32768 \r\n", "1E9\r\n"}) {
    SCOPED_TRACE(text);
    TestRig rig;
    rig.folder.Write("MATH.REC", text);
    try {
      ReadCountFile(rig.context.files, "MATH");
      ADD_FAILURE() << "read a count";
    } catch (const Failure& f) {
      EXPECT_EQ(f.failureNumber, 72);
      EXPECT_NE(f.reason.find("MATH.REC"), std::string::npos) << f.reason;
    }
  }
}

TEST(BankFiles, TheLargestCountABankFileCanHoldIsReadAsItStands) {
  TestRig rig;
  rig.folder.Write("MATH.REC", " 32767 \r\n");
  EXPECT_EQ(ReadCountFile(rig.context.files, "MATH"), 32767);
  EXPECT_EQ(rig.folder.Read("MATH.REC"), " 32767 \r\n");
}

TEST(BankFiles, PathFileHoldsTheLineAsTyped) {
  TestRig rig;
  WritePathFile(rig.context.files, "C:\\WP");
  EXPECT_EQ(rig.folder.Read("PATH.WP"), "C:\\WP\r\n");
  EXPECT_EQ(ReadPathFile(rig.context.files), "C:\\WP");
  // An empty path is still a line, which reads back as "". Only a missing file fails.
  WritePathFile(rig.context.files, "");
  EXPECT_EQ(rig.folder.Read("PATH.WP"), "\r\n");
  EXPECT_EQ(ReadPathFile(rig.context.files), "");
  std::filesystem::remove(rig.folder.Path() / "PATH.WP");
  EXPECT_EQ(FailureNumberOf([&] { ReadPathFile(rig.context.files); }), 54);
}

}  // namespace
}  // namespace kwz

namespace kwz {
namespace {

// A disk that is full while `full` is set: every write of a replacement fails.
class FullWhileSet : public ReplacementSteps {
 public:
  ssize_t Write(int fd, const char* data, std::size_t size) override {
    if (full) {
      // The caller learns the cause from errno; the tests below see this ENOSPC as failure 61.
      errno = ENOSPC;
      return -1;
    }
    return ReplacementSteps::Write(fd, data, size);
  }
  bool full = true;
};

// A write that fails gives its file number back: once there is room, the
// same file table writes the count file and PATH.WP (never 55, "open already").
TEST(BankFiles, AFailedWriteLeavesNothingOpenAndTheOldFileWhole) {
  test::TempFolder folder;
  folder.Write("MATH.REC", " 1 \r\n");
  folder.Write("PATH.WP", "C:\\OLD\r\n");
  // Declared before the table, which goes on using this same object: clearing full later changes
  // what its writes do.
  FullWhileSet steps;
  FileTable files(folder.Path(), steps);
  EXPECT_EQ(FailureNumberOf([&] { WriteCountFile(files, "MATH", 2); }), 61);
  EXPECT_EQ(FailureNumberOf([&] { WritePathFile(files, "C:\\NEW"); }), 61);
  EXPECT_FALSE(files.IsOpen(FILE_COUNT));
  EXPECT_FALSE(files.IsOpen(FILE_PATH_WP));
  EXPECT_EQ(folder.Read("MATH.REC"), " 1 \r\n");
  EXPECT_EQ(folder.Read("PATH.WP"), "C:\\OLD\r\n");
  // A name starting with a dot would be a temporary file left by a failed replacement.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
  steps.full = false;
  WriteCountFile(files, "MATH", 2);
  WritePathFile(files, "C:\\NEW");
  EXPECT_EQ(folder.Read("MATH.REC"), " 2 \r\n");
  EXPECT_EQ(folder.Read("PATH.WP"), "C:\\NEW\r\n");
}

}  // namespace
}  // namespace kwz
