#include "bank/record_moves.h"

#include <algorithm>

#include "bank/bank_files.h"
#include "bank/bank_store.h"
#include "bank/question_record.h"
#include "kernel/file_numbers.h"

namespace kwz {
namespace {

std::size_t Offset(long record) { return static_cast<std::size_t>(record - 1) * kRecordLength; }

// The records from..to (from 1) of the bank, moved by `by` records (one up
// or one down); the place they leave is filled with a blank record.
void MoveRecords(std::string& bank, long from, long to, long by) {
  if (from > to) return;
  const std::string moved = bank.substr(Offset(from), Offset(to + 1) - Offset(from));
  bank.replace(Offset(from + by), moved.size(), moved);
  const long vacated = by < 0 ? to : from;
  bank.replace(Offset(vacated), kRecordLength, QuestionRecord().Bytes());
}

// Replaces the bank file whole and opens it again as file 2.
void ReplaceBank(FileTable& files, BankLock& lock, std::string_view bankName, const std::string& bank) {
  files.Close(FILE_BANK);
  lock.ReplaceFile(bank);
  OpenBank(files, bankName);
}

}  // namespace

std::string WithRecordTakenOut(std::string_view bank, long record, long activeCount) {
  std::string result(bank);
  const long capacity = static_cast<long>(bank.size() / kRecordLength);
  if (record < 1 || record > capacity) return result;
  const long last = std::min(activeCount, capacity);
  if (record >= last) {
    // Nothing in use after it moves up.
    result.replace(Offset(record), kRecordLength, QuestionRecord().Bytes());
    return result;
  }
  MoveRecords(result, record + 1, last, -1);
  return result;
}

std::string WithBlankRecordPutIn(std::string_view bank, long record, long activeCount) {
  std::string result(bank);
  const long capacity = static_cast<long>(bank.size() / kRecordLength);
  if (!RoomForOneMore(record, activeCount, capacity)) return result;
  MoveRecords(result, record, activeCount, +1);
  return result;
}

bool RoomForOneMore(long record, long activeCount, long capacity) {
  return record >= 1 && record <= activeCount && activeCount < kMaxBankRecords && activeCount < capacity;
}

long CountAfterTakingOut(long record, long activeCount) {
  if (record > activeCount) return activeCount;
  return std::max(1L, activeCount - 1);
}

long TakeOutRecord(FileTable& files, BankLock& lock, std::string_view bankName, long record, long activeCount) {
  ReplaceBank(files, lock, bankName, WithRecordTakenOut(files.WholeRandomFile(FILE_BANK), record, activeCount));
  // Lowered only once the questions have moved up.
  const long count = CountAfterTakingOut(record, activeCount);
  WriteCountFile(files, bankName, count);
  return count;
}

long PutInBlankRecord(FileTable& files, BankLock& lock, std::string_view bankName, long record, long activeCount) {
  const std::string old = files.WholeRandomFile(FILE_BANK);
  if (!RoomForOneMore(record, activeCount, static_cast<long>(old.size() / kRecordLength))) return activeCount;
  const std::string bank = WithBlankRecordPutIn(old, record, activeCount);
  // Raised before the questions move down, so that none of them drops out of use.
  const long count = activeCount + 1;
  WriteCountFile(files, bankName, count);
  ReplaceBank(files, lock, bankName, bank);
  return count;
}

}  // namespace kwz
