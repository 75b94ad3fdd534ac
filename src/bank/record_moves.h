#pragma once
// Taking a question out of a bank and putting a blank one in: the records
// after it move, and the bank file and its count file change together.
#include <string>
#include <string_view>

#include "platform/files/file_table.h"

namespace kwz {

// The bank file's bytes with record `record` (from 1) taken out: the records
// after it, up to the count in use, move up one, and the record they leave
// at the end is blank. A record above the count is only blanked. Bytes past
// the last whole record stay as they are.
std::string WithRecordTakenOut(std::string_view bank, long record, long activeCount);
// The bank file's bytes with a blank record put in at `record`: it and the
// records after it, up to the count in use, move down one. The record after
// the count must be in the file (see RoomForOneMore).
std::string WithBlankRecordPutIn(std::string_view bank, long record, long activeCount);
// True when a question can be put in before `record`: it is in use, the
// bank holds fewer than 300 and its file has a record after the count.
bool RoomForOneMore(long record, long activeCount, long capacity);
// The count in use after `record` is taken out (never below 1).
long CountAfterTakingOut(long record, long activeCount);

// Take record `record` out of the open bank (file 2), or put a blank one in
// before it; `activeCount` becomes the count now in use. Each changes the
// bank file from that record on and the count file together, through the
// bank's undo file: a program killed at any moment leaves the bank as before
// the key or as after it, and a failure puts it back as before (as after,
// `activeCount` too, when the count file was already written). File 2 is
// open on the bank afterwards, and closed after a failure.
void TakeOutRecord(FileTable& files, std::string_view bankName, long record, long& activeCount);
void PutInBlankRecord(FileTable& files, std::string_view bankName, long record, long& activeCount);

}  // namespace kwz
