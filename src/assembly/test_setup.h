#pragma once
// The first stage of the P choice: the scrolling dialogue that names the
// bank, the test text file, the word processor's folder, the heading, the
// number of questions and the booklet number, then opens the test text file
// (file 1) and the bank (file 2).
#include <string>
#include <string_view>

#include "kernel/context.h"

namespace kwz {

// The word processor's folder as typed, with a final separator: a backslash
// is added unless the entry already ends in "\" or "/"; an empty entry is "\".
std::string WithFinalSeparator(std::string_view path);

void RunTestSetup(Context& c);

}  // namespace kwz
