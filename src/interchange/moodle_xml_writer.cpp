/*
 * Builds the XML of a bank one record at a time. Each record is classified and written in the
 * platform's own elements, then that text is put through the importer at once; where the result
 * differs from the record's bytes, the record's fields are added in an element of their own. A
 * question stays without its end tag through these steps, so ComesBack and QuestionsToMoodleXml
 * each add the tag themselves.
 */
#include "interchange/moodle_xml_writer.h"

#include "bank/classification.h"
#include "interchange/exchange_text.h"
#include "interchange/moodle_xml_reader.h"
#include "interchange/question_exchange.h"
#include "platform/base/cp437.h"
#include "platform/base/module_loader.h"

namespace kwz {
namespace {

// Text as XML character data: the three characters that would be markup.
std::string Escaped(std::string_view utf8) {
  // Quotes are left as they are, so the result belongs between tags and not inside an attribute
  // value.
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

std::string TextElement(const char* indent, const char* name, const char* format, const std::string& utf8) {
  std::string out = std::string(indent) + "<" + name;
  if (format != nullptr) out += std::string(" format=\"") + format + "\"";
  return out + ">\n" + indent + "  <text>" + Escaped(utf8) + "</text>\n" + indent + "</" + name + ">\n";
}

std::string Answer(const char* fraction, const std::string& utf8) {
  return std::string("    <answer fraction=\"") + fraction + "\" format=\"plain_text\">\n      <text>" + Escaped(utf8) +
         "</text>\n    </answer>\n";
}

// The question lines up to the last that is not blank, one line of text each.
std::string QuestionText(const QuestionRecord& record, CodePage page) {
  int last = 0;
  for (int field = FIELD_LINE_1; field < FIELD_LINE_1 + kQuestionLines; ++field)
    if (!record.FieldBlank(field)) last = field;
  std::string text;
  for (int field = FIELD_LINE_1; field <= last; ++field) {
    if (field > FIELD_LINE_1) text += '\n';
    text += FieldUtf8(record, field, page);
  }
  return text;
}

// The question in the platform's own elements.
std::string PlatformQuestion(const QuestionRecord& record, long number, CodePage page) {
  const QuestionType type = ClassifyRecord(record);
  const char* name = type == QuestionType::TrueFalse        ? "truefalse"
                     : type == QuestionType::ShortAnswer    ? "essay"
                     : type == QuestionType::FillInTheBlank ? "shortanswer"
                                                            : "multichoice";
  std::string out = std::string("  <question type=\"") + name + "\">\n";
  out += TextElement("    ", "name", nullptr, "Q" + std::to_string(number));
  out += TextElement("    ", "questiontext", "plain_text", QuestionText(record, page));
  out += "    <defaultgrade>1</defaultgrade>\n";
  const std::string answer = FieldUtf8(record, FIELD_ANSWER, page);
  switch (type) {
    case QuestionType::TrueFalse: {
      // Only a first letter F or f counts as false; an empty answer or another letter is written
      // as true, and the read-back decides whether the exact fields are needed as well.
      const bool isTrue = answer.empty() || UpperAscii(answer.front()) != 'F';
      out += Answer(isTrue ? "100" : "0", "true");
      out += Answer(isTrue ? "0" : "100", "false");
      break;
    }
    case QuestionType::ShortAnswer:
      out += "    <responseformat>editor</responseformat>\n";
      break;
    case QuestionType::FillInTheBlank:
      out += "    <usecase>0</usecase>\n";
      out += Answer("100", answer);
      break;
    case QuestionType::MultipleChoice:
      out += "    <single>true</single>\n    <shuffleanswers>false</shuffleanswers>\n";
      out += "    <answernumbering>ABCD</answernumbering>\n";
      for (int k = 0; k < kChoices; ++k) {
        // Skipping a blank choice moves the later ones up: with A and C filled, C is written as
        // the second answer.
        if (record.FieldBlank(ChoiceField(k))) continue;
        // FieldUtf8 has cut the trailing blanks, so a key of B and blanks matches here. A key of
        // two letters, a small letter or none leaves every answer at 0.
        const bool right = answer.size() == 1 && answer.front() == ChoiceLetter(k);
        out += Answer(right ? "100" : "0", FieldUtf8(record, ChoiceField(k), page));
      }
      break;
  }
  return out;
}

// True when the question, read alone, gives back the record byte for byte.
bool ComesBack(const std::string& question, const QuestionRecord& record, CodePage page) {
  try {
    const ImportedQuestions back =
        KWIZ_MODULE_CALL("markup", ReadMoodleXmlQuestions)("<quiz>\n" + question + "  </question>\n</quiz>\n", page);
    return back.refusals.Empty() && back.records.size() == 1 && back.records.front().Bytes() == record.Bytes();
  } catch (const ImportRefused&) {
    // A refusal of the whole text counts as a difference, so the export goes on and adds the exact
    // fields.
    return false;
  }
}

std::string ExactRecord(const QuestionRecord& record, CodePage page) {
  std::string out = std::string("    <") + kMoodleXmlRecordElement + ">\n";
  // Fields are numbered from 1 and blank ones are left out, so a blank record gives an element
  // without fields.
  for (int field = 1; field <= kRecordFields; ++field) {
    if (record.FieldBlank(field)) continue;
    out += "      <field n=\"" + std::to_string(field) + "\">" + Escaped(FieldUtf8(record, field, page)) + "</field>\n";
  }
  return out + "    </" + kMoodleXmlRecordElement + ">\n";
}

}  // namespace

std::string QuestionsToMoodleXml(const std::vector<QuestionRecord>& records, CodePage page) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
  long number = 0;
  for (const QuestionRecord& record : records) {
    ++number;
    std::string question = PlatformQuestion(record, number, page);
    if (!ComesBack(question, record, page)) question += ExactRecord(record, page);
    xml += "<!-- record: " + std::to_string(number) + " -->\n" + question + "  </question>\n\n";
  }
  return xml + "</quiz>\n";
}

}  // namespace kwz
