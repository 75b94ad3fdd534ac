#include "bank/bank_files.h"

#include <string>

#include "app/number_text.h"
#include "platform/files.h"

namespace kwz {
namespace {

std::string WithExtension(std::string_view bankName, const char* extension) {
  return std::string(bankName) + extension;
}

}  // namespace

BankLock LockBank(Context& c, std::string_view bankName, BankLock::Absent absent) {
  return BankLock(c.files.Resolve(WithExtension(bankName, ".FIL")), absent);
}

void OpenBank(Context& c, std::string_view bankName) {
  c.files.OpenRandom(FILE_BANK, WithExtension(bankName, ".FIL"), kRecordLength);
}

QuestionRecord ReadRecord(Context& c, long recordNumber) {
  return QuestionRecord::FromBytes(c.files.GetRecord(FILE_BANK, recordNumber));
}

void WriteRecord(Context& c, long recordNumber, const QuestionRecord& record) {
  c.files.PutRecord(FILE_BANK, recordNumber, record.Bytes());
}

long BankCapacity(Context& c) { return c.files.Length(FILE_BANK) / kRecordLength; }

int ReadCountFile(Context& c, std::string_view bankName) {
  c.files.OpenInput(FILE_COUNT, WithExtension(bankName, ".REC"));
  int count = ToWholeNumber(c.files.ReadNumber(FILE_COUNT));
  c.files.Close(FILE_COUNT);
  return count;
}

void WriteCountFile(Context& c, std::string_view bankName, long count) {
  c.files.OpenOutputAtomic(FILE_COUNT, WithExtension(bankName, ".REC"));
  c.files.WriteLine(FILE_COUNT, NumberText(count));
  c.files.Close(FILE_COUNT);
}

std::string ReadPathFile(Context& c) {
  c.files.OpenInput(FILE_PATH_WP, "PATH.WP");
  std::string path = c.files.ReadLine(FILE_PATH_WP);
  c.files.Close(FILE_PATH_WP);
  return path;
}

void WritePathFile(Context& c, std::string_view path) {
  c.files.OpenOutputAtomic(FILE_PATH_WP, "PATH.WP");
  c.files.WriteLine(FILE_PATH_WP, path);
  c.files.Close(FILE_PATH_WP);
}

}  // namespace kwz
