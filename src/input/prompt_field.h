#pragma once
// How every data-entry screen asks for a value: a prompt in one colour and
// the field editor in the cells right after it, under the help topic of the
// question.
#include <string>
#include <string_view>

#include "input/field_editor.h"
#include "kernel/context.h"
#include "kernel/help_topics.h"

namespace kwz {

// The prompt goes at the field's row and column in its promptAttribute; the
// window starts in the column after the prompt. Alt-H in the field shows the
// help of `topic`.
FieldAnswer PromptField(Context& c, HelpTopic topic, const FieldSpec& field, std::string_view prompt,
                        std::string text = {});
// The same on the field's own surroundings, with the keys read from `keys`.
FieldAnswer PromptField(Keyboard& keys, const FieldSurroundings& around, const FieldSpec& field,
                        std::string_view prompt, std::string text = {});

}  // namespace kwz
