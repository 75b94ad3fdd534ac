#pragma once
// The words of the on-line help, every topic's, in one place above the
// activities they describe, so that the wording can be improved without
// reading screen code and the pages that go on into one another (a field's
// page into the editor's) are written together.
#include <string>
#include <string_view>
#include <vector>

#include "kernel/help_topics.h"

namespace kwz {

// The topic's title (shown above its text).
std::string_view HelpTitle(HelpTopic topic);
// The topic's lines with the facts put in; page breaks stand as kHelpPageBreak.
// Lines may be longer than kHelpTextWidth only where a fact made them so.
std::vector<std::string> HelpLines(HelpTopic topic, const HelpFacts& facts);

// One example question of each type, as the help shows it.
struct HelpExample {
  std::string_view typeName;  // "TRUE/FALSE", "MULTIPLE CHOICE", "FILL-IN-THE-BLANK", "SHORT ANSWER"
  std::string_view question;
  std::vector<std::string_view> choices;  // A, B, ...
  std::string_view answer;
};
const std::vector<HelpExample>& HelpExamples();

// These words as the help keyboard shows them (HelpKeyboard::UseBook).
const HelpBook& ProgramHelpBook();

}  // namespace kwz
