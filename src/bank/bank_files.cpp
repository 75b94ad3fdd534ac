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

void OpenBank(FileTable& files, std::string_view bankName) {
  files.OpenRandom(FILE_BANK, WithExtension(bankName, ".FIL"), kRecordLength);
}

QuestionRecord ReadRecord(FileTable& files, long recordNumber) {
  return QuestionRecord::FromBytes(files.GetRecord(FILE_BANK, recordNumber));
}

void WriteRecord(FileTable& files, long recordNumber, const QuestionRecord& record) {
  files.PutRecord(FILE_BANK, recordNumber, record.Bytes());
}

long BankCapacity(FileTable& files) { return files.Length(FILE_BANK) / kRecordLength; }

int ReadCountFile(FileTable& files, std::string_view bankName) {
  files.OpenInput(FILE_COUNT, WithExtension(bankName, ".REC"));
  int count = ToWholeNumber(files.ReadNumber(FILE_COUNT));
  files.Close(FILE_COUNT);
  return count;
}

void WriteCountFile(FileTable& files, std::string_view bankName, long count) {
  files.OpenOutputAtomic(FILE_COUNT, WithExtension(bankName, ".REC"));
  files.WriteLine(FILE_COUNT, NumberText(count));
  files.Close(FILE_COUNT);
}

void OpenBank(Context& c, std::string_view bankName) { OpenBank(c.files, bankName); }

QuestionRecord ReadRecord(Context& c, long recordNumber) { return ReadRecord(c.files, recordNumber); }

void WriteRecord(Context& c, long recordNumber, const QuestionRecord& record) {
  WriteRecord(c.files, recordNumber, record);
}

long BankCapacity(Context& c) { return BankCapacity(c.files); }

int ReadCountFile(Context& c, std::string_view bankName) { return ReadCountFile(c.files, bankName); }

void WriteCountFile(Context& c, std::string_view bankName, long count) {
  WriteCountFile(c.files, bankName, count);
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
