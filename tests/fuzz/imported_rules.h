// What every import reader's result keeps to, whatever bytes it was given:
// each place listed is a real line and column with its reason, the lists stay
// within their bound, and questions are left out exactly when some were refused.
#pragma once

#include "fuzz/fuzz_rule.h"
#include "interchange/exchange_text.h"

namespace kwz_fuzz {

inline void CheckPlaces(const kwz::FoundList& found) {
  Check(found.Listed().size() <= kwz::kListedAtMost);
  for (const kwz::Refusal& r : found.Listed()) Check(r.place.line >= 1 && r.place.column >= 1 && !r.reason.empty());
}

inline void CheckImported(const kwz::ImportedQuestions& read) {
  CheckPlaces(read.refusals);
  CheckPlaces(read.warnings);
  Check(read.records.size() <= kwz::kRecordsKeptAtMost);
  Check(read.leftOut >= 0 && (read.leftOut == 0) == read.refusals.Empty());
}

}  // namespace kwz_fuzz
