#pragma once
// The bounds of every import, whatever its format: a file larger than any
// bank's questions could need is refused before it is read, and a reader
// stops at the first question that no bank can take. Each reader of a
// format calls MeetQuestion as it meets a question, before it reads it.
#include <cstddef>

#include "bank/bank_store.h"
#include "interchange/exchange_text.h"

namespace kwz {

// A bank of 300 questions is under 200 KB of text, but a learning platform's
// export carries markup and its pictures inline (left out on import): 50 MB of
// Moodle XML is a real bank. A larger file is refused unread.
constexpr std::size_t kMaxImportBytes = 64 * 1024 * 1024;
// The most questions one file may hold: those of a whole bank.
constexpr long kMaxQuestionsInAFile = kMaxBankRecords;

// Called by a reader for each question it meets, at the offset where the
// question begins: the one past kMaxQuestionsInAFile refuses the whole file
// there (ImportRefused, none imported even with --partial), so that no reader
// goes on through a file that no bank can hold.
void MeetQuestion(const ImportedQuestions& read, const TextLines& lines, std::size_t offset);

}  // namespace kwz
