#include "bank/bank_undo.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>

#include "bank/bank_files.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/files/bank_lock.h"
#include "platform/files/file_table.h"
#include "platform/files/regular_file.h"

namespace kwz {
namespace {

constexpr std::string_view kHeader = "KWIZOMATIC UNDO 2\n";
constexpr std::string_view kEnd = "end\n";

// The kinds of file a booklet is written as: the test text file, its
// papers, the answer key file and the booklet's record.
const std::vector<std::string> kBookletExtensions = {"TXT", "PDF", "ODT", "ANS", "BKL"};

// Field("offset", "256") gives "offset 3", a line end, "256" and a line end. Because the length is
// stated, the bytes may hold line ends of their own, as the count text does.
std::string Field(std::string_view name, std::string_view bytes) {
  return std::string(name) + " " + std::to_string(bytes.size()) + "\n" + std::string(bytes) + "\n";
}

// Reads "name LENGTH\n" and that many bytes and a line end from the front of `text`.
bool TakeField(std::string_view& text, std::string_view name, std::string& bytes) {
  // The space is part of the comparison, so a longer name that merely begins with this one does
  // not match. From here on `text` is used up piece by piece and not restored on failure, so a
  // caller must give up after false.
  if (text.substr(0, name.size() + 1) != std::string(name) + " ") return false;
  text.remove_prefix(name.size() + 1);
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  // The test for the end of the text must come before *end is read, since the digits may be the
  // last thing there.
  if (error != std::errc() || end == text.data() || end == text.data() + text.size() || *end != '\n') return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  if (text.size() < length + 1 || text[length] != '\n') return false;
  bytes.assign(text.substr(0, length));
  text.remove_prefix(length + 1);
  return true;
}

bool TakeNumber(std::string_view& text, std::string_view name, long& value) {
  std::string digits;
  if (!TakeField(text, name, digits)) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The digits must fill the whole field: "12x" stops at the x and is refused, as is a negative
  // number.
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && value >= 0;
}

std::string IdentityText(const BankIdentity& bank) {
  return std::to_string(bank.device) + " " + std::to_string(bank.inode) + " " + std::to_string(bank.owner) + " " +
         std::to_string(bank.sizeBefore) + " " + std::to_string(bank.sizeAfter) + " " + std::to_string(bank.checksum);
}

// Reads one number and the blank after it (none after the last).
template <typename Number>
bool TakeIdentityNumber(std::string_view& text, Number& value, bool last) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (last) return text.empty();
  if (text.empty() || text[0] != ' ') return false;
  text.remove_prefix(1);
  return true;
}

bool ParseIdentity(std::string_view text, BankIdentity& bank) {
  return TakeIdentityNumber(text, bank.device, false) && TakeIdentityNumber(text, bank.inode, false) &&
         TakeIdentityNumber(text, bank.owner, false) && TakeIdentityNumber(text, bank.sizeBefore, false) &&
         TakeIdentityNumber(text, bank.sizeAfter, false) && TakeIdentityNumber(text, bank.checksum, true);
}

// The bytes before the change, which the checksum covers.
std::string_view Unchanged(std::string_view bank, long offset, std::uint64_t sizeBefore) {
  const std::uint64_t length = std::min<std::uint64_t>(static_cast<std::uint64_t>(offset), sizeBefore);
  return bank.substr(0, std::min<std::size_t>(bank.size(), static_cast<std::size_t>(length)));
}

// The words of an undo file left alone (UTF-8, for the user).
std::string LeftAlone(std::string_view bankName, std::string_view why) {
  return Cp437ToUtf8(UndoFileName(bankName)) + " left alone: " + std::string(why);
}

std::string BankFileWords(std::string_view bankName) { return Cp437ToUtf8(BankFileName(bankName)); }

// The undo file of a bank, read without following a link: the undo and the
// file it came from, or the words that say why it is not applied.
struct FoundUndo {
  std::optional<RegularFile> file;
  std::optional<BankUndo> undo;
  std::optional<std::string> leftAlone;
};

FoundUndo FindUndo(const FileTable& files, std::string_view bankName) {
  FoundUndo found;
  RegularFile file(files.Resolve(UndoFileName(bankName)), RegularFile::Access::Read);
  if (file.What() == RegularFile::Kind::Absent) return found;
  if (file.What() != RegularFile::Kind::Regular) {
    found.leftAlone = LeftAlone(bankName, "it is a link or not a plain file");
    return found;
  }
  found.undo = ParseUndoFile(file.ReadAll());
  if (!found.undo) found.leftAlone = LeftAlone(bankName, "it is not a whole undo file of this program");
  found.file = std::move(file);
  return found;
}

// Why the bank file is not the one the undo file was made for, or nullopt when it is.
std::optional<std::string> NotTheBank(const RegularFile& bank, const RegularFile& undoFile, const BankUndo& undo,
                                      std::string_view bankName) {
  if (bank.What() == RegularFile::Kind::Link) return LeftAlone(bankName, BankFileWords(bankName) + " is a symbolic link");
  if (bank.What() != RegularFile::Kind::Regular) return LeftAlone(bankName, BankFileWords(bankName) + " is not a plain file");
  const FileIdentity now = bank.Identity();
  if (now.owner != undoFile.Identity().owner)
    return LeftAlone(bankName, BankFileWords(bankName) + " and it belong to different users");
  const std::uint64_t longest = std::max(undo.bank.sizeBefore, undo.bank.sizeAfter);
  const std::string bytes = bank.ReadAll();
  if (now.device != undo.bank.device || now.inode != undo.bank.inode || now.size > longest ||
      BankChecksum(Unchanged(bytes, undo.offset, undo.bank.sizeBefore)) != undo.bank.checksum ||
      Unchanged(bytes, undo.offset, undo.bank.sizeBefore).size() <
          std::min<std::uint64_t>(static_cast<std::uint64_t>(undo.offset), undo.bank.sizeBefore))
    return LeftAlone(bankName, BankFileWords(bankName) + " is not the bank it was made for");
  return std::nullopt;
}

// The record of a new bank file (no count to come, RecordNewBankFile): the
// file it names goes while it is still empty and the count file is as it
// was; once it holds a bank, only the record goes.
std::optional<std::string> FinishNewBankFile(const FileTable& files, std::string_view bankName, const RegularFile& bank,
                                             const RegularFile& record, const BankUndo& undo) {
  if (bank.What() != RegularFile::Kind::Regular) return LeftAlone(bankName, BankFileWords(bankName) + " is not a plain file");
  const FileIdentity now = bank.Identity();
  if (now.owner != record.Identity().owner || now.device != undo.bank.device || now.inode != undo.bank.inode)
    return LeftAlone(bankName, BankFileWords(bankName) + " is not the file it was made for");
  if (now.size == 0 && files.ReadWhole(CountFileName(bankName)) == undo.countBefore) bank.Remove();
  record.Remove();
  return std::nullopt;
}

}  // namespace

