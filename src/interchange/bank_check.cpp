/*
 * Goes through question records in order and collects sentences about what would go wrong in print
 * or grading. CheckBank numbers the records from 1 and hands them to CheckRecords, which
 * classifies each one that is not blank and passes it to the check for its type. Those checks
 * append to a list kept per record, and checks shared by the types follow. The records are only
 * read, and one record can yield several findings.
 */
#include "interchange/bank_check.h"

#include <map>

#include "bank/classification.h"
#include "interchange/exchange_text.h"
#include "interchange/question_exchange.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

// The answer as the test writer records it for the key: its first character
// alone when the second is a blank, otherwise the whole field. The key and
// grading read a small letter as its capital, so the check does too.
std::string KeyedAnswer(const QuestionRecord& record) {
  const std::string_view answer = record.FieldView(FIELD_ANSWER);
  // An answer "t" followed by a blank becomes "T", while "tr" comes back whole and in small
  // letters, so it fails the one-letter tests below.
  return answer[1] == ' ' ? std::string(1, UpperAscii(answer[0])) : std::string(answer);
}

std::string Quoted(const QuestionRecord& record, int field) { return "\"" + FieldUtf8(record, field) + "\""; }

bool QuestionTextBlank(const QuestionRecord& record) {
  for (int field = FIELD_LINE_1; field < FIELD_LINE_1 + kQuestionLines; ++field)
    if (!record.FieldBlank(field)) return false;
  return true;
}

void CheckTrueFalse(const QuestionRecord& record, std::vector<std::string>& found) {
  const std::string key = KeyedAnswer(record);
  if (key != "T" && key != "F")
    found.push_back("true/false answer " + Quoted(record, FIELD_ANSWER) +
                    " is not T or F: the key shows no mark for it and grading marks nothing");
  // The first byte is compared as stored, so a blank before the hyphen is reported too.
  if (record.FieldView(FIELD_CHOICE_A + 1).front() != '-')
    found.push_back("true/false question (choice A begins with +) whose choice B " + Quoted(record, FIELD_CHOICE_A + 1) +
                    " does not begin with -");
}

void CheckMultipleChoice(const QuestionRecord& record, std::vector<std::string>& found) {
  if (record.FieldView(FIELD_CHOICE_A).front() == '-')
    found.push_back("choice A " + Quoted(record, FIELD_CHOICE_A) +
                    " begins with -, so it prints as a multiple-choice question (meant as true/false? choice A "
                    "must begin with +)");
  const std::string key = KeyedAnswer(record);
  if (key.size() != 1 || key[0] < 'A' || key[0] > 'E') {
    found.push_back("multiple-choice answer " + Quoted(record, FIELD_ANSWER) +
                    " is not one letter A to E: the key shows no mark for it and grading marks nothing");
    // The choice lookup below needs a single letter in range, so the check stops here.
    return;
  }
  // An answer "c" is keyed as "C", and 'C' - 'A' = 2 picks the third choice.
  const int choice = ChoiceField(key[0] - 'A');
  if (record.FieldBlank(choice))
    found.push_back(std::string("the answer is ") + key + " but choice " + key + " is empty: it is not printed");
}

void CheckFillIn(const QuestionRecord& record, std::vector<std::string>& found) {
  if (record.FieldBlank(FIELD_ANSWER)) {
    // Without question text either, this check adds nothing.
    if (!QuestionTextBlank(record)) found.push_back("fill-in question without an answer: the key shows nothing for it");
    return;
  }
  if (KeyedAnswer(record).size() == 1)
    found.push_back("fill-in answer " + Quoted(record, FIELD_ANSWER) +
                    " is one character: the key prints nothing for it");
}

}  // namespace

std::vector<CheckFinding> CheckBank(const std::vector<QuestionRecord>& records) {
  std::vector<long> numbers;
  for (std::size_t i = 0; i < records.size(); ++i) numbers.push_back(static_cast<long>(i) + 1);
  return CheckRecords(numbers, records);
}

// Stops at the end of the shorter list, so an extra number or record is ignored.
std::vector<CheckFinding> CheckRecords(const std::vector<long>& recordNumbers, const std::vector<QuestionRecord>& records) {
  std::vector<CheckFinding> findings;
  // Maps a question text to the number of the first record that has it.
  std::map<std::string, long> firstWithText;
  for (std::size_t i = 0; i < records.size() && i < recordNumbers.size(); ++i) {
    const QuestionRecord& record = records[i];
    const long number = recordNumbers[i];
    std::vector<std::string> found;
    if (RecordBlank(record)) {
      // A blank record gets this finding alone; the type checks and the search for repeats are
      // skipped.
      found.push_back("empty record inside the active count: it prints as an empty fill-in question");
    } else {
      switch (ClassifyRecord(record)) {
        case QuestionType::TrueFalse:
          CheckTrueFalse(record, found);
          break;
        case QuestionType::MultipleChoice:
          CheckMultipleChoice(record, found);
          break;
        case QuestionType::FillInTheBlank:
          CheckFillIn(record, found);
          break;
        case QuestionType::ShortAnswer:
          break;
      }
      if (QuestionTextBlank(record) && !record.FieldBlank(FIELD_ANSWER))
        found.push_back("an answer but no question text: it prints as a question without words");
      if (!QuestionTextBlank(record)) {
        // The question lines are compared as raw bytes, so a difference in case or in wrapping
        // makes two texts distinct.
        const std::string text = record.Bytes().substr(0, static_cast<std::size_t>(kQuestionLines * kLineWidth));
        // emplace leaves an existing entry alone, so if records 2, 5 and 9 share a text, both 5
        // and 9 name record 2.
        auto [it, fresh] = firstWithText.emplace(text, number);
        if (!fresh) found.push_back("same question text as record " + std::to_string(it->second) + ": it prints twice");
      }
    }
    for (std::string& what : found) findings.push_back({number, std::move(what)});
  }
  return findings;
}

}  // namespace kwz
