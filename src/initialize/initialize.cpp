#include "initialize/initialize.h"

#include <optional>
#include <string>

#include "bank/bank_change.h"
#include "bank/bank_files.h"
#include "bank/bank_store.h"
#include "dialogues/bank_name_dialogue.h"
#include "kernel/console_entry.h"
#include "kernel/file_numbers.h"
#include "kernel/help_keyboard.h"
#include "kernel/screen_toolkit.h"
#include "platform/files/file_table.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

constexpr int kBackupRow = 25;

void ShowWhereBackupIs(Screen& s, const std::string& bankName) {
  const int row = s.Row();
  const int column = s.Column();
  s.Locate(kBackupRow, 1);
  // Never the 80th column: the row must not scroll.
  const std::string notice =
      "Old bank kept as " + BankBackupName(bankName) + " and " + CountBackupName(bankName) + " (Alt-H: how to get it back)";
  s.Write(notice.substr(0, kScreenColumns - 1));
  s.Locate(row, column);
}

}  // namespace

void RunInitialize(Context& c) {
  Screen& s = c.screen;
  HelpTopicScope help(c.help, HelpTopic::Initialize);
  const std::optional<std::string> name =
      AskBankName(c, "Danger! Danger!  This routine will destroy files already on disk!");
  if (!name) return;  // Esc: back to the menu, nothing written
  c.bankName = *name;
  const BankLock lock = LockBank(c.files, c.bankName, BankLock::Absent::Create);
  OpenBank(c.files, c.bankName);
  // The questions about to be blanked are kept, and row 25 says where.
  const bool keepBackup = HoldsQuestions(c.files, c.bankName);
  if (keepBackup) ShowWhereBackupIs(s, c.bankName);
  s.NewLine();
  s.NewLine();
  int requested = 0;
  for (;;) {
    s.Write("How many questions will you need (MAX 300)");
    requested = NumericItemEntry(c, "");
    if (requested <= kMaxBankRecords) break;
    AlertTimes(c.bell, 15);
  }

  // The backup, the blank records and the count of 1 together or not at
  // all. Records past the requested size keep their questions: the file is
  // never shortened.
  BankChange change;
  for (int record = 1; record <= requested; ++record) change.records += QuestionRecord().Bytes();
  change.newCount = 1;
  change.newBank = lock.Created();
  change.keepBackup = keepBackup;
  bool finished = false;
  ChangeBank(c.files, c.bankName, change, finished);
  c.files.Close(FILE_BANK);

  s.NewLine();
  s.Write("What is the path to your word processor?");
  s.NewLine();
  s.Write("Example - C:\\WORDPERF\\EXAMS\\");
  s.NewLine();
  WritePathFile(c.files, LineEntry(c, ""));
}

}  // namespace kwz
