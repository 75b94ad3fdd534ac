#include "input/prompt_field.h"

#include <string>

#include "input/screen_cells.h"

namespace kwz {

void PromptField(Context& c, int maxLength, int width, std::string_view allowed, int row, int column,
                 int promptAttribute, int fieldAttribute, std::string_view exitKeys, int flags,
                 std::string_view prompt, std::string& text, bool& changed, KeyCode& exitKey) {
  const int promptLength = static_cast<int>(prompt.size());
  // Drawn every time, also for a field that is only shown, so each screen
  // repaints its prompts as it goes; the cursor stays where it is.
  if (promptLength > 0)
    DrawCells(c, row, column, 1, promptLength, prompt,
              std::string(prompt.size(), static_cast<char>(promptAttribute)));
  EditField(c, maxLength, width, allowed, row, column + promptLength, fieldAttribute, exitKeys, flags, text,
            changed, exitKey);
}

}  // namespace kwz
