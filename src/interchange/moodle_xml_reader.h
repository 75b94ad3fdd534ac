#pragma once
// Questions in Moodle XML, the format a learning platform's question bank
// exports by default, read as the platform's own XML import reads it:
//   <quiz>
//     <question type="multichoice">
//       <questiontext format="html"><text><![CDATA[<p>2 + 2 = ?</p>]]></text></questiontext>
//       <answer fraction="100"><text>4</text></answer>
//       <answer fraction="0"><text>5</text></answer>
//     </question>
//   </quiz>
// A true/false question is a true/false record, a multiple-choice question of
// two to five choices and one right a multiple-choice record, a short-answer
// or numerical question of its first right answer a fill-in record, an essay
// a short-answer record. Descriptions and categories are passed over with a
// note; every other type is listed as not held.
//
// The file is read by libxml2 with no network, no external DTD and no
// entity of its own expanded: a file that declares entities is refused. The
// named entities of HTML (&nbsp; &eacute;) that platforms write into their
// exports although XML does not declare them are read as their characters.
#include <string_view>

#include "interchange/exchange_text.h"
#include "platform/base/code_page.h"

namespace kwz {

// The element in which export keeps a record that the platform's own
// elements would not carry back as it is (a choice left blank between two,
// a key that names no choice): import reads the record from it alone. The
// platform passes over elements it does not know.
constexpr const char* kMoodleXmlRecordElement = "kwizomatic";

// The records of a Moodle XML text (UTF-8) in file order. A file that is not
// XML is refused as a whole at the line where it stops being XML
// (ImportRefused); a question the bank cannot hold is listed with its place.
ImportedQuestions ReadMoodleXmlQuestions(std::string_view text, CodePage page = CodePage::Cp437);

}  // namespace kwz
