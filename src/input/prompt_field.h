#pragma once
// How every data-entry screen asks for a value: a prompt in one colour and
// the field editor in the cells right after it.
#include <string>
#include <string_view>

#include "input/field_editor.h"
#include "kernel/context.h"

namespace kwz {

// The prompt goes at the field's row and column in its promptAttribute; the
// window starts in the column after the prompt.
void PromptField(Context& c, const FieldSpec& field, std::string_view prompt, std::string& text, bool& changed,
                 KeyCode& exitKey);

}  // namespace kwz
