#pragma once
// Names shared by the question files of other programs.
#include <string>
#include <string_view>
#include <vector>

#include "bank/classification.h"
#include "bank/question_record.h"
#include "platform/base/code_page.h"

namespace kwz {

constexpr int kQuestionLines = 4;
constexpr int kChoices = 5;
constexpr int kLineWidth = 70;
constexpr int kAnswerWidth = 12;
constexpr int FIELD_LINE_1 = 1;

// The field of choice `index` (0 for A to 4 for E).
constexpr int ChoiceField(int index) { return FIELD_CHOICE_A + index; }
constexpr char ChoiceLetter(int index) { return static_cast<char>('A' + index); }

// The name of a type, as the CSV file writes it.
const char* TypeName(QuestionType type);

// A field's text without its trailing blanks, as UTF-8 from the bank's page.
std::string FieldUtf8(const QuestionRecord& record, int field, CodePage page = CodePage::Cp437);

// Said of question text that does not fit the four lines once it is wrapped.
constexpr const char* kTooLongQuestion = "the question is too long for four lines of 70 characters";

// One line of question text (CP437) wrapped into lines of 70 at word
// boundaries, without trailing blanks; a word longer than a line is cut.
std::vector<std::string> WrappedQuestionLine(std::string_view cp437);

// True when all ten fields are blank.
bool RecordBlank(const QuestionRecord& record);

}  // namespace kwz
