#pragma once
// What puts a bank back when questions added to it were not wholly added
// (the import was killed, the disk was full): the undo file <bankName>.UND,
// written before the first record and removed once the count file holds the
// new count. The count file is the mark: a count other than the new one
// means the records go back as they were, a new bank goes away; a count
// that is neither the old one nor the new one leaves the bank alone.
#include <optional>
#include <string>
#include <string_view>

namespace kwz {

class FileTable;

struct BankUndo {
  bool newBank = false;
  long offset = 0;           // where the added records start in <bankName>.FIL
  std::string tail;          // the bytes from there to the old end of the file
  std::string newCountFile;  // the count file as it is once the records are in
  // The count file as it was before (nullopt: there was none), when known:
  // a count file that is neither this nor the new one belongs to a bank put
  // there since (a copy brought back), which the undo file must not touch.
  bool countBeforeKnown = false;
  std::optional<std::string> countBefore;
  // The code page file as it was (nullopt: there was none), when the records
  // going in change the bank's page: it is put back with the records.
  bool pageBeforeKnown = false;
  std::optional<std::string> pageBefore;
};

std::string UndoFileName(std::string_view bankName);
std::string UndoFileText(const BankUndo& undo);
// nullopt for a text that is not a whole undo file.
std::optional<BankUndo> ParseUndoFile(std::string_view text);

// With the bank held (its lock), finishes what its undo file says was not
// finished: the records and the code page file put back (or a new bank's
// files removed, its code page file too, or with
// `keepBankFile` cut to nothing, for a caller that holds the file's lock and
// goes on to use the name), then the undo file removed. Nothing when there is
// no undo file, or one that is not whole.
void PutBankRight(FileTable& files, std::string_view bankName, bool keepBankFile);

// What killed work left in the folder, put right for every bank no other
// program holds: banks with an undo file, record files of no bank (empty,
// with no count file) that a killed start of a new bank left, and the
// temporaries of undo and count files that a kill cut short.
void PutBanksRight(FileTable& files);

}  // namespace kwz
