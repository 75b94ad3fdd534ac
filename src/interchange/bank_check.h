#pragma once
// The records of a bank that will not print or grade as the teacher meant:
// the faults the classification and the printed key let pass in silence.
#include <string>
#include <vector>

#include "bank/question_record.h"

namespace kwz {

struct CheckFinding {
  long record = 0;     // from 1
  std::string what;    // what goes wrong on paper, and why
};

// Findings for records 1 to n (`records`), in record order; none for a good bank.
std::vector<CheckFinding> CheckBank(const std::vector<QuestionRecord>& records);
// The same for records chosen from a bank: `records[i]` is record number
// `recordNumbers[i]`, and a question text found twice is found among these.
std::vector<CheckFinding> CheckRecords(const std::vector<long>& recordNumbers, const std::vector<QuestionRecord>& records);

}  // namespace kwz
