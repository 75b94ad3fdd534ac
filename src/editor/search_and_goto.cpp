#include "editor/search_and_goto.h"

#include <string>

#include "bank/bank_files.h"
#include "editor/editor_screen.h"
#include "editor/question_editor.h"
#include "input/prompt_field.h"
#include "kernel/screen_toolkit.h"
#include "platform/base/cp437.h"
#include "platform/base/screen.h"

namespace kwz {
namespace {

void EraseRow2From(Screen& s, int column, int count) {
  s.Locate(kEditorMessageRow, column);
  s.Write(std::string(static_cast<std::size_t>(count), ' '));
}

void EraseEntryArea(Screen& s) { EraseRow2From(s, 20, 59); }
void EraseRow2(Screen& s) { EraseRow2From(s, 1, 79); }

}  // namespace

void RunSearch(Context& c, EditorState& e) {
  SearchState& search = c.search;
  // Any key that ends a record field ends the entry and starts the search, F10 included.
  const FieldSpec field{.row = kEditorMessageRow,
                        .column = 20,
                        .width = 21,
                        .maxLength = 20,
                        .exitKeys = RecordMoveKeys(),
                        .flags = FIELD_KEEP_TEXT + FIELD_CURSOR_PAST_END,
                        .codePage = e.codePage};
  // The text is searched for as the bank holds it: in the bank's code page.
  const FieldAnswer answer =
      PromptField(c, HelpTopic::EditorSearch, field, "Enter search string: ", search.lastSearchText);
  EraseEntryArea(c.screen);

  std::string searchText = UpperAscii(answer.text);
  HighlightOff(c.screen);
  CenterText(c.screen, kEditorMessageRow, "Now searching for: " + searchText + " Please wait....", e.codePage);
  c.view.Show();  // a search of a large bank takes a while
  if (answer.changed) {
    search.lastSearchText = searchText;
    search.searchResumePoint = 1;
  } else {
    searchText = search.lastSearchText;
  }

  // Before the first search of the run there is no previous match to go on from.
  const long start = search.searchResumePoint < 1 ? 1 : search.searchResumePoint;
  for (long r = start; r <= e.capacity; ++r) {
    e.buffer = ReadRecord(c.files, r);
    // The joined record, so that a text may run on from one field into the next.
    if (UpperAscii(e.buffer.Bytes()).find(searchText) != std::string::npos) {
      e.currentRecord = r;
      search.searchResumePoint = static_cast<int>(r + 1);
      EraseRow2(c.screen);
      LoadRecord(c, e);
      return;
    }
  }

  EraseRow2(c.screen);
  CenterText(c.screen, kEditorMessageRow, searchText + " NOT FOUND!", e.codePage);
  AlertTimes(c.bell, 30);
  c.clock.WaitSeconds(3);
  EraseRow2(c.screen);
  // The search went through the buffer: the record shown before is read again.
  LoadRecord(c, e);
}

void RunGoTo(Context& c, EditorState& e) {
  EraseEntryArea(c.screen);
  const FieldSpec field{.row = kEditorMessageRow,
                        .column = 20,
                        .width = 4,
                        .maxLength = 3,
                        .allowed = "0123456789",
                        .exitKeys = ExitKeyList({KEY_ENTER}),
                        .flags = FIELD_KEEP_TEXT};
  const FieldAnswer answer = PromptField(c, HelpTopic::EditorGoTo, field, "Enter record #: ");
  EraseEntryArea(c.screen);

  long number = 0;
  for (char digit : answer.text) {
    if (digit >= '0' && digit <= '9') number = number * 10 + (digit - '0');
  }
  e.currentRecord = number == 0 ? 1 : number;
  LoadRecord(c, e);
}

}  // namespace kwz
