/*
 * Builds the wording of a test as strings: the general directions, a part's header, a question
 * with its choices, and a record's key entry. Each function works from its arguments and the
 * constant wording here and returns its result without writing it, so they can be called in any
 * order. Leading blanks and empty lines belong to the layout.
 */
#include "assembly/booklet_text.h"

#include <string>
#include <vector>

#include "bank/classification.h"
#include "kernel/number_text.h"

namespace kwz {

std::string TextFileLine(std::string_view line) {
  std::string text(line);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return text;
}

namespace {

constexpr int kQuestionLineFields = 4;
constexpr int kChoices = 5;

struct PartWording {
  const char* title;
  const char* direction1;
  const char* direction2;  // the part's points follow its two final blanks
};

// True/false and multiple-choice parts are answered the same way on the sheet.
constexpr const char* kMarkDirection1 = "     Select the best answer and mark out the letter of your choice";
constexpr const char* kMarkDirection2 = "     on the answer sheet with a solid, round circle.  ";

// Indexed by the value of QuestionType, so the rows must keep the enum's order.
constexpr PartWording kParts[kQuestionTypes] = {
    {" TRUE/FALSE", kMarkDirection1, kMarkDirection2},
    {" MULTIPLE CHOICE", kMarkDirection1, kMarkDirection2},
    {" FILL IN THE BLANK", "     Write the word or phrase that best completes the sentence in",
     "     the blank provided on the answer sheet.  "},
    {" SHORT ANSWER", "     Answer the following questions on white composition paper.",
     "     Write your name on the top, left line.  "},
};

}  // namespace

std::vector<std::string> GeneralDirectionLines(long totalPoints) {
  return {
      "",
      "     Directions (GENERAL):",
      "     Use pencil!  Do not write in this test booklet.",
      "     There are " + ShortNumberText(totalPoints) + " points possible on this test.  GOOD LUCK!",
      "",
  };
}

std::vector<std::string> PartHeaderLines(int partNumber, QuestionType type, long partPoints) {
  const PartWording& wording = kParts[static_cast<int>(type)];
  const std::string rule = "     " + std::string(67, '~');
  // The paper's part heading is made from these lines too: it takes the title from index 1 and
  // reads directions until the next line holding "~", so moving a line changes both outputs.
  return {
      rule,
      "     PART" + ShortNumberText(partNumber) + wording.title,
      "",
      wording.direction1,
      std::string(wording.direction2) + "(" + ShortNumberText(partPoints) + " PTS. )",
      "",
      rule,
      "",
      "",
  };
}

// Only the first character decides: "+" and "-" become words, other text comes back unchanged.
// QuestionBlock relies on the exact word "True".
std::string ChoiceDisplayText(const QuestionRecord& record, int choiceField) {
  std::string choice = record.Field(choiceField);
  if (choice.front() == '+') return "True";
  if (choice.front() == '-') return "False";
  return choice;
}

std::string AnswerKeyEntry(const QuestionRecord& record) {
  std::string answer = record.Field(FIELD_ANSWER);
  // A blank second character means a one-character answer, so "B" followed by blanks gives "B";
  // otherwise the whole field is kept, blanks included.
  if (answer[1] == ' ') return answer.substr(0, 1);
  return answer;
}

std::vector<std::string> QuestionBlock(int n, const QuestionRecord& record) {
  std::vector<std::string> lines;
  // One blank fewer per extra digit: 7 gets three, 42 gets two, 300 gets one.
  const int padding = n < 10 ? 3 : n < 100 ? 2 : 1;  // the question text begins in column 7
  lines.push_back(NumberText(n) + std::string(static_cast<std::size_t>(padding), ' ') + record.Field(1));
  for (int field = 2; field <= kQuestionLineFields; ++field) {
    if (record.FieldView(field).front() == ' ') break;  // a later line is not written even if filled
    lines.push_back(std::string(6, ' ') + record.Field(field));
  }
  lines.emplace_back();
  // Questions without choices to mark get two more empty lines as room.
  if (IsShortAnswerMark(record) || record.FieldBlank(FIELD_CHOICE_A)) {
    lines.emplace_back();
    lines.emplace_back();
  }
  // A "+" in choice A replaces the whole list of choices with one line.
  if (ChoiceDisplayText(record, FIELD_CHOICE_A) == "True") {
    lines.push_back(std::string(6, ' ') + kTrueOrFalseText);
  } else {
    for (int i = 0; i < kChoices; ++i) {
      std::string display = ChoiceDisplayText(record, FIELD_CHOICE_A + i);
      // A blank choice is skipped but keeps its letter: with C blank the lines are A, B and D,
      // matching the letters LettersOf gives the sheet.
      if (display.front() == ' ') continue;
      lines.push_back(std::string("   ") + static_cast<char>('A' + i) + ". " + display);
    }
  }
  lines.emplace_back();
  lines.emplace_back();
  return lines;
}

}  // namespace kwz
