#pragma once
// The records of a bank as Moodle XML, which a learning platform imports
// into its question bank: a true/false record as truefalse, a multiple-choice
// record as multichoice with its right choice at fraction 100, a fill-in
// record as shortanswer, a short-answer record as essay. The question lines
// are plain text, one line of the text each.
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "platform/base/code_page.h"

namespace kwz {

// Well-formed XML (UTF-8) of every record, empty ones too: what the
// platform's elements cannot carry back as it is (see
// kMoodleXmlRecordElement) is kept beside them, so that ReadMoodleXmlQuestions
// gives back every record byte for byte.
std::string QuestionsToMoodleXml(const std::vector<QuestionRecord>& records, CodePage page = CodePage::Cp437);

}  // namespace kwz
