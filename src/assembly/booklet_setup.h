#pragma once
// The first stage of the P choice: the scrolling dialogue that names the
// bank, the test text file, the word processor's folder, the heading, the
// number of questions and the booklet number. It leaves no file open: each
// later step opens what it uses.
#include <optional>
#include <string>
#include <string_view>

#include "kernel/context.h"
#include "platform/base/code_page.h"
#include "platform/files/bank_lock.h"

namespace kwz {

// The answers of the set-up dialogue (P) or of print's command line.
struct BookletSetup {
  std::string bankName;
  std::string outputName;
  std::string wordProcessorPath;
  std::string heading;  // in the bank's code page
  CodePage codePage = CodePage::Cp437;  // the bank's
  int requestedCount = 0;
  std::string bookletNumber;  // 0 to 2 digits
};

// The answers, and the lock on the bank, which the activity holds until it
// has done with the bank.
struct SetUpBooklet {
  BankLock lock;
  BookletSetup setup;
};

// The word processor's folder as typed, with a final separator: a backslash
// is added unless the entry already ends in "\" or "/"; an empty entry is "\".
std::string WithFinalSeparator(std::string_view path);

// Failure 75 at once when another program uses the bank; nothing when the
// teacher pressed Esc at the first question to go back to the menu. The bank
// named becomes c.bankName.
std::optional<SetUpBooklet> RunBookletSetup(Context& c);

}  // namespace kwz
