#pragma once
// How every data-entry screen asks for a value: a prompt in one colour and
// the field editor in the cells right after it.
#include <string>
#include <string_view>

#include "kernel/context.h"
#include "input/field_editor.h"

namespace kwz {

void PromptField(Context& c, int maxLength, int width, std::string_view allowed, int row, int column,
                 int promptAttribute, int fieldAttribute, std::string_view exitKeys, int flags,
                 std::string_view prompt, std::string& text, bool& changed, KeyCode& exitKey);

}  // namespace kwz
