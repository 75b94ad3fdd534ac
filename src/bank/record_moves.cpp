/*
 * Works out a bank's bytes with one record removed or a blank one added, then has them written.
 * The two With functions edit a copy in memory; TakeOutRecord and PutInBlankRecord read file 2
 * whole, call them, and pass the result to ChangeFrom, which hands ChangeBank the bytes from the
 * changed record on together with the new count. Limits are checked before MoveRecords, which does
 * not check the file's size.
 */
#include "bank/record_moves.h"

#include <algorithm>

#include "bank/bank_change.h"
#include "bank/bank_files.h"
#include "bank/bank_store.h"
#include "bank/question_record.h"
#include "kernel/file_numbers.h"
#include "platform/base/failure.h"

namespace kwz {
namespace {

// Record 1 starts at byte 0 and record 3 at 1284; a record below 1 would wrap round to a huge
// offset.
std::size_t Offset(long record) { return static_cast<std::size_t>(record - 1) * kRecordLength; }

// The records from..to (from 1) of the bank, moved by `by` records (one up
// or one down); the place they leave is filled with a blank record.
void MoveRecords(std::string& bank, long from, long to, long by) {
  if (from > to) return;
  // Copied out first, because the old and new places overlap when more than one record moves.
  const std::string moved = bank.substr(Offset(from), Offset(to + 1) - Offset(from));
  bank.replace(Offset(from + by), moved.size(), moved);
  // Right only for a move of one: moving 3 and 4 up fills 2 and 3 and leaves 4 to be blanked.
  const long vacated = by < 0 ? to : from;
  bank.replace(Offset(vacated), kRecordLength, QuestionRecord().Bytes());
}

// The bank file from record `from` on as `bank` has it, changed through
// the undo file with the count; `activeCount` follows what the disk holds.
void ChangeFrom(FileTable& files, std::string_view bankName, const std::string& bank, long from, long newCount,
                long& activeCount) {
  BankChange change;
  change.offset = static_cast<long>(Offset(from));
  // A start past the end gives no bytes here, where substr alone would throw.
  change.records = bank.substr(std::min(Offset(from), bank.size()));
  change.records.resize(change.records.size() / kRecordLength * kRecordLength);
  change.newCount = newCount;
  bool finished = false;
  try {
    ChangeBank(files, bankName, change, finished);
  } catch (const Failure&) {
    // The count file already holds the new count, so the caller's count follows it even though the
    // failure goes on.
    if (finished) activeCount = newCount;
    throw;
  }
  activeCount = newCount;
}

}  // namespace

std::string WithRecordTakenOut(std::string_view bank, long record, long activeCount) {
  std::string result(bank);
  const long capacity = static_cast<long>(bank.size() / kRecordLength);
  if (record < 1 || record > capacity) return result;
  // The count may be above what the file holds; the smaller bound keeps the move inside it.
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

void TakeOutRecord(FileTable& files, std::string_view bankName, long record, long& activeCount) {
  const std::string old = files.WholeRandomFile(FILE_BANK);
  const long capacity = static_cast<long>(old.size() / kRecordLength);
  if (record < 1 || record > capacity) return;
  ChangeFrom(files, bankName, WithRecordTakenOut(old, record, activeCount), record,
             CountAfterTakingOut(record, activeCount), activeCount);
}

void PutInBlankRecord(FileTable& files, std::string_view bankName, long record, long& activeCount) {
  const std::string old = files.WholeRandomFile(FILE_BANK);
  if (!RoomForOneMore(record, activeCount, static_cast<long>(old.size() / kRecordLength))) return;
  ChangeFrom(files, bankName, WithBlankRecordPutIn(old, record, activeCount), record, activeCount + 1, activeCount);
}

}  // namespace kwz
