#include "bank/bank_undo.h"

#include <charconv>

#include "bank/bank_files.h"
#include "platform/base/failure.h"
#include "platform/files/bank_lock.h"
#include "platform/files/file_table.h"

namespace kwz {
namespace {

constexpr std::string_view kHeader = "KWIZOMATIC UNDO 1\n";
constexpr std::string_view kEnd = "end\n";

std::string Field(std::string_view name, std::string_view bytes) {
  return std::string(name) + " " + std::to_string(bytes.size()) + "\n" + std::string(bytes) + "\n";
}

// Reads "name LENGTH\n" and that many bytes and a line end from the front of `text`.
bool TakeField(std::string_view& text, std::string_view name, std::string& bytes) {
  if (text.substr(0, name.size() + 1) != std::string(name) + " ") return false;
  text.remove_prefix(name.size() + 1);
  std::size_t length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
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
  return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() && value >= 0;
}

}  // namespace

std::string UndoFileName(std::string_view bankName) { return std::string(bankName) + ".UND"; }

std::string UndoFileText(const BankUndo& undo) {
  return std::string(kHeader) + Field("new", undo.newBank ? "1" : "0") + Field("offset", std::to_string(undo.offset)) +
         Field("tail", undo.tail) + Field("count", undo.newCountFile) +
         (undo.countBeforeKnown ? Field("before", undo.countBefore ? "1" + *undo.countBefore : "0") : "") +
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
  if (text != kEnd) return std::nullopt;
  return undo;
}

void PutBankRight(FileTable& files, std::string_view bankName, bool keepBankFile) {
  const std::optional<std::string> text = files.ReadWhole(UndoFileName(bankName));
  if (!text) return;
  const std::optional<BankUndo> undo = ParseUndoFile(*text);
  if (!undo) return;  // not one this program wrote whole: left alone
  const std::string bankFile = BankFileName(bankName);
  const std::optional<std::string> count = files.ReadWhole(CountFileName(bankName));
  const bool finished = count && *count == undo->newCountFile;
  const bool anotherBank = undo->countBeforeKnown && count != undo->countBefore;
  if (!finished && !anotherBank) {
    if (!undo->newBank) {
      files.PutBackTail(bankFile, undo->offset, undo->tail);
    } else if (keepBankFile) {
      files.PutBackTail(bankFile, 0, "");
    } else {
      files.Remove(bankFile);
    }
  }
  files.Remove(UndoFileName(bankName));
}

void PutBanksRight(FileTable& files) {
  for (const DirectoryEntry& entry : files.Find("*.UND")) {
    if (entry.isDirectory) continue;
    try {
      const std::string bankFile = BankFileName(entry.name);
      BankLock lock(files.Resolve(bankFile), BankLock::Absent::LockNothing);
      if (!lock.Held()) {
        // No bank file was there to hold: the name is held by making one, so
        // that a program starting a bank of that name meanwhile is refused
        // rather than having its new file removed. With nothing to put back,
        // the undo file and the file made go.
        lock = BankLock(files.Resolve(bankFile), BankLock::Absent::Create);
        if (lock.Created()) {
          files.Remove(UndoFileName(entry.name));
          files.Remove(bankFile);
          continue;
        }
      }
      PutBankRight(files, entry.name, false);
      files.RemoveLeftoversOf(UndoFileName(entry.name));
      files.RemoveLeftoversOf(CountFileName(entry.name));
    } catch (const Failure&) {
      // In use by another program, which puts it right itself; or not ours to touch.
    }
  }
  for (const DirectoryEntry& entry : files.Find("*.FIL")) {
    if (entry.isDirectory) continue;
    try {
      // Temporaries of an undo or count file that a kill cut short.
      files.RemoveLeftoversOf(UndoFileName(entry.name));
      files.RemoveLeftoversOf(CountFileName(entry.name));
      const std::string recordFile = BankFileName(entry.name);
      if (files.SizeOf(recordFile) != 0 || files.ReadWhole(CountFileName(entry.name))) continue;
      const BankLock lock(files.Resolve(recordFile), BankLock::Absent::LockNothing);
      if (lock.Held() && files.SizeOf(recordFile) == 0 && !files.ReadWhole(CountFileName(entry.name)))
        files.Remove(recordFile);
    } catch (const Failure&) {
    }
  }
}

}  // namespace kwz
