#pragma once
// The type of a question, decided from its record alone: a record holds no
// type field, so the editor, the test writer and the checker all ask here.
#include "bank/question_record.h"
#include "kernel/program_state.h"

namespace kwz {

// The type of a question, from its choice A and answer field alone: choice A
// beginning with "+" is true/false whatever else it holds; an answer of X
// alone is a short answer; an empty choice A is fill-in; the rest is multiple
// choice.
QuestionType ClassifyRecord(const QuestionRecord& record);

// The answer field marking a short answer: X (either case) and nothing else.
bool IsShortAnswerMark(const QuestionRecord& record);

}  // namespace kwz
