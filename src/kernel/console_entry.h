#pragma once
// The console's own entries: one-key reads, Y/N questions, item entry and
// line entry with the console's line editing.
#include <optional>
#include <string>
#include <string_view>

#include "kernel/context.h"
#include "platform/base/bell.h"
#include "platform/base/code_page.h"
#include "platform/base/keyboard.h"

namespace kwz {

constexpr std::size_t kMaxEntryLength = 255;
// The most characters of a file name typed without its extension.
constexpr std::size_t kMaxNameLength = 8;

// One key without echo, upper-cased (a to z only); an extended key is the character of code 0.
char ReadKeyChar(Keyboard& keys);
// Reads keys until Y or N, sounding the alert for every other key.
char AskYesNo(Keyboard& keys, Bell& bell);
// Waits for any key; the key is not examined.
void WaitAnyKey(Keyboard& keys);
// Waits for the space bar, sounding the alert for every other key.
void WaitForSpace(Keyboard& keys, Bell& bell);

// One typed line (echoed at the cursor, Backspace erases, Enter ends and ends the line).
std::string ReadTypedLine(Context& c);
// The item of a typed line: leading blanks skipped, then the text in double
// quotes or the text up to the first comma.
std::string FirstItem(std::string_view line);

// The text of a typed line: leading blanks skipped, then the text in double
// quotes or the whole rest of the line, commas included.
std::string TextItem(std::string_view line);

// The text without the blanks before and after it: a typed name's blanks are
// no part of the name.
std::string WithoutOuterBlanks(std::string_view text);

// Item entry: the prompt, "? ", one typed line; its first item.
std::string ItemEntry(Context& c, std::string_view prompt);
// Text entry: as item entry, but the value is the line's text (TextItem), so
// that a name or heading typed with a comma keeps every word.
// The line is typed in `page` (a heading printed with a bank's questions).
std::string TextEntry(Context& c, std::string_view prompt, CodePage page = CodePage::Cp437);
// Text entry at a first question, from which Esc goes back: nothing then
// (the line is ended as Enter ends it).
std::optional<std::string> TextEntryOrEscape(Context& c, std::string_view prompt);
// Numeric item entry: the number at the start of the item, rounded to a whole number.
int NumericItemEntry(Context& c, std::string_view prompt);
// Line entry: the prompt, then the whole line as typed.
std::string LineEntry(Context& c, std::string_view prompt);

}  // namespace kwz
