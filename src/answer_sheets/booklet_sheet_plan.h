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

// The plan of `booklet`'s sheet for `student`, or an unnamed sheet with an
// id grid of `idDigits` columns.
SheetPlan SheetPlanOf(const Booklet& booklet, const std::optional<SheetStudent>& student, int idDigits);

}  // namespace kwz
