#pragma once
// Questions as a CSV table, one row per record, under the header
//   number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer
// The fields are UTF-8 without their trailing blanks; the type is the one the
// classification gives. Reading takes the columns by their header names
// (number and type may be missing and are not read) and gives the records
// byte for byte as they were written.
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"

namespace kwz {

// The CSV text of records 1 to n of a bank, header first, CR LF line ends.
std::string QuestionsToCsv(const std::vector<QuestionRecord>& records);

// The records of a CSV text in row order. Everything that the bank cannot
// hold is refused (ImportRefused, every refusal with its place): an unknown,
// missing or repeated column, a row of the wrong length, a line break inside
// a field, a character CP437 lacks, a field too long for the record.
std::vector<QuestionRecord> QuestionsFromCsv(std::string_view text);

}  // namespace kwz
