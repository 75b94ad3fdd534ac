#pragma once
// Sorting the chosen questions into the four types, and the tally table on
// which the teacher gives the points of each type.
#include <array>
#include <map>
#include <vector>

#include "assembly/booklet_setup.h"
#include "bank/question_record.h"
#include "kernel/context.h"
#include "kernel/program_state.h"

namespace kwz {

// The chosen records sorted into their types, and the points of each type.
struct Tallies {
  std::array<std::array<int, kMaxQuestions + 1>, kQuestionTypes> typeList{};  // bank record numbers, positions 1..300
  std::array<int, kQuestionTypes> count{};
  std::array<int, kQuestionTypes> pointsEach{};
  long totalPoints = 0;  // wider than 16 bits: totals never wrap around
  std::map<int, QuestionRecord> records;  // the chosen records, by bank record number
};

// The type lists, counts and records of the records, which are records 1,
// 2, ... of the bank in order; the points are left as they are.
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

// Reads records 1 to requestedCount of the bank (opening and closing it as
// file 2) into the type lists, shows the counts, asks the points of each type
// found and shows the test's total points.
Tallies DivideIntoTypes(Context& c, const BookletSetup& setup);

}  // namespace kwz
