#pragma once
// The choices of a multiple-choice question in a drawn order, its answer
// letter following its choice: each booklet of a class set can order them
// its own way. A choice that speaks of the others ("all of the above",
// "none of these", "both", "A and B") stays where it is, last.
#include <string_view>

#include "bank/question_record.h"
#include "platform/base/clock.h"

namespace kwz {

// True for a choice's text (CP437) that only makes sense after the others.
bool StaysLast(std::string_view choice);

// The record with its filled choices in an order drawn from `random`, the
// empty ones where they were, and its answer letter moved with its choice.
// A question whose answer is not one letter of a filled choice is left as
// it is (the key could not follow), and so is one of fewer than two
// choices to move.
QuestionRecord ShuffledChoices(const QuestionRecord& record, RandomFractions& random);

}  // namespace kwz
