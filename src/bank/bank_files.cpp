#include "bank/bank_files.h"

#include <optional>
#include <string>

#include "bank/bank_undo.h"
#include "kernel/file_numbers.h"
#include "kernel/number_text.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_table.h"

namespace kwz {
namespace {

std::string WithExtension(std::string_view bankName, const char* extension) {
  return std::string(bankName) + extension;
}

}  // namespace

std::string BankFileName(std::string_view bankName) { return WithExtension(bankName, ".FIL"); }

std::string CountFileName(std::string_view bankName) { return WithExtension(bankName, ".REC"); }

std::string CodePageFileName(std::string_view bankName) { return WithExtension(bankName, ".CP"); }

CodePage ReadBankCodePage(FileTable& files, std::string_view bankName) {
  const std::string name = CodePageFileName(bankName);
  const std::optional<std::string> text = files.ReadWhole(name);
  if (!text) return CodePage::Cp437;
  std::string_view digits = *text;
  while (!digits.empty() && (digits.back() == '\n' || digits.back() == '\r' || digits.back() == ' ')) digits.remove_suffix(1);
  long number = 0;
  bool ok = !digits.empty() && digits.size() <= 5;
  for (char c : digits) {
    ok = ok && c >= '0' && c <= '9';
    number = number * 10 + (c - '0');
  }
  const std::optional<CodePage> page = ok ? CodePageNumbered(number) : std::nullopt;
  if (!page)
    Fail(FAIL_MEDIA_ERROR, "The code page file " + files.Resolve(name).string() +
                               " names no code page a bank can hold (" + BankCodePageNumbers() + ")");
  return *page;
}

std::optional<std::string> CodePageFileText(CodePage page) {
  if (page == CodePage::Cp437) return std::nullopt;
  return std::to_string(CodePageNumber(page)) + "\r\n";
}

void WriteBankCodePage(FileTable& files, std::string_view bankName, CodePage page) {
  const std::optional<std::string> text = CodePageFileText(page);
  if (text) {
    files.ReplaceWhole(CodePageFileName(bankName), *text);
  } else {
    files.Remove(CodePageFileName(bankName));
  }
}

BankLock LockBank(FileTable& files, std::string_view bankName, BankLock::Absent absent) {
  const std::filesystem::path path = files.PathFor(FILE_BANK, BankFileName(bankName));
  // A record file made here is first recorded as this program's, so that the
  // next start removes it if a kill leaves it empty and no bank. The record
  // goes when the work ends.
  bool recorded = false;
  BankLock lock = absent == BankLock::Absent::Create
                      ? BankLock(path,
                                 [&](const FileIdentity& made) {
                                   recorded = RecordNewBankFile(files, bankName, made);
                                   return recorded ? files.Resolve(UndoFileName(bankName)) : std::filesystem::path();
                                 })
                      : BankLock(path, absent);
  if (lock.Created()) files.NoteCreated(path, recorded ? files.Resolve(UndoFileName(bankName)) : std::filesystem::path());
  // A change a kill cut short is put right before the bank is used.
  if (lock.Held() && !lock.Created()) PutBankRight(files, bankName, true);
  return lock;
}

void OpenBank(FileTable& files, std::string_view bankName) {
  files.OpenRandom(FILE_BANK, BankFileName(bankName), kRecordLength);
}

QuestionRecord ReadRecord(FileTable& files, long recordNumber) {
  return QuestionRecord::FromBytes(files.GetRecord(FILE_BANK, recordNumber));
}

void WriteRecord(FileTable& files, long recordNumber, const QuestionRecord& record) {
  files.PutRecord(FILE_BANK, recordNumber, record.Bytes());
}

// Whole-number division leaves out a cut-off last record: a file of two and a half records counts
// as 2.
long BankCapacity(FileTable& files) { return files.Length(FILE_BANK) / kRecordLength; }

int ReadCountFile(FileTable& files, std::string_view bankName) {
  const std::string name = CountFileName(bankName);
  files.OpenInput(FILE_COUNT, name);
  const double count = files.ReadNumber(FILE_COUNT);
  files.Close(FILE_COUNT);
  // The count is never lowered below the 1 Initialize writes, and a record
  // number is a 16-bit whole number: a count outside that range is damage.
  if (count < 0 || count > kMaxActiveCount)
    Fail(FAIL_MEDIA_ERROR, FileFailureReason(FAIL_MEDIA_ERROR, FileKind(FILE_COUNT), files.PathFor(FILE_COUNT, name).string()));
  return ToWholeNumber(count);
}

namespace {

// Writes one line as the whole of the file opened under `number`: a write
// that fails (a full disk) gives the number back, the old file kept, so
// that the next try can open it again.
void WriteOnlyLine(FileTable& files, int number, std::string_view line) {
  try {
    files.WriteLine(number, line);
  } catch (const Failure&) {
    files.Abandon(number);
    throw;
  }
  files.Close(number);
}

}  // namespace

void WriteCountFile(FileTable& files, std::string_view bankName, long count) {
  files.OpenOutputAtomic(FILE_COUNT, CountFileName(bankName));
  WriteOnlyLine(files, FILE_COUNT, NumberText(count));
}

std::string BankBackupName(std::string_view bankName) { return WithExtension(bankName, ".FBK"); }

std::string CountBackupName(std::string_view bankName) { return WithExtension(bankName, ".RBK"); }

std::string CodePageBackupName(std::string_view bankName) { return WithExtension(bankName, ".CBK"); }

bool HoldsQuestions(const FileTable& files, std::string_view bankName) {
  const std::optional<std::string> records = files.ReadWhole(BankFileName(bankName));
  return records && records->find_first_not_of(' ') != std::string::npos;
}

std::string ReadPathFile(FileTable& files) {
  files.OpenInput(FILE_PATH_WP, "PATH.WP");
  std::string path = files.ReadLine(FILE_PATH_WP);
  files.Close(FILE_PATH_WP);
  return path;
}

void WritePathFile(FileTable& files, std::string_view path) {
  files.OpenOutputAtomic(FILE_PATH_WP, "PATH.WP");
  WriteOnlyLine(files, FILE_PATH_WP, path);
}

}  // namespace kwz
