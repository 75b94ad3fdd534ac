#include "editor/question_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "bank/bank_files.h"
#include "bank/bank_undo.h"
#include "bank/record_moves.h"
#include "dialogues/bank_name_dialogue.h"
#include "editor/editor_screen.h"
#include "editor/search_and_goto.h"
#include "input/prompt_field.h"
#include "kernel/console_entry.h"
#include "kernel/error_handler.h"
#include "kernel/file_numbers.h"
#include "kernel/help_keyboard.h"
#include "kernel/number_text.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/failure.h"
#include "platform/base/screen.h"
#include "platform/base/terminal_signals.h"
#include "platform/files/file_table.h"

namespace kwz {
namespace {

// Eight characters, so that every field starts in column 9.
std::string FieldLabel(int k) {
  if (k <= 4) return "Q.Pt " + std::to_string(k) + ": ";
  if (k <= 9) return std::string("Choi ") + static_cast<char>(k + 60) + ": ";
  return "Answer: ";
}

// The keys that end a record field: the moves between records, delete and insert.
std::string RecordFieldKeys() { return RecordMoveKeys() + ExitKeyList({KEY_F7, KEY_F8}); }

void WriteCurrentRecord(FileTable& files, const EditorState& e) { WriteRecord(files, e.currentRecord, e.buffer); }

// True for Y: the count file has then been rewritten and every file closed.
bool ConfirmQuit(Context& c, EditorState& e) {
  Screen& s = c.screen;
  s.Locate(kEditorMessageRow, 1);
  s.SetCursorVisible(false);
  s.SetColours(BLINK + COLOUR_WHITE, COLOUR_BLACK);
  CenterText(c.screen, kEditorMessageRow, "ARE YOU SURE (Y/N) ?");
  char answer = 'N';
  {
    HelpTopicScope help(c.help, HelpTopic::EditorQuit);
    answer = AskYesNo(c.keyboard, c.bell);
  }
  if (answer == 'N') {
    HighlightOff(c.screen);
    CenterText(c.screen, kEditorMessageRow, std::string(21, ' '));
    ShowRecordHeader(c.screen, e.currentRecord);
    return false;
  }
  HighlightOff(c.screen);
  // The count first, while the bank is still open: when it cannot be written
  // (a full disk) the teacher is told and stays in the editor with every
  // record and the raised count, to make room and press F10 again.
  try {
    WriteCountFile(c.files, c.bankName, e.activeCount);
  } catch (const Failure& f) {
    ShowRunTimeError(c, f.failureNumber, f.reason);
    DrawFunctionKeyLine(c.screen);
    CenterText(c.screen, kEditorMessageRow, std::string(21, ' '));
    ShowRecordHeader(c.screen, e.currentRecord);
    return false;
  }
  c.files.CloseAll();
  return true;
}

// A stop (the window closed, SIGHUP or SIGTERM) keeps the work as F10 Y
// does: the record on screen, with what was typed into its field, and the
// count. The program is ending: what cannot be written is not reported.
void KeepWorkOnStop(Context& c, EditorState& e) {
  try {
    if (c.files.IsOpen(FILE_BANK)) WriteCurrentRecord(c.files, e);
    WriteCountFile(c.files, c.bankName, e.activeCount);
    c.files.CloseAll();
  } catch (const Failure&) {
  }
}

// Row 25 blank, short of the last column so that the screen does not scroll.
void BlankKeyLine(Screen& s) {
  s.Locate(kFunctionKeyRow, 1);
  s.Write(std::string(kScreenColumns - 1, ' '));
}

// F7's question stands on row 25 in the place of the key line, which comes
// back after the answer. True for Y.
bool ConfirmDelete(Context& c, long record) {
  Screen& s = c.screen;
  s.SetCursorVisible(false);
  HighlightOff(s);
  BlankKeyLine(s);
  s.SetColours(BLINK + COLOUR_WHITE, COLOUR_BLACK);
  CenterText(s, kFunctionKeyRow, "DELETE RECORD #" + ShortNumberText(record) + " (Y/N) ?");
  char answer = 'N';
  {
    HelpTopicScope help(c.help, HelpTopic::EditorDelete);
    answer = AskYesNo(c.keyboard, c.bell);
  }
  HighlightOff(s);
  BlankKeyLine(s);
  DrawFunctionKeyLine(s);
  return answer == 'Y';
}

// F7: the record on screen goes, after a Y; the one that moved up into its
// place is shown (the new last one when the last went).
void DeleteCurrentRecord(Context& c, EditorState& e) {
  if (!ConfirmDelete(c, e.currentRecord)) return;  // back to the same field
  const long record = e.currentRecord;
  const bool inUse = record <= e.activeCount;
  TakeOutRecord(c.files, c.bankName, record, e.activeCount);
  if (inUse && e.currentRecord > e.activeCount) e.currentRecord = e.activeCount;
  LoadRecord(c, e);
}

// F8: a blank record before the one on screen, which is then shown; the bell
// when the bank holds 300, when its file has no record left after the count,
// or when the record on screen is not in use.
void InsertBeforeCurrentRecord(Context& c, EditorState& e) {
  if (!RoomForOneMore(e.currentRecord, e.activeCount, e.capacity)) {
    Alert(c.bell);
    return;  // back to the same field
  }
  PutInBlankRecord(c.files, c.bankName, e.currentRecord, e.activeCount);
  LoadRecord(c, e);
}

}  // namespace

void LoadRecord(Context& c, EditorState& e) {
  if (e.currentRecord < 1) e.currentRecord = 1;
  if (e.currentRecord > e.capacity) e.currentRecord = e.capacity;
  e.buffer = ReadRecord(c.files, e.currentRecord);
  for (int k = 1; k <= kRecordFields; ++k) e.filledFlags[k] = !e.buffer.FieldBlank(k);
  ShowRecordHeader(c.screen, e.currentRecord);
  for (int k = 1; k <= kRecordFields; ++k) RunRecordField(c, e, k, true);
  e.currentField = 1;
}

KeyCode RunRecordField(Context& c, EditorState& e, int k, bool displayOnly) {
  const int maxLength = QuestionRecord::FieldWidth(k);
  // An unfilled field starts empty, so the first character typed goes to its first cell.
  std::string text = (displayOnly || e.filledFlags[k]) ? e.buffer.Field(k) : std::string();
  const FieldSpec field{.row = k + 3,
                        .column = 1,
                        .width = maxLength + 1,
                        .maxLength = maxLength,
                        .exitKeys = RecordFieldKeys(),
                        .flags = FIELD_KEEP_TEXT + FIELD_CURSOR_PAST_END + FIELD_STOP_ENDS_EDIT,
                        .displayOnly = displayOnly,
                        .codePage = e.codePage};
  const FieldAnswer answer = PromptField(c, EditorFieldTopic(k), field, FieldLabel(k), std::move(text));
  if (displayOnly) return KEY_ENTER;
  if (answer.changed) {
    e.buffer.SetField(k, answer.text);
    // Also when emptied: the stored blanks are what the teacher left there.
    e.filledFlags[k] = true;
  }
  // Asked to stop in the middle of a field: what was typed is in the record
  // now, and the stop goes on to end the program, the record kept.
  if (answer.exitKey == KEY_STOP) throw TerminalStop(answer.stopSignal);
  return answer.exitKey;
}

std::string RecordMoveKeys() {
  return ExitKeyList({KEY_ENTER, KEY_DOWN, KEY_UP, KEY_F4, KEY_F5, KEY_F2, KEY_F1, KEY_F3, KEY_F10, KEY_F6});
}

void EditRecords(Context& c, EditorState& e) {
  for (;;) {
    KeyCode key = RunRecordField(c, e, e.currentField, false);
    switch (key) {
      case KEY_ENTER:
      case KEY_DOWN:
        e.currentField = e.currentField % kRecordFields + 1;
        break;
      case KEY_UP:
        e.currentField = e.currentField == 1 ? kRecordFields : e.currentField - 1;
        break;
      case KEY_F1:
        WriteCurrentRecord(c.files, e);
        e.currentRecord = 1;
        LoadRecord(c, e);
        break;
      case KEY_F2:
        WriteCurrentRecord(c.files, e);
        e.currentRecord = e.activeCount;
        LoadRecord(c, e);
        break;
      case KEY_F3:
        WriteCurrentRecord(c.files, e);
        RunSearch(c, e);
        break;
      case KEY_F4:
        WriteCurrentRecord(c.files, e);
        e.currentRecord -= 1;
        LoadRecord(c, e);
        break;
      case KEY_F5:
        WriteCurrentRecord(c.files, e);
        if (e.currentRecord < e.capacity) e.currentRecord += 1;
        // Paging past the last active record is the one way the bank grows.
        if (e.currentRecord > e.activeCount) e.activeCount = e.currentRecord;
        LoadRecord(c, e);
        break;
      case KEY_F6:
        WriteCurrentRecord(c.files, e);
        RunGoTo(c, e);
        break;
      case KEY_F7:
        WriteCurrentRecord(c.files, e);
        DeleteCurrentRecord(c, e);
        break;
      case KEY_F8:
        WriteCurrentRecord(c.files, e);
        InsertBeforeCurrentRecord(c, e);
        break;
      case KEY_F10:
        WriteCurrentRecord(c.files, e);
        if (ConfirmQuit(c, e)) return;
        break;
      default:
        break;
    }
  }
}

void RunQuestionEditor(Context& c) {
  {
    HelpTopicScope help(c.help, HelpTopic::EditorBankName);
    const std::optional<std::string> name = AskBankName(c);
    if (!name) return;  // Esc: back to the menu, no bank opened
    c.bankName = *name;
  }
  // Held until the editor is left, the count file written.
  const BankLock lock = LockBank(c.files, c.bankName, BankLock::Absent::Create);
  DrawEditorScreen(c.screen, c.display);

  EditorState e;
  e.codePage = ReadBankCodePage(c.files, c.bankName);
  OpenBank(c.files, c.bankName);
  e.capacity = BankCapacity(c.files);
  e.activeCount = ReadCountFile(c.files, c.bankName);
  e.currentRecord = e.activeCount;
  LoadRecord(c, e);
  try {
    EditRecords(c, e);
  } catch (const TerminalStop&) {
    KeepWorkOnStop(c, e);
    throw;
  } catch (const Failure&) {
    // Left with a failure (a move that could not change the bank): the count
    // goes to disk, never lowered, so that no question typed on a record F5
    // paged to drops out of use. A move is already whole or undone; one whose
    // undo file is still there is put right by the next user of the bank.
    try {
      if (!c.files.ReadWhole(UndoFileName(c.bankName))) {
        long count = e.activeCount;
        try {
          count = std::max<long>(count, ReadCountFile(c.files, c.bankName));
        } catch (const Failure&) {
        }
        WriteCountFile(c.files, c.bankName, count);
      }
    } catch (const Failure&) {
    }
    throw;
  }
}

}  // namespace kwz