bool RecordNewBankFile(const FileTable& files, std::string_view bankName, const FileIdentity& made) {
  BankUndo undo;
  undo.newBank = true;
  undo.countBeforeKnown = true;
  undo.countBefore = files.ReadWhole(CountFileName(bankName));
  undo.bank.device = made.device;
  undo.bank.inode = made.inode;
  undo.bank.owner = made.owner;
  undo.bank.checksum = BankChecksum("");
  // An undo file already there (of a bank moved away, or not this
  // program's) is not written over: the file is then made unrecorded.
  if (RegularFile(files.Resolve(UndoFileName(bankName)), RegularFile::Access::Read).What() != RegularFile::Kind::Absent)
    return false;
  files.ReplaceWholeOf(UndoFileName(bankName), UndoFileText(undo), BankFileName(bankName));
  return true;
}

std::string UndoFileName(std::string_view bankName) { return std::string(bankName) + ".UND"; }

std::uint32_t BankChecksum(std::string_view bytes) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  // In pieces, since crc32 takes a length of its own width.
  constexpr std::size_t kPiece = 1 << 20;
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::string_view piece = bytes.substr(at, kPiece);
    crc = ::crc32(crc, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
  }
  return static_cast<std::uint32_t>(crc);
}

BankIdentity IdentifyBank(const FileTable& files, std::string_view bankName, long offset, std::uint64_t sizeAfter) {
  const RegularFile bank(files.Resolve(BankFileName(bankName)), RegularFile::Access::Read);
  if (bank.What() != RegularFile::Kind::Regular)
    Fail(FAIL_ACCESS_DENIED, BankFileWords(bankName) + " is " +
                                 (bank.What() == RegularFile::Kind::Link ? "a symbolic link" : "not a plain file") +
                                 ": a bank is changed only in a file of its own");
  const FileIdentity now = bank.Identity();
  BankIdentity identity;
  identity.device = now.device;
  identity.inode = now.inode;
  identity.owner = now.owner;
  identity.sizeBefore = now.size;
  identity.sizeAfter = std::max(sizeAfter, now.size);
  identity.checksum = BankChecksum(Unchanged(bank.ReadAll(), offset, now.size));
  return identity;
}

