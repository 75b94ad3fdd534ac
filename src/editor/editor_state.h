#pragma once
// What one run of the question editor works on, from the opening of the bank
// until the teacher quits. One instance lives in RunQuestionEditor.
#include <array>

#include "bank/question_record.h"
#include "platform/base/code_page.h"

namespace kwz {

struct EditorState {
  long capacity = 0;       // whole records in the bank file
  long activeCount = 0;    // from the count file; only F5 raises it
  long currentRecord = 0;  // the record on screen, 1 to capacity
  int currentField = 1;    // 1 to 10
  QuestionRecord buffer;   // the record on screen, as it will be written
  CodePage codePage = CodePage::Cp437;  // of the bank's records: what is shown and typed
  // Per field (index 1 to 10): not blank when loaded, or changed since.
  std::array<bool, kRecordFields + 1> filledFlags{};
};

}  // namespace kwz
