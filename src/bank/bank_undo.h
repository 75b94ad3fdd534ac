#pragma once
// What puts a bank back when a change to it was not wholly made (the program
// was killed, the disk was full): the undo file <bankName>.UND, written
// before the first record changes and removed once the count file holds the
// new count (bank_change.h makes the changes). The count file is the mark: a
// count other than the new one means the records go back as they were, a
// new bank goes away; a count that is neither the old one nor the new one
// leaves the bank alone. A change that leaves the count as it was is always
// put back.
//
// An undo file is applied only to the bank it was made for: a regular file,
// reached without following a link, owned by the undo file's owner, of the
// device, inode and size the undo file records, whose records before the
// change still have the checksum it records. Anything else (a file planted
// in a shared folder, a bank copied or replaced since) is left alone, and
// what was left alone is said.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/regular_file.h"

namespace kwz {

class FileTable;

// The bank file an undo file was made for.
struct BankIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint32_t owner = 0;
  std::uint64_t sizeBefore = 0;  // the file's size before the change
  std::uint64_t sizeAfter = 0;   // and once it is made (never smaller)
  std::uint32_t checksum = 0;    // CRC-32 of the bytes before the change's offset, which it leaves alone
};

struct BankUndo {
  bool newBank = false;
  long offset = 0;           // where the changed records start in <bankName>.FIL
  std::string tail;          // the bytes from there to the old end of the file
  std::string newCountFile;  // the count file as it is once the records are in
  // The count file as it was before (nullopt: there was none), when known:
  // a count file that is neither this nor the new one belongs to a bank put
  // there since (a copy brought back), which the undo file must not touch.
  bool countBeforeKnown = false;
  std::optional<std::string> countBefore;
  BankIdentity bank;
  // The change began by keeping the bank (the tail from offset 0) and its
  // count file as the backup pair, .FBK and .RBK: put back, the pair is
  // written again whole.
  bool backup = false;
  // The code page file as it was (nullopt: there was none), when the change
  // writes the bank's page or keeps the backup: it is put back with the
  // records, and the backup's .CBK is written again from it.
  bool pageBeforeKnown = false;
  std::optional<std::string> pageBefore;
};

std::string UndoFileName(std::string_view bankName);
std::string UndoFileText(const BankUndo& undo);
// nullopt for a text that is not a whole undo file.
std::optional<BankUndo> ParseUndoFile(std::string_view text);

// CRC-32 of the bytes.
std::uint32_t BankChecksum(std::string_view bytes);
// The identity of <bankName>.FIL as it is now, for a change from `offset`
// that leaves the file `sizeAfter` bytes long (failure 75 with the reason
// for a link or anything but a regular file).
BankIdentity IdentifyBank(const FileTable& files, std::string_view bankName, long offset, std::uint64_t sizeAfter);

// With the bank held (its lock), finishes what its undo file says was not
// finished: the records and the code page file put back (or a new bank's
// files removed, its code page file too, or with
// `keepBankFile` cut to nothing, for a caller that holds the file's lock and
// goes on to use the name), then the undo file removed. Nothing when there
// is no undo file. An undo file that is not whole, or not made for the bank
// file that is there, is left alone: the words returned say so.
std::optional<std::string> PutBankRight(FileTable& files, std::string_view bankName, bool keepBankFile);

// Records the empty <bankName>.FIL this program is making (to hold the name;
// `made` is the new file, BankLock) in its undo file: a kill before it holds a bank leaves it empty with
// no count file, and the next start removes it. Record files of no bank the
// program did not record (a teacher's empty file) are left alone.
// False when an undo file is there already (not written over).
bool RecordNewBankFile(const FileTable& files, std::string_view bankName, const FileIdentity& made);

// What killed work left in the folder, put right for every bank no other
// program holds: banks with an undo file (among them the record files a
// killed start of a new bank left empty), and the temporaries (".NAME.XXXXXX") of replacements a kill cut short: of a bank's
// own files, PATH.WP, and a booklet's files here and in the word
// processor's folder; never a file a live program holds. Returns what was
// left alone, a line each, for the user to be told.
std::vector<std::string> PutBanksRight(FileTable& files);

}  // namespace kwz
