#include "interchange/moodle_xml_reader.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bank/classification.h"
#include "bank/question_record.h"
#include "interchange/html_text.h"
#include "interchange/import_bounds.h"
#include "interchange/question_exchange.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

// Text longer than this cannot fit four lines of 70, whatever its markup:
// it is refused before it is read, so that a huge question costs nothing.
constexpr std::size_t kLongestRawText = 16384;
// Fractions are percentages; the platform writes full credit as 100 and
// thirds as 33.33333, so full credit is anything that rounds to 100.
constexpr double kFullCredit = 99.9;
// The longest entity name looked up; HTML's longest is eight letters.
constexpr std::size_t kLongestEntityName = 32;
// libxml2 numbers the lines of elements up to this one.
constexpr long kLastParserLine = 65535;
// A question's answers kept to be read: more than the choices of a record,
// and room for the empty answers the platform passes over; past them a
// question is only known to have too many.
constexpr std::size_t kAnswersKeptAtMost = 16;

bool StartsAt(std::string_view text, std::size_t at, std::string_view what) {
  return text.substr(at, what.size()) == what;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// --- The text handed to libxml2 ---

// What refuses the whole file before it is parsed: a DOCTYPE that declares
// entities (which expand beyond the document: a billion laughs) or names an
// external DTD.
std::optional<Refusal> DoctypeRefusal(std::string_view text, std::size_t at, const TextLines& lines) {
  enum class Part { BeforeSubset, InSubset, AfterSubset } part = Part::BeforeSubset;
  char quote = 0;
  for (std::size_t k = at + 9; k < text.size(); ++k) {  // after "<!DOCTYPE"
    const char c = text[k];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (part == Part::InSubset) {
      if (c == ']') part = Part::AfterSubset;
      if (StartsAt(text, k, "<!ENTITY"))
        return Refusal{lines.PlaceOf(k),
                       "the file declares an entity of its own (<!ENTITY>), which is not read: a question file "
                       "needs none"};
    } else if (c == '>') {
      break;
    } else if (part == Part::BeforeSubset && c == '[') {
      part = Part::InSubset;
    } else if (part == Part::BeforeSubset && (StartsAt(text, k, "SYSTEM") || StartsAt(text, k, "PUBLIC"))) {
      return Refusal{lines.PlaceOf(at), "the file names an external DTD, which is not fetched: a question file needs none"};
    }
  }
  return std::nullopt;
}

// The text as libxml2 is given it: every line end one LF (so that its line
// numbers are those of the file), and each named entity of HTML that XML
// does not declare (&nbsp; &eacute; &rsquo;) written as its number, outside
// CDATA and comments, where it is text. Throws ImportRefused for a DOCTYPE
// the file may not have. `questions` gets the offset of each <question> tag:
// the parser's own line numbers stop at 65535.
std::string Prepared(std::string_view text, const TextLines& lines, std::vector<std::size_t>& questions) {
  std::string out;
  out.reserve(text.size());
  auto copyThrough = [&](std::size_t& k, std::string_view end) {
    const std::size_t stop = text.find(end, k);
    const std::size_t to = stop == std::string_view::npos ? text.size() : stop + end.size();
    for (; k < to; ++k) {
      if (text[k] == '\r') {
        out += '\n';
        if (k + 1 < to && text[k + 1] == '\n') ++k;
      } else {
        out += text[k];
      }
    }
  };
  std::size_t k = 0;
  while (k < text.size()) {
    const char c = text[k];
    if (c == '<' && StartsAt(text, k, "<![CDATA[")) {
      copyThrough(k, "]]>");
      continue;
    }
    if (c == '<' && StartsAt(text, k, "<!--")) {
      copyThrough(k, "-->");
      continue;
    }
    if (c == '<' && StartsAt(text, k, "<question") && k + 9 < text.size() &&
        (IsXmlSpace(text[k + 9]) || text[k + 9] == '>' || text[k + 9] == '/'))
      questions.push_back(k);
    if (c == '<' && StartsAt(text, k, "<!DOCTYPE")) {
      if (std::optional<Refusal> refused = DoctypeRefusal(text, k, lines)) throw ImportRefused({std::move(*refused)});
    }
    if (c == '\r') {
      out += '\n';
      k += k + 1 < text.size() && text[k + 1] == '\n' ? 2 : 1;
      continue;
    }
    if (c == '&' && k + 1 < text.size() && text[k + 1] != '#') {
      std::size_t end = k + 1;
      while (end < text.size() && end - k <= kLongestEntityName &&
             ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z') ||
              (text[end] >= '0' && text[end] <= '9')))
        ++end;
      if (end < text.size() && text[end] == ';' && end > k + 1) {
        const std::string name(text.substr(k + 1, end - k - 1));
        const bool xmlOwn = name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
        const htmlEntityDesc* entity = xmlOwn ? nullptr : htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
        if (entity != nullptr) {
          out += "&#" + std::to_string(entity->value) + ";";
          k = end + 1;
          continue;
        }
      }
    }
    out += c;
    ++k;
  }
  return out;
}

