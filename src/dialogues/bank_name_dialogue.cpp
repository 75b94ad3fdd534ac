/*
 * The question for a bank name runs in a loop: each round paints the screen afresh, and only Esc,
 * a name of accepted length or a failure ends it.
 */
#include "dialogues/bank_name_dialogue.h"

#include "kernel/console_entry.h"
#include "kernel/directory_list.h"
#include "kernel/screen_toolkit.h"
#include "platform/files/dos_names.h"
#include "platform/base/screen.h"

namespace kwz {

std::optional<std::string> AskBankName(Context& c, std::string_view warning) {
  Screen& s = c.screen;
  for (;;) {
    s.Clear();
    ShowDirectoryList(c.screen, c.files, "*.FIL");
    s.NewLine();
    s.NewLine();
    if (!warning.empty()) {
      s.Write(warning);
      s.NewLine();
      s.NewLine();
    }
    std::optional<std::string> name = TextEntryOrEscape(c, "What is your file name (8 characters...no extension)");
    if (!name) return std::nullopt;
    *name = WithoutOuterBlanks(*name);
    // Measured once the outer blanks are gone, so blanks typed around a name do not count; an
    // empty name passes this test.
    if (name->size() <= kMaxNameLength) {
      RefuseFolderPart(*name);  // before anything is created
      return name;
    }
    AlertTimes(c.bell, 15);
  }
}

}  // namespace kwz
