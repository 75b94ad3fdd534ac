#pragma once
// Sorting the chosen questions into the four types, and the tally table on
// which the teacher gives the points of each type.
#include <vector>

#include "bank/question_record.h"
#include "kernel/context.h"
#include "kernel/program_state.h"

namespace kwz {

// The type lists and counts of the records, which are records 1, 2, ... of
// the bank in order; the points are left as they are.
void SortIntoTypes(const std::vector<QuestionRecord>& records, Tallies& tallies);
// The same for records chosen from anywhere in the bank: `records[i]` is
// record number `recordNumbers[i]`, in ascending order.
void SortChosenIntoTypes(const std::vector<int>& recordNumbers, const std::vector<QuestionRecord>& records,
                         Tallies& tallies);
// The points of one part: its questions times the points each, never wrapped.
long PartPoints(const Tallies& tallies, QuestionType type);
// The points of the whole test.
long TotalPoints(const Tallies& tallies);

// The screen label of a type's tally row: 20 characters ending in "= ".
const char* TallyLabel(QuestionType type);

// Reads records 1 to requestedCount of the open bank (file 2) into the type
// lists, shows the counts, asks the points of each type found and shows the
// test's total points.
void DivideIntoTypes(Context& c);

}  // namespace kwz