std::string UndoFileText(const BankUndo& undo) {
  return std::string(kHeader) + Field("new", undo.newBank ? "1" : "0") + Field("offset", std::to_string(undo.offset)) +
         Field("tail", undo.tail) + Field("count", undo.newCountFile) +
         (undo.countBeforeKnown ? Field("before", undo.countBefore ? "1" + *undo.countBefore : "0") : "") +
         Field("bank", IdentityText(undo.bank)) + Field("backup", undo.backup ? "1" : "0") +
         (undo.pageBeforeKnown ? Field("page", undo.pageBefore ? "1" + *undo.pageBefore : "0") : "") +
         std::string(kEnd);
}

std::optional<BankUndo> ParseUndoFile(std::string_view text) {
  if (text.substr(0, kHeader.size()) != kHeader) return std::nullopt;
  text.remove_prefix(kHeader.size());
  BankUndo undo;
  std::string newBank;
  if (!TakeField(text, "new", newBank) || (newBank != "0" && newBank != "1")) return std::nullopt;
  undo.newBank = newBank == "1";
  if (!TakeNumber(text, "offset", undo.offset)) return std::nullopt;
  if (!TakeField(text, "tail", undo.tail) || !TakeField(text, "count", undo.newCountFile)) return std::nullopt;
  if (text.substr(0, 7) == "before ") {
    std::string before;
    if (!TakeField(text, "before", before) || before.empty() || (before[0] != '0' && before[0] != '1') ||
        (before[0] == '0' && before.size() != 1))
      return std::nullopt;
    undo.countBeforeKnown = true;
    if (before[0] == '1') undo.countBefore = before.substr(1);
  }
  std::string identity, backup;
  if (!TakeField(text, "bank", identity) || !ParseIdentity(identity, undo.bank)) return std::nullopt;
  if (!TakeField(text, "backup", backup) || (backup != "0" && backup != "1")) return std::nullopt;
  undo.backup = backup == "1";
  if (text.substr(0, 5) == "page ") {
    std::string page;
    if (!TakeField(text, "page", page) || page.empty() || (page[0] != '0' && page[0] != '1') ||
        (page[0] == '0' && page.size() != 1))
      return std::nullopt;
    undo.pageBeforeKnown = true;
    if (page[0] == '1') undo.pageBefore = page.substr(1);
  }
  if (text != kEnd) return std::nullopt;
  return undo;
}

