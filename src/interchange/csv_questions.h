#pragma once
// Questions as a CSV table, one row per record, under the header
//   number,type,line 1,line 2,line 3,line 4,A,B,C,D,E,answer
// The fields are UTF-8 without their trailing blanks; the type is the one the
// classification gives. Reading takes the columns by their header names
// (number and type may be missing and are not read) and gives the records
// byte for byte as they were written. It also takes the names spreadsheets
// give them, in any case and with or without blanks: the question text as
// "question", "text" or "stem", the choices as "choice A" or "option 1", the
// answer as "key", "correct" or "correct answer". The question text and the
// answer must have a column; a file without columns for lines 2 to 4 has its
// question text wrapped into the four lines at word boundaries.
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "interchange/exchange_text.h"
#include "platform/base/code_page.h"

namespace kwz {

// The CSV text of records 1 to n of a bank whose records hold `page`,
// header first, CR LF line ends.
std::string QuestionsToCsv(const std::vector<QuestionRecord>& records, CodePage page = CodePage::Cp437);

// The questions of a CSV text (UTF-8) in row order, with the separator its
// header line uses (comma, semicolon or tab), as the bytes of `page`, the
// bank's code page. A row the bank cannot hold is
// left out with every problem of it at its place: a row of the wrong length
// (more fields are taken when they are blank), a quote out of place, a line
// break inside a field, a character the page lacks, a field too long for the
// record. Empty rows and rows of separators alone are no questions. A column
// the bank has no field for is passed over with a warning. What no row can
// be read without refuses the file (ImportRefused): no header row, a first
// row that names none of the columns, no question text or answer column, a
// repeated column.
ImportedQuestions ReadCsvQuestions(std::string_view text, CodePage page = CodePage::Cp437);

// The records of a CSV file's bytes (UTF-8, or UTF-16 with its mark), all or
// nothing: every refusal is thrown at once (ImportRefused).
std::vector<QuestionRecord> QuestionsFromCsv(std::string_view bytes, CodePage page = CodePage::Cp437);

}  // namespace kwz
