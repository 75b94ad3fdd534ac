#pragma once
// The files of a question bank: <bankName>.FIL (records, file 2),
// <bankName>.REC (the active record count, file 4) and PATH.WP (the word
// processor's folder, file 5).
#include <optional>
#include <string>
#include <string_view>

#include "bank/question_record.h"
#include "kernel/context.h"
#include "platform/base/code_page.h"
#include "platform/files/bank_lock.h"
#include "platform/files/file_table.h"

namespace kwz {

// The bank's record file <bankName>.FIL and its count file <bankName>.REC.
std::string BankFileName(std::string_view bankName);
std::string CountFileName(std::string_view bankName);

// The bank's code page file <bankName>.CP: the number of the code page its
// records hold, and CR LF. A bank without one holds code page 437.
std::string CodePageFileName(std::string_view bankName);
// The code page of the bank; a file that names no page a bank can hold is
// damage (72, with its reason).
CodePage ReadBankCodePage(FileTable& files, std::string_view bankName);
// The text of the code page file of `page`; none for 437.
std::optional<std::string> CodePageFileText(CodePage page);
// Replaces (or, for 437, removes) the bank's code page file.
void WriteBankCodePage(FileTable& files, std::string_view bankName, CodePage page);

// Keeps other programs off the bank while the activity uses it: the lock on
// <bankName>.FIL, or failure 75 ("in use") at once. What a killed import
// left half done is then put right (bank_undo.h).
BankLock LockBank(FileTable& files, std::string_view bankName, BankLock::Absent absent);
// Opens <bankName>.FIL as file 2 (created when absent, never shortened).
void OpenBank(FileTable& files, std::string_view bankName);
QuestionRecord ReadRecord(FileTable& files, long recordNumber);
void WriteRecord(FileTable& files, long recordNumber, const QuestionRecord& record);
// Whole records in the open bank file.
long BankCapacity(FileTable& files);

// The most records a bank file can hold: its record numbers are 16-bit.
constexpr long kMaxActiveCount = 32767;

// The active record count from <bankName>.REC: a missing file fails with 54,
// an empty one with 62, one that holds no count (a word, a negative number,
// one above kMaxActiveCount) with 72, each with its reason.
int ReadCountFile(FileTable& files, std::string_view bankName);
// Replaces <bankName>.REC with the count as number text and CR LF.
void WriteCountFile(FileTable& files, std::string_view bankName, long count);

// The backup of a bank that Initialize is about to blank: <bankName>.FBK,
// <bankName>.RBK and, for a bank of another code page than 437, <bankName>.CBK
// (its code page file), names the listing of banks (*.FIL) does not show.
std::string BankBackupName(std::string_view bankName);
std::string CountBackupName(std::string_view bankName);
std::string CodePageBackupName(std::string_view bankName);
// True when <bankName>.FIL holds anything but blank records: Initialize
// keeps such a bank, its count file and its code page file under the backup
// names first (BankChange::keepBackup), replacing the backup before it (a
// backup of a 437 bank has no .CBK); a bank of blank records alone is not
// kept.
bool HoldsQuestions(const FileTable& files, std::string_view bankName);

// The first line of PATH.WP (54 when it is missing).
std::string ReadPathFile(FileTable& files);
// Replaces PATH.WP with the text, exactly as given, and CR LF.
void WritePathFile(FileTable& files, std::string_view path);


}  // namespace kwz
