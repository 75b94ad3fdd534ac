#pragma once
// A named bank of the current folder read and written without the screen, on
// the same files as the editor: <bankName>.FIL as file 2 and <bankName>.REC.
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "platform/base/code_page.h"
#include "platform/files/bank_lock.h"

namespace kwz {

class FileTable;

constexpr long kMaxBankRecords = 300;

enum class BankAccess { Read, Write };

class NamedBank {
 public:
  // Read: the bank must exist (53 with the reason when a file is missing).
  // Write: an absent bank is made when questions are added to it.
  NamedBank(FileTable& files, std::string bankName, BankAccess access);
  ~NamedBank();  // closes file 2
  NamedBank(const NamedBank&) = delete;
  NamedBank& operator=(const NamedBank&) = delete;

  const std::string& Name() const { return name_; }
  bool Existed() const { return existed_; }
  // The records that hold the bank's questions: 1 to the active record count
  // (no more than the file holds); none for a bank whose only active record
  // is blank, as Initialize leaves it.
  long ActiveRecords() const { return active_; }
  std::vector<QuestionRecord> ActiveQuestions();
  // The code page the bank's records hold (437 for a new bank).
  CodePage Page() const { return page_; }
  // True when some record of the bank file holds a character: its code page
  // can then no longer change.
  bool HoldsText();

  // Puts the records, which hold `page`, after the active ones and raises the
  // count file last. A new bank is made as Initialize makes one of 300
  // records, in `page`. A page other than the bank's own is written beside it
  // only for a bank whose records are all blank (failure 5 otherwise), and is
  // put back with the records when they do not all go in. Nothing is written
  // when the bank would hold more than 300.
  void Append(const std::vector<QuestionRecord>& records, CodePage page);
  void Append(const std::vector<QuestionRecord>& records) { Append(records, page_); }
  // The refusal of a page other than the bank's own for a bank that holds text.
  [[noreturn]] void FailPageChange(CodePage page) const;
  // The refusal of a bank that would hold `count` questions, past 300.
  [[noreturn]] void FailTooMany(long count) const;

 private:
  FileTable& files_;
  std::string name_;
  bool existed_ = false;
  bool open_ = false;
  long active_ = 0;
  CodePage page_ = CodePage::Cp437;
  BankLock lock_;  // held from the count read to the count written
};

}  // namespace kwz
