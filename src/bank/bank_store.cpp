#include "bank/bank_store.h"

#include <algorithm>

#include "bank/bank_change.h"
#include "bank/bank_files.h"
#include "bank/bank_undo.h"
#include "kernel/number_text.h"
#include "kernel/file_numbers.h"
#include "platform/base/failure.h"
#include "platform/files/file_table.h"

namespace kwz {
namespace {

constexpr long kInitialCount = 1;  // the count file of a new bank, as Initialize writes it

bool Exists(const FileTable& files, const std::string& name) { return !files.Find(name).empty(); }

// A record file that is empty and has no count file is no bank: what a
// killed start of a new one left.
bool IsBank(const FileTable& files, const std::string& bankName) {
  const std::string bankFile = BankFileName(bankName);
  return Exists(files, bankFile) && (files.SizeOf(bankFile) != 0 || Exists(files, CountFileName(bankName)));
}

// The one way the tools take a bank for writing: the lock that keeps other
// programs off the bank (failure 75 at once when one of them uses it), then
// the bank file opened as file 2 (created when absent).
void OpenBankForWriting(FileTable& files, const std::string& bankName, BankLock& lock) {
  if (!lock.Held()) lock = LockBank(files, bankName, BankLock::Absent::Create);
  OpenBank(files, bankName);
}

}  // namespace

NamedBank::NamedBank(FileTable& files, std::string bankName, BankAccess access)
    : files_(files), name_(std::move(bankName)) {
  // Held from before anything is read, so that what a killed import left is put right first.
  if (access == BankAccess::Write) lock_ = LockBank(files_, name_, BankLock::Absent::LockNothing);
  existed_ = IsBank(files_, name_);
  if (!existed_ && access == BankAccess::Read) Fail(FAIL_FILE_NOT_FOUND, "No bank " + name_ + " here (" + name_ + ".FIL)");
  if (existed_ && !Exists(files_, CountFileName(name_)))
    Fail(FAIL_FILE_NOT_FOUND, "The count file " + name_ + ".REC of the bank " + name_ + " is missing");
  if (!existed_) return;  // a new bank's files are made only when questions go into it
  page_ = ReadBankCodePage(files_, name_);
  if (access == BankAccess::Write) {
    OpenBankForWriting(files_, name_, lock_);
  } else {
    OpenBank(files_, name_);
  }
  open_ = true;
  const long capacity = BankCapacity(files_);
  active_ = std::clamp<long>(ReadCountFile(files_, name_), 0, capacity);
  if (active_ == 1 && ReadRecord(files_, 1).Bytes() == QuestionRecord().Bytes()) active_ = 0;
}

NamedBank::~NamedBank() {
  if (open_) files_.Close(FILE_BANK);
}

std::vector<QuestionRecord> NamedBank::ActiveQuestions() {
  std::vector<QuestionRecord> records;
  for (long n = 1; n <= active_; ++n) records.push_back(ReadRecord(files_, n));
  return records;
}

void NamedBank::FailTooMany(long count) const {
  Fail(FAIL_ILLEGAL_VALUE, name_ + " would hold " + std::to_string(count) + " questions; a bank holds at most " +
                               std::to_string(kMaxBankRecords));
}

bool NamedBank::HoldsText() {
  if (!existed_) return false;
  const std::optional<std::string> bytes = files_.ReadWhole(BankFileName(name_));
  return bytes && bytes->find_first_not_of(' ') != std::string::npos;
}

void NamedBank::FailPageChange(CodePage page) const {
  Fail(FAIL_ILLEGAL_VALUE, "The bank " + name_ + " holds its questions in code page " +
                               std::to_string(CodePageNumber(page_)) + ", not " + std::to_string(CodePageNumber(page)) +
                               ": a bank's code page is not changed under its records");
}

void NamedBank::Append(const std::vector<QuestionRecord>& records, CodePage page) {
  const long count = active_ + static_cast<long>(records.size());
  if (count > kMaxBankRecords) FailTooMany(count);
  // A new bank's page is written whatever it is: a code page file left by a
  // bank of the name removed by hand is not its page.
  const bool newPage = page != page_ || (!existed_ && files_.ReadWhole(CodePageFileName(name_)));
  if (newPage && HoldsText()) FailPageChange(page);
  if (records.empty() && existed_) {
    // A bank of blank records takes its new page and nothing else.
    if (newPage) WriteBankCodePage(files_, name_, page);
    page_ = page;
    return;
  }
  if (!open_) {
    OpenBankForWriting(files_, name_, lock_);
    open_ = true;
  }
  BankChange change;
  change.newCount = std::max(count, existed_ ? count : kInitialCount);
  change.newBank = !existed_;
  change.offset = active_ * kRecordLength;
  for (const QuestionRecord& record : records) change.records += record.Bytes();
  // A new bank is made as Initialize makes one of 300 records.
  for (long n = count; !existed_ && n < kMaxBankRecords; ++n) change.records += QuestionRecord().Bytes();
  if (newPage) change.pageFile = CodePageFileText(page);
  change.changesPage = newPage;
  bool finished = false;
  try {
    ChangeBank(files_, name_, change, finished);
  } catch (const Failure&) {
    // The bank as it was (a new one not at all), as after a kill; a new
    // bank's empty file goes when the work is abandoned.
    files_.Abandon(FILE_BANK);
    open_ = false;
    throw;
  }
  files_.Close(FILE_BANK);
  open_ = false;
  active_ = count;
  existed_ = true;
  page_ = page;
}

}  // namespace kwz
