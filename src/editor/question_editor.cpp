#include "editor/question_editor.h"

namespace kwz {

void RunQuestionEditor(Context&) {}

}  // namespace kwz
