#pragma once
// The keyboard every screen reads: Alt-H never reaches a menu, an entry or a
// field. It opens the help of the place the teacher is at, and once the
// help is left the screen is back as it was and the next key is read for
// the caller, whose state (text, cursor, changed, insert mode) is untouched.
#include "kernel/help_topics.h"
#include "platform/base/keyboard.h"

namespace kwz {

struct Context;

class HelpKeyboard : public Keyboard {
 public:
  explicit HelpKeyboard(Keyboard& keys) : keys_(keys) {}
  // The context whose screen the help is drawn on.
  void Attach(Context& c) { context_ = &c; }

  KeyCode PollKey() override;
  KeyCode WaitKey() override;

  HelpTopic Topic() const { return topic_; }
  void SetTopic(HelpTopic topic) { topic_ = topic; }

  // The words shown, which live above the activities (help/help_words.h):
  // the program gives them at start. Without them a topic's page is empty.
  void UseBook(const HelpBook& book) { book_ = &book; }
  const HelpBook& Book() const;

 private:
  KeyCode PastHelp(KeyCode key, bool wait);

  Keyboard& keys_;
  Context* context_ = nullptr;
  HelpTopic topic_ = HelpTopic::MainMenu;
  const HelpBook* book_ = nullptr;
};

// Sets the help topic while a screen or one of its questions lasts, and
// puts the one before back when it ends.
class HelpTopicScope {
 public:
  HelpTopicScope(HelpKeyboard& help, HelpTopic topic);
  ~HelpTopicScope();
  HelpTopicScope(const HelpTopicScope&) = delete;
  HelpTopicScope& operator=(const HelpTopicScope&) = delete;

 private:
  HelpKeyboard& help_;
  HelpTopic before_;
};

}  // namespace kwz
