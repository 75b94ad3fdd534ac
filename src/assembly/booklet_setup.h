#pragma once
// The first stage of the P choice: the scrolling dialogue that names the
// bank, the test text file, the word processor's folder, the heading, the
// number of questions and the booklet number, then opens the test text file
// (file 1) and the bank (file 2).
#include <optional>
#include <string>
#include <string_view>

#include "kernel/context.h"
#include "platform/files/bank_lock.h"

namespace kwz {

// The word processor's folder as typed, with a final separator: a backslash
// is added unless the entry already ends in "\" or "/"; an empty entry is "\".
std::string WithFinalSeparator(std::string_view path);

// Returns the lock on the bank, which the activity holds until it has done
// with the bank (failure 75 at once when another program uses it); nothing
// when the teacher pressed Esc at the first question to go back to the menu.
std::optional<BankLock> RunTestSetup(Context& c);

}  // namespace kwz
