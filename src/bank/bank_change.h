#pragma once
// A change to a bank's record file and its count file made whole or not at
// all, through the bank's undo file (bank_undo.h): the import adding
// questions, F7 and F8 moving records, Initialize blanking them.
#include <optional>
#include <string>
#include <string_view>

namespace kwz {

class FileTable;

struct BankChange {
  long offset = 0;       // where the change starts in <bankName>.FIL: a record's first byte
  std::string records;   // whole records, from there on; the file is never shortened
  long newCount = 0;     // the count file once the change is made
  bool newBank = false;  // the record file was made for this change: undone, it goes
  // Before any record changes, the bank and its count file are kept as the
  // backup pair (.FBK and .RBK); the change must start at the first record.
  bool keepBackup = false;
  // The change gives the bank a code page file of this text (none: the file
  // goes), put back with the records when the change is undone.
  bool changesPage = false;
  std::optional<std::string> pageFile;
};

// Makes the change on the bank open as file 2, with the bank held (its
// lock): the undo file first, with the bank's permissions, then the backup
// pair when asked (and the code page file's backup, .CBK), the code page
// file when it changes, the records (on the disk), the count file, and the undo
// file removed. A kill at any moment leaves the bank as it was or, once the
// count file is written, as it is after; the next user of the bank puts it
// right. A bank file that is a link, no plain file or read-only is refused
// (75) before anything is written. On a failure, file 2 is closed and the
// bank put back before the failure goes on; `finished` then says whether it
// was already whole (the count file written) and stays so.
void ChangeBank(FileTable& files, std::string_view bankName, const BankChange& change, bool& finished);

}  // namespace kwz
