#pragma once
// Sorting the chosen questions into the four types, and the tally table on
// which the teacher gives the points of each type.
#include <string>

#include "app/context.h"
#include "assembly/assembly_state.h"
#include "bank/question_record.h"

namespace kwz {

// The type of a question, from its choice A and answer field alone.
QuestionType ClassifyRecord(const QuestionRecord& record);

// The answer field marking a short answer: X (either case) and nothing else.
bool IsShortAnswerMark(const QuestionRecord& record);

// Reads records 1 to requestedCount of the open bank (file 2) into the type
// lists, shows the counts, asks the points of each type found and shows the
// test's total points.
void DivideIntoTypes(Context& c);

// The screen label of a type's tally row: 20 characters ending in "= ".
const char* TallyLabel(QuestionType type);

}  // namespace kwz
