/*
 * Filters the help key out of another keyboard's input and keeps the topic that the help opens
 * with. Both reads pass their key through PastHelp. A HelpTopicScope changes the topic for as long
 * as it lives, so nested scopes restore it in reverse order.
 */
#include "kernel/help_keyboard.h"

#include "kernel/context.h"
#include "kernel/help_viewer.h"

namespace kwz {
namespace {

std::string_view NoTitle(HelpTopic) { return {}; }
std::vector<std::string> NoLines(HelpTopic, const HelpFacts&) { return {}; }

}  // namespace

const HelpBook& HelpKeyboard::Book() const {
  static constexpr HelpBook kEmptyBook{NoTitle, NoLines};
  return book_ != nullptr ? *book_ : kEmptyBook;
}

KeyCode HelpKeyboard::PastHelp(KeyCode key, bool wait) {
  // The key read after the help may be Alt-H again, hence the loop. Before Attach there is no
  // screen to draw on, and the key goes through to the caller.
  while (key == KEY_ALT_H && context_ != nullptr) {
    ShowHelp(*context_, keys_, topic_);
    key = wait ? keys_.WaitKey() : keys_.PollKey();
  }
  return key;
}

KeyCode HelpKeyboard::PollKey() { return PastHelp(keys_.PollKey(), false); }

KeyCode HelpKeyboard::WaitKey() { return PastHelp(keys_.WaitKey(), true); }

HelpTopicScope::HelpTopicScope(HelpKeyboard& help, HelpTopic topic) : help_(help), before_(help.Topic()) {
  help_.SetTopic(topic);
}

HelpTopicScope::~HelpTopicScope() { help_.SetTopic(before_); }

}  // namespace kwz
