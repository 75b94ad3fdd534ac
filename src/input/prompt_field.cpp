#include "input/prompt_field.h"

#include <string>
#include <utility>

#include "input/screen_cells.h"
#include "kernel/help_keyboard.h"

namespace kwz {
namespace {

FieldSurroundings FieldSurroundingsOf(Context& c) {
  return FieldSurroundings{
      .screen = c.screen, .bell = c.bell, .input = c.field, .colourDisplay = c.display.colourDisplay};
}

}  // namespace

FieldAnswer PromptField(Context& c, HelpTopic topic, const FieldSpec& field, std::string_view prompt,
                        std::string text) {
  HelpTopicScope help(c.help, topic);
  return PromptField(c.keyboard, FieldSurroundingsOf(c), field, prompt, std::move(text));
}

FieldAnswer PromptField(Keyboard& keys, const FieldSurroundings& around, const FieldSpec& field,
                        std::string_view prompt, std::string text) {
  const int promptLength = static_cast<int>(prompt.size());
  // Drawn every time, also for a field that is only shown, so each screen
  // repaints its prompts as it goes; the cursor stays where it is.
  if (promptLength > 0)
    DrawCells(around.screen, field.row, field.column, 1, promptLength, prompt,
              std::string(prompt.size(), static_cast<char>(field.promptAttribute)));
  FieldSpec window = field;
  window.column = field.column + promptLength;
  return EditField(keys, around, window, std::move(text));
}

}  // namespace kwz