std::optional<std::string> PutBankRight(FileTable& files, std::string_view bankName, bool keepBankFile) {
  FoundUndo found = FindUndo(files, bankName);
  if (found.leftAlone || !found.undo) return found.leftAlone;
  const BankUndo& undo = *found.undo;
  const std::string bankFile = BankFileName(bankName);
  const RegularFile bank(files.Resolve(bankFile), RegularFile::Access::ReadWrite);
  if (bank.What() == RegularFile::Kind::Absent) {
    // A new bank that was taken away again, all but its undo file.
    if (!undo.newBank || found.file->Identity().owner != ::geteuid())
      return LeftAlone(bankName, BankFileWords(bankName) + " is not there");
    found.file->Remove();
    return std::nullopt;
  }
  if (undo.newBank && undo.newCountFile.empty()) return FinishNewBankFile(files, bankName, bank, *found.file, undo);
  if (std::optional<std::string> why = NotTheBank(bank, *found.file, undo, bankName)) return why;
  const std::optional<std::string> count = files.ReadWhole(CountFileName(bankName));
  // A change that leaves the count as it was cannot be told finished: it is put back.
  const bool countUnchanged = undo.countBeforeKnown && undo.countBefore == undo.newCountFile;
  const bool finished = count && *count == undo.newCountFile && !countUnchanged;
  const bool anotherBank = undo.countBeforeKnown && count != undo.countBefore;
  if (!finished && !anotherBank) {
    if (!undo.newBank) {
      bank.PutBackTail(static_cast<std::uint64_t>(undo.offset), undo.tail);
    } else if (keepBankFile) {
      bank.PutBackTail(0, "");
    } else {
      bank.Remove();
    }
    if (undo.backup && undo.offset == 0) {
      // The pair as the change began to write it, whole.
      files.ReplaceWholeOf(BankBackupName(bankName), undo.tail, bankFile);
      if (undo.countBefore) {
        files.ReplaceWholeOf(CountBackupName(bankName), *undo.countBefore, bankFile);
      } else {
        files.Remove(CountBackupName(bankName));
      }
    }
    // The page the records were in; a new bank had none of its own. The
    // backup's page is the bank's.
    if (undo.pageBeforeKnown && undo.pageBefore) {
      files.ReplaceWholeOf(CodePageFileName(bankName), *undo.pageBefore, bankFile);
    } else if (undo.pageBeforeKnown || undo.newBank) {
      files.Remove(CodePageFileName(bankName));
    }
    if (undo.backup && undo.offset == 0 && undo.pageBeforeKnown) {
      if (undo.pageBefore) {
        files.ReplaceWholeOf(CodePageBackupName(bankName), *undo.pageBefore, bankFile);
      } else {
        files.Remove(CodePageBackupName(bankName));
      }
    }
  }
  found.file->Remove();
  return std::nullopt;
}

std::vector<std::string> PutBanksRight(FileTable& files) {
  std::vector<std::string> leftAlone;
  for (const DirectoryEntry& entry : files.Find("*.UND")) {
    if (entry.isDirectory) continue;
    try {
      const std::string bankFile = BankFileName(entry.name);
      BankLock lock(files.Resolve(bankFile), BankLock::Absent::LockNothing);
      if (!lock.Held()) {
        // No bank file was there to hold: the name is held by making one, so
        // that a program starting a bank of that name meanwhile is refused
        // rather than having its new file removed. The file made goes again,
        // and the undo file with it when it is a new bank's.
        lock = BankLock(files.Resolve(bankFile), BankLock::Absent::Create);
        if (lock.Created()) {
          files.Remove(bankFile);
          if (std::optional<std::string> why = PutBankRight(files, entry.name, false)) leftAlone.push_back(*why);
          continue;
        }
      }
      if (std::optional<std::string> why = PutBankRight(files, entry.name, false)) leftAlone.push_back(*why);
      files.RemoveLeftoversOf(UndoFileName(entry.name));
      files.RemoveLeftoversOf(CountFileName(entry.name));
    } catch (const Failure&) {
      // In use by another program, which puts it right itself; or not ours to touch.
    }
  }
  for (const DirectoryEntry& entry : files.Find("*.FIL")) {
    if (entry.isDirectory) continue;
    try {
      // Temporaries of the bank's own files that a kill cut short, while no
      // other program works on the bank.
      {
        const BankLock held(files.Resolve(BankFileName(entry.name)), BankLock::Absent::LockNothing);
        for (const std::string& name : {BankFileName(entry.name), UndoFileName(entry.name), CountFileName(entry.name),
                                        BankBackupName(entry.name), CountBackupName(entry.name)})
          files.RemoveLeftoversOf(name);
      }
    } catch (const Failure&) {
    }
  }
  // PATH.WP's, and a booklet's files' beside the bank and in the word
  // processor's folder.
  try {
    // Here also those of a bank file made under a temporary name (BankLock)
    // that a kill kept from taking its own.
    std::vector<std::string> here = kBookletExtensions;
    here.insert(here.end(), {"FIL", "REC", "UND", "FBK", "RBK", "WP"});
    files.RemoveLeftoversIn("", here);
    if (files.ReadWhole("PATH.WP")) files.RemoveLeftoversIn(ReadPathFile(files), kBookletExtensions);
  } catch (const Failure&) {
    // No word processor's folder to look in.
  }
  return leftAlone;
}

}  // namespace kwz
