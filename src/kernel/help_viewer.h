#pragma once
// The help pages, drawn over whatever screen the teacher is on and taken
// away again without a trace.
#include <string>
#include <vector>

#include "kernel/context.h"
#include "kernel/help_topics.h"
#include "platform/base/keyboard.h"
#include "platform/files/file_table.h"
#include "platform/print/printer.h"

namespace kwz {

constexpr int kHelpLinesPerPage = 20;

// The topic's text in `book` cut into pages: at its page breaks, after 20
// lines, and with every line cut to fit inside the frame.
std::vector<std::vector<std::string>> HelpPages(const HelpBook& book, HelpTopic topic, const HelpFacts& facts);
// What the pages say about this machine: the folder and the printer.
HelpFacts HelpFactsOf(const FileTable& files, const Printer& printer);

// Shows the topic's pages from the help keyboard's book, reading keys from `keys`: PgDn or Down and PgUp
// or Up turn the pages, Esc, F10 or Alt-H leave, other keys sound the alert.
// On return the screen is exactly as it was: every cell and colour, the
// cursor's place, visibility and shape.
void ShowHelp(Context& c, Keyboard& keys, HelpTopic topic);

}  // namespace kwz