// --- The tree of one question ---

std::string_view NameOf(const xmlNode* node) {
  return node->name ? std::string_view(reinterpret_cast<const char*>(node->name)) : std::string_view();
}

std::vector<const xmlNode*> Children(const xmlNode* node, std::string_view name) {
  std::vector<const xmlNode*> out;
  if (node == nullptr) return out;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && NameOf(child) == name) out.push_back(child);
  return out;
}

const xmlNode* Child(const xmlNode* node, std::string_view name) {
  if (node == nullptr) return nullptr;
  for (const xmlNode* child = node->children; child != nullptr; child = child->next)
    if (child->type == XML_ELEMENT_NODE && NameOf(child) == name) return child;
  return nullptr;
}

std::string Attribute(const xmlNode* node, const char* name) {
  if (node == nullptr) return {};
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

// The text and CDATA inside a node (no entity of the file's own can be in it).
std::string Content(const xmlNode* node) {
  if (node == nullptr) return {};
  xmlChar* value = xmlNodeGetContent(node);
  if (value == nullptr) return {};
  std::string out(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return out;
}

// The <text> of a node that holds one (questiontext, answer); the node's own
// text when it has none, as hand-written files have it.
std::string TextChild(const xmlNode* holder) {
  if (const xmlNode* text = Child(holder, "text")) return Content(text);
  std::string own;
  for (const xmlNode* child = holder ? holder->children : nullptr; child != nullptr; child = child->next)
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
      own += reinterpret_cast<const char*>(child->content);
  return own;
}

double Fraction(const xmlNode* answer) {
  const std::string value = Attribute(answer, "fraction");
  return value.empty() ? 0.0 : std::strtod(value.c_str(), nullptr);
}

enum class TextFormat { Html, Auto, Plain };

TextFormat FormatOf(const xmlNode* holder, TextFormat fallback) {
  const std::string format = LowerAscii(Attribute(holder, "format"));
  if (format == "html") return TextFormat::Html;
  if (format == "moodle_auto_format") return TextFormat::Auto;
  if (format == "plain_text" || format == "markdown") return TextFormat::Plain;
  return fallback;
}

// HTML without its images, and how many there were: an image is left out of
// the text with a warning, not a reason to refuse the question.
std::string WithoutImages(std::string_view html, int& images) {
  std::string out;
  std::size_t k = 0;
  for (;;) {
    std::size_t at = k;
    for (;;) {
      at = html.find('<', at);
      if (at == std::string_view::npos) break;
      if (LowerAscii(html.substr(at, 4)) == "<img" && at + 4 < html.size() &&
          (IsXmlSpace(html[at + 4]) || html[at + 4] == '/' || html[at + 4] == '>'))
        break;
      ++at;
    }
    if (at == std::string_view::npos) break;
    out += html.substr(k, at - k);
    const std::size_t close = html.find('>', at);
    k = close == std::string_view::npos ? html.size() : close + 1;
    ++images;
  }
  out += html.substr(k);
  return out;
}

// Text as the platform shows it, in lines (UTF-8), or why it cannot be text.
struct ShownText {
  std::vector<std::string> lines;
  std::string refused;
  int images = 0;
  bool html = false;
};

ShownText TextAsShown(const std::string& raw, TextFormat format) {
  ShownText shown;
  shown.html = format == TextFormat::Html || (format == TextFormat::Auto && LooksLikeHtml(raw));
  if (shown.html) {
    const HtmlText text = TextOfHtml(WithoutImages(raw, shown.images));
    if (!text.refused.empty()) {
      shown.refused = text.refused;
      return shown;
    }
    std::size_t from = 0;
    while (from <= text.text.size() && !text.text.empty()) {
      const std::size_t end = std::min(text.text.find('\n', from), text.text.size());
      shown.lines.push_back(text.text.substr(from, end - from));
      from = end + 1;
    }
    return shown;
  }
  std::size_t from = 0;
  while (from <= raw.size()) {
    const std::size_t end = std::min(raw.find('\n', from), raw.size());
    std::string line = raw.substr(from, end - from);
    std::replace(line.begin(), line.end(), '\t', ' ');
    const std::string_view kept = format == TextFormat::Plain ? TrimTrailingBlanks(line) : Trimmed(line);
    shown.lines.emplace_back(kept);
    from = end + 1;
  }
  while (!shown.lines.empty() && shown.lines.back().empty()) shown.lines.pop_back();
  while (!shown.lines.empty() && shown.lines.front().empty()) shown.lines.erase(shown.lines.begin());
  return shown;
}

const char* NotHeldReason(const std::string& type) {
  if (type == "matching" || type == "randomsamatch") return "a matching question: the bank has no pairs";
  if (type == "cloze" || type == "multianswer") return "an embedded-answers (cloze) question: the bank holds one answer a question";
  if (type.rfind("calculated", 0) == 0) return "a calculated question: the bank holds no formulas";
  if (type.rfind("dd", 0) == 0 || type == "gapselect") return "a drag-and-drop or select question: the bank holds no such questions";
  if (type == "ordering") return "an ordering question: the bank holds no such questions";
  return nullptr;
}

// Reads the questions of one file, one <question> element at a time.
class QuestionReader {
 public:
  QuestionReader(std::string_view text, const TextLines& lines, ImportedQuestions& read, CodePage page)
      : text_(text), lines_(lines), read_(read), page_(page) {}

  // One question, its place the offset of its tag; `moreAnswers` when it
  // has more answers than were kept.
  void Read(const xmlNode* question, std::size_t offset, bool moreAnswers) {
    record_ = QuestionRecord();
    problems_ = 0;
    warnings_.clear();
    question_ = question;
    questionAt_ = offset;
    moreAnswers_ = moreAnswers;
    const TextPlace place = PlaceOf(question);
    std::string type = LowerAscii(Trimmed(Attribute(question, "type")));
    if (const xmlNode* exact = Child(question, kMoodleXmlRecordElement)) {
      MeetQuestion(read_, lines_, OffsetOf(question));
      ReadExact(exact);
      return Finish();
    }
    if (type == "category") {
      read_.notes.Add({place, "a category, passed over: the bank keeps no categories"});
      return;
    }
    if (type == "description") {
      read_.notes.Add({place, "a description, which is no question: passed over"});
      return;
    }
    MeetQuestion(read_, lines_, OffsetOf(question));
    if (type.empty()) type = GuessedType(place);
    if (type == "multichoice") {
      ReadChoices();
    } else if (type == "truefalse") {
      ReadTrueFalse();
    } else if (type == "shortanswer") {
      ReadShortAnswer();
    } else if (type == "numerical") {
      ReadNumerical();
    } else if (type == "essay") {
      record_.SetField(FIELD_ANSWER, "X");
    } else {
      const char* reason = NotHeldReason(type);
      Refuse(place, reason ? reason : "a question of type \"" + type + "\", which the bank does not hold");
      return Finish();
    }
    if (problems_ == 0) SetQuestionText();
    Finish();
  }

 private:
  // Where an element is in the file: its line, at its tag when the line shows it.
  std::size_t OffsetOf(const xmlNode* node) const {
    if (node == question_) return questionAt_;
    const long line = xmlGetLineNo(node);
    // Past the parser's last line number only the question's own place is known.
    if (line < 1 || line >= kLastParserLine) return questionAt_;
    const std::size_t start = lines_.StartOf(line);
    std::size_t end = text_.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text_.size();
    const std::size_t at = text_.substr(start, end - start).find("<" + std::string(NameOf(node)));
    std::size_t first = start;
    while (first < end && IsXmlSpace(text_[first])) ++first;
    return at == std::string_view::npos ? first : start + at;
  }
  TextPlace PlaceOf(const xmlNode* node) const { return lines_.PlaceOf(OffsetOf(node)); }

  void Refuse(TextPlace place, std::string reason) {
    read_.refusals.Add({place, std::move(reason)});
    ++problems_;
  }
  void Warn(TextPlace place, std::string reason) { warnings_.push_back({place, std::move(reason)}); }

  void Finish() {
    if (problems_ > 0) {
      ++read_.leftOut;
      return;
    }
    for (Refusal& warning : warnings_) read_.warnings.Add(std::move(warning));
    read_.Keep(record_);
  }

  // A question without its type, as some converters write it: read by its answers.
  std::string GuessedType(TextPlace place) {
    const std::size_t answers = Children(question_, "answer").size();
    const char* type = answers >= 2 ? "multichoice" : answers == 1 ? "shortanswer" : "essay";
    Warn(place, std::string("a question without a type, read as ") + type + " by its answers");
    return type;
  }

  // CP437 of one line of text; false when a character has none.
  bool Cp437Of(const std::string& utf8, bool html, TextPlace place, std::string& out) {
    const Cp437Text text = ConvertToCodePage(utf8, page_, html ? NoBreakSpace::AsBlank : NoBreakSpace::Keep);
    if (!text.ok()) {
      Refuse(place, text.reason);
      return false;
    }
    out = text.bytes;
    return true;
  }

  void WarnImages(int images, TextPlace place) {
    if (images > 0)
      Warn(place, images == 1 ? "an image is left out of the text: the bank holds text only"
                              : std::to_string(images) + " images are left out of the text: the bank holds text only");
  }

  void SetQuestionText() {
    const xmlNode* holder = Child(question_, "questiontext");
    const xmlNode* textNode = Child(holder, "text");
    const TextPlace place = PlaceOf(textNode ? textNode : holder ? holder : question_);
    const std::string raw = TextChild(holder);
    if (raw.size() > kLongestRawText) return Refuse(place, kTooLongQuestion);
    ShownText shown = TextAsShown(raw, FormatOf(holder, TextFormat::Auto));
    if (!shown.refused.empty()) return Refuse(place, shown.refused);
    // Files beside the text, and the image field of old exports.
    shown.images += static_cast<int>(Children(holder, "file").size());
    if (Child(question_, "image") != nullptr && !Trimmed(Content(Child(question_, "image"))).empty()) ++shown.images;
    WarnImages(shown.images, place);
    std::vector<std::string> lines;
    for (const std::string& line : shown.lines) {
      std::string cp437;
      if (!Cp437Of(line, shown.html, place, cp437)) return;
      for (std::string& wrapped : WrappedQuestionLine(cp437)) lines.push_back(std::move(wrapped));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() > static_cast<std::size_t>(kQuestionLines)) return Refuse(place, kTooLongQuestion);
    // An essay is all text: without it there is nothing to ask.
    if (lines.empty() && IsShortAnswerMark(record_)) return Refuse(place, "an essay without text: nothing to ask");
    if (lines.empty()) Warn(place, "no question text: it prints as a question without words");
    for (std::size_t k = 0; k < lines.size(); ++k) record_.SetField(FIELD_LINE_1 + static_cast<int>(k), lines[k]);
  }

  // The CP437 text of an answer for a field of `width`, or nullopt when refused.
  std::optional<std::string> FieldText(const xmlNode* answer, int width, const std::string& what) {
    const TextPlace place = PlaceOf(answer);
    const std::string raw = TextChild(answer);
    if (raw.size() > kLongestRawText) {
      Refuse(place, what + " is too long; it holds " + std::to_string(width));
      return std::nullopt;
    }
    const TextFormat questionFormat = FormatOf(Child(question_, "questiontext"), TextFormat::Auto);
    const ShownText shown = TextAsShown(raw, FormatOf(answer, questionFormat));
    if (!shown.refused.empty()) {
      Refuse(place, shown.refused);
      return std::nullopt;
    }
    WarnImages(shown.images, place);
    if (shown.lines.size() > 1) {
      Refuse(place, "a line break inside " + what + " (one field is one line)");
      return std::nullopt;
    }
    std::string text;
    if (!shown.lines.empty() && !Cp437Of(std::string(Trimmed(shown.lines.front())), shown.html, place, text))
      return std::nullopt;
    if (text.empty()) {
      Refuse(place, "an empty " + what);
      return std::nullopt;
    }
    if (text.size() > static_cast<std::size_t>(width)) {
      Refuse(place, what + " is " + std::to_string(text.size()) + " characters long; it holds " + std::to_string(width));
      return std::nullopt;
    }
    return text;
  }

  void ReadChoices() {
    const TextPlace place = PlaceOf(question_);
    // The platform leaves out an answer with no text.
    std::vector<const xmlNode*> answers;
    for (const xmlNode* answer : Children(question_, "answer"))
      if (!Trimmed(TextChild(answer)).empty()) answers.push_back(answer);
    if (answers.size() > static_cast<std::size_t>(kChoices))
      return Refuse(PlaceOf(answers[kChoices]), "more than five choices: the bank holds five");
    if (moreAnswers_) return Refuse(PlaceOf(question_), "more than five choices: the bank holds five");
    if (answers.size() < 2) return Refuse(place, "a multiple-choice question needs two choices or more");
    const std::string single = LowerAscii(Trimmed(Content(Child(question_, "single"))));
    const bool oneAnswer = single != "false" && single != "0";
    int rights = 0;
    int credited = 0;
    for (const xmlNode* answer : answers) {
      const double fraction = Fraction(answer);
      if (fraction >= kFullCredit) ++rights;
      if (fraction > 0) ++credited;
    }
    if (!oneAnswer && credited > 1) return Refuse(place, "several right answers (more than one may be chosen): the bank keeps one");
    if (rights == 0) return Refuse(place, "no right answer (an answer of fraction 100) among the choices");
    if (rights > 1) return Refuse(place, "more than one right answer: the bank keeps one");
    for (std::size_t k = 0; k < answers.size(); ++k) {
      const int index = static_cast<int>(k);
      const std::string what = std::string("choice ") + ChoiceLetter(index);
      const double fraction = Fraction(answers[k]);
      if (fraction > 0 && fraction < kFullCredit)
        Warn(PlaceOf(answers[k]), what + " of partial credit " + Attribute(answers[k], "fraction") +
                                      "% is taken as wrong: the bank has one right answer");
      const std::optional<std::string> text = FieldText(answers[k], kLineWidth, what);
      if (!text) continue;
      if (k == 0 && text->front() == '+')
        Refuse(PlaceOf(answers[k]), "choice A begins with + and would make a true/false question");
      record_.SetField(ChoiceField(index), *text);
      if (fraction >= kFullCredit) record_.SetField(FIELD_ANSWER, std::string(1, ChoiceLetter(index)));
    }
  }

  void ReadTrueFalse() {
    const TextPlace place = PlaceOf(question_);
    for (const xmlNode* answer : Children(question_, "answer")) {
      if (Fraction(answer) < kFullCredit) continue;
      const std::string truth = LowerAscii(Trimmed(TextChild(answer)));
      if (truth != "true" && truth != "false")
        return Refuse(PlaceOf(answer), "a true/false answer that is neither true nor false");
      record_.SetField(FIELD_CHOICE_A, "+");
      record_.SetField(FIELD_CHOICE_A + 1, "-");
      record_.SetField(FIELD_ANSWER, truth == "true" ? "T" : "F");
      return;
    }
    Refuse(place, "no right answer (an answer of fraction 100): neither true nor false is right");
  }

  // The first answer of full credit: the answer of a fill-in record.
  const xmlNode* KeyAnswer() {
    for (const xmlNode* answer : Children(question_, "answer"))
      if (Fraction(answer) >= kFullCredit) return answer;
    Refuse(PlaceOf(question_), "no right answer (an answer of fraction 100)");
    return nullptr;
  }

  void ReadShortAnswer() {
    const xmlNode* key = KeyAnswer();
    if (key == nullptr) return;
    const std::optional<std::string> answer = FieldText(key, kAnswerWidth, "answer");
    if (!answer) return;
    if (UpperAscii(*answer) == "X") return Refuse(PlaceOf(key), "the answer X would make it a short-answer question");
    std::string others;
    for (const xmlNode* other : Children(question_, "answer")) {
      if (other == key || Fraction(other) <= 0) continue;
      others += (others.empty() ? "\"" : ", \"") + std::string(Trimmed(TextChild(other))) + "\"";
    }
    if (!others.empty())
      Warn(PlaceOf(key), "the answer is \"" + CodePageToUtf8(page_, *answer) +
                             "\"; the other answers the file accepts are not kept: " + others);
    record_.SetField(FIELD_ANSWER, *answer);
  }

  void ReadNumerical() {
    const xmlNode* key = KeyAnswer();
    if (key == nullptr) return;
    const std::string number(Trimmed(TextChild(key)));
    char* end = nullptr;
    std::strtod(number.c_str(), &end);
    if (number.empty() || end == nullptr || *end != '\0')
      return Refuse(PlaceOf(key), "a numerical answer \"" + number + "\" that is not a number");
    const std::string tolerance(Trimmed(Content(Child(key, "tolerance"))));
    const bool margin = !tolerance.empty() && std::strtod(tolerance.c_str(), nullptr) != 0;
    const std::string shown = margin ? number + "\xF1" + tolerance : number;
    if (shown.size() > static_cast<std::size_t>(kAnswerWidth))
      return Refuse(PlaceOf(key), "the numerical answer " + CodePageToUtf8(page_, shown) + " is " + std::to_string(shown.size()) +
                                      " characters long; the answer holds 12");
    Warn(PlaceOf(key), "a numerical question: its answer " + CodePageToUtf8(page_, shown) + " is kept as the answer of a fill-in question" +
                           (margin ? ", the margin as it is written" : ""));
    record_.SetField(FIELD_ANSWER, shown);
  }

  // The record as this program exported it, field by field.
  void ReadExact(const xmlNode* exact) {
    for (const xmlNode* field : Children(exact, "field")) {
      const TextPlace place = PlaceOf(field);
      const int number = std::atoi(Attribute(field, "n").c_str());
      if (number < 1 || number > kRecordFields) return Refuse(place, "a record field numbered other than 1 to 10");
      const Cp437Text text = ConvertToCodePage(Content(field), page_);
      if (!text.ok()) return Refuse(place, text.reason);
      const std::string_view kept = TrimTrailingBlanks(text.bytes);
      if (kept.size() > static_cast<std::size_t>(QuestionRecord::FieldWidth(number)))
        return Refuse(place, "a record field longer than the field");
      record_.SetField(number, kept);
    }
  }

  std::string_view text_;
  const TextLines& lines_;
  ImportedQuestions& read_;
  CodePage page_;
  const xmlNode* question_ = nullptr;
  std::size_t questionAt_ = 0;
  bool moreAnswers_ = false;
  QuestionRecord record_;
  std::vector<Refusal> warnings_;
  long problems_ = 0;
};

// The first error libxml2 reports, with its line.
struct FirstError {
  bool found = false;
  long line = 0;
  long column = 0;
  std::string message;
};

void KeepFirstError(void* argument, xmlErrorPtr error) {
  auto* first = static_cast<FirstError*>(argument);
  if (first->found || error == nullptr || error->level < XML_ERR_ERROR) return;
  first->found = true;
  first->line = error->line;
  first->column = error->int2;
  first->message = error->message ? std::string(Trimmed(error->message)) : "not XML";
}

struct ReaderFree {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

// What of a question is read, copied out of the reader's tree as the reader
// goes (it frees each part once past it): a question of a million answers
// or of a huge file beside its text costs no more than its first answers.
constexpr std::array<std::string_view, 5> kReadParts = {"questiontext", "answer", "single", "image",
                                                        kMoodleXmlRecordElement};

struct NodeFree {
  void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using OwnedNode = std::unique_ptr<xmlNode, NodeFree>;

// The question at the reader's start tag, with the parts that are read; the
// reader is left at its end. `status` is the reader's last result.
OwnedNode CopyOfQuestion(xmlTextReaderPtr reader, int& status, bool& moreAnswers) {
  const xmlNode* start = xmlTextReaderCurrentNode(reader);
  OwnedNode question(xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("question")));
  for (const xmlAttr* a = start ? start->properties : nullptr; a != nullptr; a = a->next) {
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
    xmlSetProp(question.get(), a->name, value);
    xmlFree(value);
  }
  moreAnswers = false;
  const int depth = xmlTextReaderDepth(reader);
  if (xmlTextReaderIsEmptyElement(reader)) {
    status = xmlTextReaderRead(reader);
    return question;
  }
  std::size_t answers = 0;
  status = xmlTextReaderRead(reader);
  while (status == 1 && xmlTextReaderDepth(reader) > depth) {
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT || xmlTextReaderDepth(reader) != depth + 1) {
      status = xmlTextReaderRead(reader);
      continue;
    }
    const xmlChar* raw = xmlTextReaderConstLocalName(reader);
    const std::string_view name = raw ? reinterpret_cast<const char*>(raw) : "";
    const bool answer = name == "answer";
    const bool wanted = std::find(kReadParts.begin(), kReadParts.end(), name) != kReadParts.end() &&
                        (answer ? answers < kAnswersKeptAtMost : Child(question.get(), name) == nullptr);
    if (answer && answers++ >= kAnswersKeptAtMost) moreAnswers = true;
    if (wanted) {
      const xmlNode* part = xmlTextReaderExpand(reader);
      if (part == nullptr) {
        status = -1;
        break;
      }
      xmlNode* copy = xmlCopyNode(const_cast<xmlNode*>(part), 1);
      if (copy != nullptr) xmlAddChild(question.get(), copy);
    }
    status = xmlTextReaderNext(reader);
  }
  // At the question's end tag: on past it.
  if (status == 1 && xmlTextReaderDepth(reader) == depth && xmlTextReaderNodeType(reader) == XML_READER_TYPE_END_ELEMENT)
    status = xmlTextReaderRead(reader);
  return question;
}

}  // namespace

ImportedQuestions ReadMoodleXmlQuestions(std::string_view text, CodePage page) {
  ImportedQuestions read;
  const TextLines lines(text);
  std::vector<std::size_t> questionTags;
  const std::string prepared = Prepared(text, lines, questionTags);
  std::unique_ptr<xmlTextReader, ReaderFree> reader(
      xmlReaderForMemory(prepared.data(), static_cast<int>(prepared.size()), nullptr, "UTF-8",
                         XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_IGNORE_ENC | XML_PARSE_NOERROR |
                             XML_PARSE_NOWARNING));
  if (!reader) throw ImportRefused({Refusal{{1, 1}, "the file cannot be read as XML"}});
  FirstError error;
  xmlTextReaderSetStructuredErrorHandler(reader.get(), KeepFirstError, &error);
  QuestionReader questions(text, lines, read, page);
  std::size_t met = 0;
  int status = xmlTextReaderRead(reader.get());
  while (status == 1) {
    if (xmlTextReaderNodeType(reader.get()) == XML_READER_TYPE_ELEMENT) {
      const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
      if (name != nullptr && std::string_view(reinterpret_cast<const char*>(name)) == "question") {
        const std::size_t at = met < questionTags.size() ? questionTags[met] : text.size();
        ++met;
        bool moreAnswers = false;
        const OwnedNode question = CopyOfQuestion(reader.get(), status, moreAnswers);
        if (status < 0) break;
        questions.Read(question.get(), at, moreAnswers);
        continue;
      }
    }
    status = xmlTextReaderRead(reader.get());
  }
  if (status < 0 || error.found) {
    const long line = std::max(1L, error.line);
    throw ImportRefused({Refusal{{line, std::max(1L, error.column)},
                                 "not well-formed XML: " + (error.message.empty() ? "the file ends early" : error.message)}});
  }
  return read;
}

}  // namespace kwz
