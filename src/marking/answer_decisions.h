#pragma once
// What the teacher decides after a key mistake, as `--answer RECORD=...`
// gives it: RECORD=C mends the key of that bank record in every booklet (and
// so in its record and answer key file), RECORD=B,C takes both letters as
// right, RECORD=* gives its points to everyone. The bank is not changed.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "booklet/booklet.h"
#include "marking/sheet_marks.h"

namespace kwz {

struct AnswerDecision {
  enum class Kind { NewKey, TheseLetters, Everyone };
  int record = 0;
  Kind kind = Kind::NewKey;
  std::set<std::string> letters;
};

// "12=C", "12=B,C", "12=*" (letters in either case); none for anything else.
std::optional<AnswerDecision> ParseAnswerDecision(const std::string& text);

// Applies the decision: a new key is set in every booklet question of the
// record (the numbers of the booklets changed go into `changed`), the others
// go into `decisions`, each replacing what was decided for the record before.
// Fails with 5 and the reason when no booklet has the record, when it is
// not a question of letters, or when a letter is not among its choices.
void ApplyAnswerDecision(const AnswerDecision& decision, std::vector<Booklet>& booklets, MarkingDecisions& decisions,
                         std::vector<std::string>& changed);

}  // namespace kwz
