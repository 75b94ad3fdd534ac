#pragma once
// The files of a question bank: <bankName>.FIL (records, file 2),
// <bankName>.REC (the active record count, file 4) and PATH.WP (the word
// processor's folder, file 5).
#include <string>
#include <string_view>

#include "app/context.h"
#include "bank/question_record.h"
#include "platform/bank_lock.h"

namespace kwz {

// Keeps other programs off the bank while the activity uses it: the lock on
// <bankName>.FIL, or failure 75 ("in use") at once.
BankLock LockBank(Context& c, std::string_view bankName, BankLock::Absent absent);
// Opens <bankName>.FIL as file 2 (created when absent, never shortened).
void OpenBank(Context& c, std::string_view bankName);
QuestionRecord ReadRecord(Context& c, long recordNumber);
void WriteRecord(Context& c, long recordNumber, const QuestionRecord& record);
// Whole records in the open bank file.
long BankCapacity(Context& c);

// The active record count from <bankName>.REC: a missing file fails with 54,
// an empty one with 62.
int ReadCountFile(Context& c, std::string_view bankName);
// Replaces <bankName>.REC with the count as number text and CR LF.
void WriteCountFile(Context& c, std::string_view bankName, long count);

// The first line of PATH.WP (54 when it is missing).
std::string ReadPathFile(Context& c);
// Replaces PATH.WP with the text, exactly as given, and CR LF.
void WritePathFile(Context& c, std::string_view path);

}  // namespace kwz
