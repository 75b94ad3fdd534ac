/*
 * Gathers the old bytes, count file and, when needed, code page file into a BankUndo before
 * writing anything, then puts that on disk ahead of every other write. The count file comes last,
 * because PutBankRight compares it with the undo to tell a finished change from a half-made one. A
 * failure on the way runs that same recovery at once.
 */
#include "bank/bank_change.h"

#include <optional>

#include "bank/bank_files.h"
#include "bank/bank_undo.h"
#include "bank/question_record.h"
#include "kernel/file_numbers.h"
#include "kernel/number_text.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_table.h"
#include "platform/files/regular_file.h"

namespace kwz {
namespace {

// The count file as WriteCountFile writes it.
std::string CountFileText(long count) { return NumberText(count) + "\r\n"; }

// A count file that is missing or cannot be read counts as different, so asking this while a
// failure is handled does not replace that failure.
bool CountFileIs(const FileTable& files, std::string_view bankName, const std::string& text) {
  try {
    return files.ReadWhole(CountFileName(bankName)) == text;
  } catch (const Failure&) {
    return false;
  }
}

}  // namespace

void ChangeBank(FileTable& files, std::string_view bankName, const BankChange& change, bool& finished) {
  finished = false;
  const std::string bankFile = BankFileName(bankName);
  const std::uint64_t sizeAfter = static_cast<std::uint64_t>(change.offset) + change.records.size();
  BankUndo undo;
  undo.bank = IdentifyBank(files, bankName, change.offset, sizeAfter);
  const RegularFile bank(files.Resolve(bankFile), RegularFile::Access::Read);
  // Refused as the file table refuses to replace one: a bank made read-only
  // is not written, by the superuser neither.
  if ((bank.Identity().permissions & 0222) == 0)
    Fail(FAIL_ACCESS_DENIED, ReadOnlyFileReason(FileKind(FILE_BANK), bank.Path().string()));
  const std::string old = bank.ReadAll();
  undo.newBank = change.newBank;
  undo.offset = change.offset;
  // A change starting at or past the end of the file overwrites nothing, so the tail stays empty.
  if (static_cast<std::size_t>(change.offset) < old.size()) undo.tail = old.substr(static_cast<std::size_t>(change.offset));
  undo.newCountFile = CountFileText(change.newCount);
  undo.countBeforeKnown = true;
  undo.countBefore = files.ReadWhole(CountFileName(bankName));
  // PutBankRight rebuilds the backup from the tail, which is the whole old bank only for offset 0.
  undo.backup = change.keepBackup && change.offset == 0;
  if (undo.backup || change.changesPage) {
    undo.pageBeforeKnown = true;
    undo.pageBefore = files.ReadWhole(CodePageFileName(bankName));
  }
  try {
    files.ReplaceWholeOf(UndoFileName(bankName), UndoFileText(undo), bankFile);
    if (undo.backup) {
      files.ReplaceWholeOf(BankBackupName(bankName), old, bankFile);
      if (undo.countBefore) {
        files.ReplaceWholeOf(CountBackupName(bankName), *undo.countBefore, bankFile);
      } else {
        files.Remove(CountBackupName(bankName));
      }
      // The page of the records kept; a backup of a 437 bank has none.
      if (undo.pageBefore) {
        files.ReplaceWholeOf(CodePageBackupName(bankName), *undo.pageBefore, bankFile);
      } else {
        files.Remove(CodePageBackupName(bankName));
      }
    }
    if (change.changesPage) {
      if (change.pageFile) {
        files.ReplaceWholeOf(CodePageFileName(bankName), *change.pageFile, bankFile);
      } else {
        files.Remove(CodePageFileName(bankName));
      }
    }
    // Records count from 1: an offset of two record lengths gives record 3, and the next one goes
    // to 4.
    const long first = change.offset / kRecordLength + 1;
    for (std::size_t at = 0; at < change.records.size(); at += kRecordLength)
      files.PutRecord(FILE_BANK, first + static_cast<long>(at / kRecordLength),
                      std::string_view(change.records).substr(at, kRecordLength));
    // The records must be on disk before the count that marks them finished.
    files.Sync(FILE_BANK);
    WriteCountFile(files, bankName, change.newCount);
  } catch (const Failure&) {
    // As after a kill; the undo file stays for the next time if even that fails.
    files.Abandon(FILE_BANK);
    try {
      PutBankRight(files, bankName, false);
    } catch (const Failure&) {
    }
    // With equal old and new counts, say 12 and 12, the count file proves nothing and PutBankRight
    // undoes the records, so this stays false.
    finished = undo.newCountFile != undo.countBefore && CountFileIs(files, bankName, undo.newCountFile);
    throw;
  }
  finished = true;
  files.Remove(UndoFileName(bankName));
}

}  // namespace kwz
