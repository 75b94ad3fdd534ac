#include "initialize/initialize.h"

#include <optional>
#include <string>

#include "bank/bank_files.h"
#include "dialogues/bank_name_dialogue.h"
#include "kernel/console_entry.h"
#include "kernel/file_numbers.h"
#include "kernel/help_keyboard.h"
#include "kernel/screen_toolkit.h"
#include "platform/files/files.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

constexpr int kMaxBankRecords = 300;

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
  s.NewLine();
  s.NewLine();
  int requested = 0;
  for (;;) {
    s.Write("How many questions will you need (MAX 300)");
    requested = NumericItemEntry(c, "");
    if (requested <= kMaxBankRecords) break;
    AlertTimes(c.bell, 15);
  }

  // Records past the requested size keep their questions: the file is never shortened.
  const QuestionRecord blank;
  for (int record = 1; record <= requested; ++record) WriteRecord(c.files, record, blank);
  c.files.Close(FILE_BANK);

  WriteCountFile(c.files, c.bankName, 1);

  s.NewLine();
  s.Write("What is the path to your word processor?");
  s.NewLine();
  s.Write("Example - C:\\WORDPERF\\EXAMS\\");
  s.NewLine();
  WritePathFile(c.files, LineEntry(c, ""));
}

}  // namespace kwz
