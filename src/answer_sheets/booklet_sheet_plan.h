#pragma once
// The scannable sheet of a booklet: what each of its questions asks for on
// the sheet, from the booklet's record. The writer lays out the sheets it
// prints from this plan and the grader lays out a scanned page from it again.
#include <optional>

#include "booklet/booklet.h"
#include "sheets/sheet_plan.h"

namespace kwz {

// The letters a question offers: T and F for true/false, A to its last
// filled choice for multiple choice, none for the others.
std::vector<std::string> LettersOf(const BookletQuestion& question);

// The plan of `booklet`'s sheet of test `testName` (CP437, the output name of
// the run) for `student`, or an unnamed sheet with an id grid of `idDigits`
// columns.
SheetPlan SheetPlanOf(const Booklet& booklet, const std::string& testName, const std::optional<SheetStudent>& student,
                      int idDigits);

// True when `booklet` is one of test `testName`: a run of several booklets
// names each booklet's files (and its record's test) with its number after
// the output name, so both forms belong to the test.
bool BookletOfTest(const Booklet& booklet, const std::string& testName);

}  // namespace kwz
