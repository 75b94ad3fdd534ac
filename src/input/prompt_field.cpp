#include "input/prompt_field.h"

#include <string>

#include "input/screen_cells.h"

namespace kwz {

void PromptField(Context& c, const FieldSpec& field, std::string_view prompt, std::string& text, bool& changed,
                 KeyCode& exitKey) {
  const int promptLength = static_cast<int>(prompt.size());
  // Drawn every time, also for a field that is only shown, so each screen
  // repaints its prompts as it goes; the cursor stays where it is.
  if (promptLength > 0)
    DrawCells(c, field.row, field.column, 1, promptLength, prompt,
              std::string(prompt.size(), static_cast<char>(field.promptAttribute)));
  FieldSpec window = field;
  window.column = field.column + promptLength;
  EditField(c, window, text, changed, exitKey);
}

}  // namespace kwz
