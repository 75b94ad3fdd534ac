#include "assembly/booklet_setup.h"

#include <optional>
#include <string>

#include "bank/bank_files.h"
#include "bank/question_record.h"
#include "input/prompt_field.h"
#include "kernel/console_entry.h"
#include "kernel/directory_list.h"
#include "kernel/file_numbers.h"
#include "kernel/help_keyboard.h"
#include "kernel/number_text.h"
#include "kernel/program_state.h"
#include "kernel/screen_toolkit.h"
#include "platform/files/dos_names.h"
#include "platform/files/file_table.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

constexpr int kRefusalAlerts = 15;

void WriteHighlighted(Screen& s, std::string_view text) {
  HighlightOn(s);
  s.Write(text);
  HighlightOff(s);
}

constexpr std::string_view kNamePrompt = "file... (8 characters...no extension)";

void WriteNameQuestion(Screen& s, std::string_view word) {
  s.Write("Test");
  WriteHighlighted(s, word);
}

// Whole records in the bank file, measured without opening it: the test text
// file must be created before the bank file is opened (and perhaps created).
// A bank file that does not exist holds no records.
long MeasureBankCapacity(const FileTable& files, const std::string& bankName) {
  return static_cast<long>(files.SizeOf(bankName + ".FIL") / kRecordLength);
}

void AskWordProcessorPath(Context& c, BookletSetup& setup) {
  Screen& s = c.screen;
  HelpTopicScope help(c.help, HelpTopic::AssemblyPath);
  setup.wordProcessorPath = ReadPathFile(c.files);
  s.Write("The path to your word processor is  ");
  WriteHighlighted(s, setup.wordProcessorPath);
  s.NewLine();
  s.Write("Do you wish to change this (Y/N) ?");
  const char answer = AskYesNo(c.keyboard, c.bell);
  s.Write(std::string(1, answer));
  s.NewLine();
  if (answer != 'Y') return;  // kept exactly as stored, with or without a final backslash
  s.Write("Input ");
  WriteHighlighted(s, "ENTIRE ");
  setup.wordProcessorPath = WithFinalSeparator(LineEntry(c, "path "));
  WritePathFile(c.files, setup.wordProcessorPath);
}

}  // namespace

std::string WithFinalSeparator(std::string_view path) {
  std::string result(path);
  if (result.empty() || (result.back() != '\\' && result.back() != '/')) result += '\\';
  return result;
}

std::optional<SetUpBooklet> RunBookletSetup(Context& c) {
  Screen& s = c.screen;
  BookletSetup setup;

  for (;;) {
    s.Clear();
    DetectDisplay(c.screen, c.display);
    ShowDirectoryList(c.screen, c.files, "*.fil");
    HelpTopicScope help(c.help, HelpTopic::AssemblyNames);
    WriteNameQuestion(c.screen, " INPUT ");
    const std::optional<std::string> name = TextEntryOrEscape(c, kNamePrompt);
    if (!name) return std::nullopt;  // Esc: back to the menu, nothing opened
    c.bankName = WithoutOuterBlanks(*name);
    if (c.bankName.size() <= kMaxNameLength) break;
    AlertTimes(c.bell, kRefusalAlerts);
  }
  RefuseFolderPart(c.bankName);
  // A bank that is not there yet is locked once the activity creates it.
  BankLock lock = LockBank(c.files, c.bankName, BankLock::Absent::LockNothing);
  // The heading is typed, written and printed with the bank's questions.
  setup.codePage = ReadBankCodePage(c.files, c.bankName);

  for (;;) {
    HelpTopicScope help(c.help, HelpTopic::AssemblyNames);
    WriteNameQuestion(c.screen, " OUTPUT ");
    setup.outputName = WithoutOuterBlanks(TextEntry(c, kNamePrompt));
    if (setup.outputName.size() <= kMaxNameLength) break;
    AlertTimes(c.bell, kRefusalAlerts);
  }
  RefuseFolderPart(setup.outputName);  // before PATH.WP can be rewritten

  AskWordProcessorPath(c, setup);
  // A word processor's folder that is not there is said now, not after the whole dialogue.
  c.files.RequireFolder(FILE_TEST_TEXT, setup.outputName + ".TXT", setup.wordProcessorPath);

  s.Write("Make sure your printer is on line and set to 12 cpi.");
  s.NewLine();

  {
    HelpTopicScope help(c.help, HelpTopic::AssemblyHeading);
    setup.heading = TextEntry(c, "What heading would you like for this test", setup.codePage);
  }

  const int activeRecords = ReadCountFile(c.files, c.bankName);
  s.Write("There are" + NumberText(activeRecords) + " active records in your file.");
  s.NewLine();

  // The type lists and the answer key hold 300 questions, and a record past the
  // end of the bank would become a question of code-0 characters.
  const long capacity = MeasureBankCapacity(c.files, c.bankName);
  for (;;) {
    HelpTopicScope help(c.help, HelpTopic::AssemblyCount);
    setup.requestedCount = NumericItemEntry(c, "How many would you like in your test");
    if (setup.requestedCount <= kMaxQuestions && setup.requestedCount <= capacity) break;
    AlertTimes(c.bell, kRefusalAlerts);
  }

  s.Write("Booklet #'s already used...");
  s.NewLine();
  ShowDirectoryList(c.screen, c.files, "X?.ANS");

  // One empty line between the listing and the booklet prompt; at the foot of
  // the screen the listing scrolls up to make room for it on the last row.
  int row = s.Row() + 1;
  if (row > kScreenRows) {
    s.NewLine();
    row = kScreenRows;
  }
  const FieldSpec field{.row = row,
                        .column = 1,
                        .width = 3,
                        .maxLength = 2,
                        .allowed = "1234567890",
                        .exitKeys = ExitKeyList({KEY_ENTER}),
                        .flags = FIELD_KEEP_TEXT};
  setup.bookletNumber =
      PromptField(c, HelpTopic::AssemblyBooklet, field, "Enter a new booklet # (not already on file!): ").text;

  setup.bankName = c.bankName;
  if (!lock.Held()) lock = LockBank(c.files, c.bankName, BankLock::Absent::Create);
  return SetUpBooklet{std::move(lock), std::move(setup)};
}

}  // namespace kwz
