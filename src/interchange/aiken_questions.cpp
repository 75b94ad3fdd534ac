/*
 * Turns multiple-choice questions in the Aiken text format into bank records and bank records into
 * Aiken text. Reading cuts the text into trimmed lines and hands them one by one to a reader that
 * remembers the question it is in, so what a line means depends on the lines before it. Question
 * lines and choices are only collected at first; the ANSWER line sets off the checks and builds
 * the record, which is then kept or refused with the reasons. Writing runs each question it
 * produces through the same reader and reports a loss when the record does not come back byte for
 * byte.
 */
#include "interchange/aiken_questions.h"

#include <utility>

#include "bank/classification.h"
#include "interchange/import_bounds.h"
#include "interchange/question_exchange.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

constexpr std::string_view kAnswerWord = "ANSWER";
constexpr std::string_view kNumberingWord = "NUMBERING:";
// The platform passes over lines shorter than this.
constexpr std::size_t kShortestLine = 2;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Only the line is put in capitals, so `word` must be given in capitals or nothing matches.
bool StartsWithWord(std::string_view line, std::string_view word) {
  return line.size() >= word.size() && UpperAscii(line.substr(0, word.size())) == word;
}

// Where the letters of an ANSWER line begin (after "ANSWER:", in any case,
// blanks allowed before the colon), or npos for a line that is no ANSWER line.
std::size_t AnswerSpecAt(std::string_view line) {
  if (!StartsWithWord(line, kAnswerWord)) return std::string_view::npos;
  std::size_t k = kAnswerWord.size();
  while (k < line.size() && IsBlank(line[k])) ++k;
  // The colon decides: "Answer : B" gives 8, the offset just after it, while "Answer the
  // following" gives npos and can still be a question line.
  return k < line.size() && line[k] == ':' ? k + 1 : std::string_view::npos;
}

// A line of the file without the blanks around it, and the offset of its first byte.
struct Line {
  // A view into the text being read, which must outlive the reader that stores these lines.
  std::string_view text;
  // Counted from the start of the whole text, so that a refusal can point at the exact place.
  std::size_t at = 0;
};

struct Choice {
  char letter = 0;  // as written
  Line text;
};

// Reads the questions of one file, one line at a time.
class AikenReader {
 public:
  AikenReader(const TextLines& lines, ImportedQuestions& read, CodePage page)
      : lines_(lines), read_(read), page_(page) {}

  // The order of the tests matters. Dropping short lines first, blank ones among them, lets
  // IsChoice look at the first two characters without a check. Until a choice has come, any other
  // line continues the question text; after a choice it begins a new question, so a choice cannot
  // run on to a second line.
  void Take(Line line) {
    if (line.text.size() < kShortestLine) return;
    if (AnswerSpecAt(line.text) != std::string_view::npos) return Answer(line);
    if (StartsWithWord(line.text, kNumberingWord)) return;
    char letter = 0;
    Line rest;
    if (IsChoice(line, letter, rest)) return TakeChoice(line, letter, rest);
    if (open_ && choices_.empty()) {
      text_.push_back(line);
      return;
    }
    // Must come before Start, which overwrites the start and the choices that the refusal is made
    // from.
    if (open_) Unfinished();
    Start(line);
  }

  void End() {
    if (open_) Unfinished();
  }

 private:
  void Start(Line line) {
    MeetQuestion(read_, lines_, line.at);
    open_ = true;
    stray_ = false;
    start_ = line.at;
    text_.assign(1, line);
    choices_.clear();
  }

  // A choice: a letter, then "." or ")" with or without a blank; or, as real
  // files also have it, the next letter of the question followed by a blank.
  bool IsChoice(Line line, char& letter, Line& rest) const {
    const std::string_view t = line.text;
    std::size_t skip = 0;
    if (IsLetter(t[0]) && (t[1] == '.' || t[1] == ')')) {
      // With a mark after it any letter passes here, in either case; whether it is the right one
      // is checked at the ANSWER line.
      skip = 2;
    } else if (open_ && t[0] == ChoiceLetter(static_cast<int>(choices_.size())) && IsBlank(t[1])) {
      // Without a mark only the next letter due counts, as a capital and inside a question: after
      // choices A and B, "C text" is a choice, but "A text" begins a new question.
      skip = 1;
    } else {
      return false;
    }
    letter = t[0];
    while (skip < t.size() && IsBlank(t[skip])) ++skip;
    rest = {t.substr(skip), line.at + skip};
    return true;
  }

  void TakeChoice(Line line, char letter, Line rest) {
    if (!open_) return Stray(line, "a choice without a question line before it");
    choices_.push_back({letter, rest});
  }

  // A choice or ANSWER line outside a question: the lines up to the next
  // question are one piece left out.
  void Stray(Line line, std::string reason) {
    // Start clears the flag, so a run such as "A) x", "B) y", "ANSWER: A" with no question line
    // gives one refusal and adds one to leftOut.
    if (stray_) return;
    MeetQuestion(read_, lines_, line.at);
    stray_ = true;
    read_.refusals.Add(lines_, line.at, std::move(reason));
    ++read_.leftOut;
  }

  void Unfinished() {
    read_.refusals.Add(lines_, start_, choices_.empty() ? "a question line with no choices and no ANSWER line after it"
                                                        : "no ANSWER line after the choices");
    ++read_.leftOut;
    open_ = false;
  }

  // Leaves leftOut alone: a question may gather several refusals, and Answer counts it once at its
  // end.
  void Refuse(std::size_t at, std::string reason) {
    read_.refusals.Add(lines_, at, std::move(reason));
    ++problems_;
  }

  // CP437 of a line of text; false (refused) when a character has none.
  bool Cp437Of(Line line, std::string& out) {
    const Cp437Text text = ConvertToCodePage(line.text, page_, NoBreakSpace::AsBlank);
    if (!text.ok()) {
      // badByte counts within the line, so the line's own offset is added to get the place in the
      // text.
      Refuse(line.at + text.badByte, text.reason);
      return false;
    }
    out = std::string(TrimTrailingBlanks(text.bytes));
    return true;
  }

  // The letter of the right choice, or 0 when the line names none (refused).
  char KeyOf(Line line) {
    // Needs a line that AnswerSpecAt accepts, as Take has made sure; with npos substr would throw.
    std::string_view spec = line.text.substr(AnswerSpecAt(line.text));
    std::vector<std::string_view> words;
    std::size_t k = 0;
    while (k < spec.size()) {
      while (k < spec.size() && (IsBlank(spec[k]) || spec[k] == ',' || spec[k] == ';' || spec[k] == '/')) ++k;
      const std::size_t from = k;
      while (k < spec.size() && !(IsBlank(spec[k]) || spec[k] == ',' || spec[k] == ';' || spec[k] == '/')) ++k;
      if (k > from) words.push_back(spec.substr(from, k - from));
    }
    if (words.empty()) {
      Refuse(line.at, "an ANSWER line without a letter");
      return 0;
    }
    auto letterOf = [](std::string_view word) -> char {
      // "B)" and "b." both give B, but "BC" gives 0 and is refused as no choice letter.
      if (word.size() == 2 && (word[1] == ')' || word[1] == '.')) word = word.substr(0, 1);
      return word.size() == 1 && IsLetter(word[0]) ? UpperAscii(word[0]) : '\0';
    };
    const char key = letterOf(words.front());
    if (key == 0) {
      Refuse(line.at, "the ANSWER line names no choice letter");
      return 0;
    }
    // Only a second word that is itself a letter counts as another answer: "B, C" is refused, "B
    // because" gives B.
    if (words.size() > 1 && letterOf(words[1]) != 0) {
      Refuse(line.at, "several right answers (" + std::string(line.text) + "): the bank keeps one");
      return 0;
    }
    return key;
  }

  void Answer(Line line) {
    if (!open_) return Stray(line, "an ANSWER line without a question before it");
    // Closed before any check, so that a refused question does not swallow the lines after it.
    open_ = false;
    problems_ = 0;
    QuestionRecord record;
    const char key = KeyOf(line);
    // The choices must be lettered A, B, C... in order.
    for (std::size_t k = 0; k < choices_.size() && problems_ == 0; ++k) {
      // The loop stops at the first fault, because one gap would put every later letter out of
      // step. A, B, D fails at k = 2, where C is expected: "choice C is missing: D follows B". A,
      // B, B fails there too, as B is below C: "choice B is there twice".
      const char letter = UpperAscii(choices_[k].letter);
      const char expected = ChoiceLetter(static_cast<int>(k));
      if (k >= static_cast<std::size_t>(kChoices)) {
        Refuse(choices_[k].text.at, "more than five choices: the bank holds five");
      } else if (letter < expected) {
        Refuse(choices_[k].text.at, std::string("choice ") + letter + " is there twice");
      } else if (letter > expected) {
        Refuse(choices_[k].text.at, std::string("choice ") + expected + " is missing: " + letter + " follows " +
                                        (k == 0 ? std::string("the question") : std::string(1, static_cast<char>(expected - 1))));
      }
    }
    if (problems_ == 0 && choices_.size() < 2) Refuse(start_, "a multiple-choice question needs two choices or more");
    // With two choices the answer C gives 2 >= 2 and is refused; KeyOf returns a capital, so the
    // difference is not negative.
    if (problems_ == 0 && key != 0 && static_cast<std::size_t>(key - 'A') >= choices_.size())
      Refuse(line.at, std::string("the answer ") + key + " names no choice");
    std::vector<std::string> lines;
    // The texts are checked even when the letters or the answer were refused, so one import shows
    // these problems together.
    for (const Line& text : text_) {
      std::string cp437;
      if (!Cp437Of(text, cp437)) continue;
      for (std::string& wrapped : WrappedQuestionLine(cp437)) lines.push_back(std::move(wrapped));
    }
    // Counted after wrapping, since one long line of the file can fill several lines of the
    // record.
    if (lines.size() > static_cast<std::size_t>(kQuestionLines)) Refuse(start_, kTooLongQuestion);
    for (std::size_t k = 0; k < choices_.size() && k < static_cast<std::size_t>(kChoices); ++k) {
      const std::string what = std::string("choice ") + ChoiceLetter(static_cast<int>(k));
      std::string text;
      if (!Cp437Of(choices_[k].text, text)) continue;
      if (text.empty()) {
        Refuse(choices_[k].text.at, "an empty " + what);
      } else if (text.size() > static_cast<std::size_t>(kLineWidth)) {
        // The length is taken after conversion, when each character is one byte.
        Refuse(choices_[k].text.at, what + " is " + std::to_string(text.size()) + " characters long; it holds 70");
      } else if (k == 0 && text.front() == '+') {
        Refuse(choices_[k].text.at, "choice A begins with + and would make a true/false question");
      }
      // The cut keeps the field within its width; a text that needed it has been refused above, so
      // the shortened record is not kept.
      record.SetField(ChoiceField(static_cast<int>(k)), text.substr(0, kLineWidth));
    }
    if (problems_ > 0 || key == 0) {
      ++read_.leftOut;
      return;
    }
    // No problem was found, so there are at most kQuestionLines lines and the index stays within
    // the question's fields.
    for (std::size_t k = 0; k < lines.size(); ++k) record.SetField(FIELD_LINE_1 + static_cast<int>(k), lines[k]);
    record.SetField(FIELD_ANSWER, std::string(1, key));
    read_.Keep(record);
  }

  const TextLines& lines_;
  ImportedQuestions& read_;
  CodePage page_;
  bool open_ = false;   // a question line was read and its ANSWER line not yet
  bool stray_ = false;  // lines outside a question are being passed over
  std::size_t start_ = 0;
  std::vector<Line> text_;
  std::vector<Choice> choices_;
  // Refusals of the question that Answer is working on; set to 0 for each one.
  long problems_ = 0;
};

// A multiple-choice record as Aiken, or why it is left out.
std::string AikenQuestion(const QuestionRecord& record, CodePage page, std::string& leftOut) {
  // An empty result means the record is left out, with the reason in `leftOut`.
  if (ClassifyRecord(record) != QuestionType::MultipleChoice) {
    leftOut = std::string("a ") + TypeName(ClassifyRecord(record)) + " question: Aiken holds multiple choice only";
    return {};
  }
  std::string question;
  for (int field = FIELD_LINE_1; field < FIELD_LINE_1 + kQuestionLines; ++field) {
    if (record.FieldBlank(field)) continue;
    std::string_view line = record.FieldView(field);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    // Aiken gets the question as one line, so the filled lines are joined with a blank and empty
    // ones are passed over.
    if (!question.empty()) question += ' ';
    question += CodePageToUtf8(page, TrimTrailingBlanks(line));
  }
  if (question.empty()) {
    leftOut = "no question text: Aiken begins a question with its line";
    return {};
  }
  std::string text = question + "\n";
  // Blank choices after the last filled one are simply not written, but a gap is refused: with A,
  // B and D filled, last is 3 and the blank C stops the export.
  int last = -1;
  for (int k = 0; k < kChoices; ++k)
    if (!record.FieldBlank(ChoiceField(k))) last = k;
  for (int k = 0; k <= last; ++k) {
    if (record.FieldBlank(ChoiceField(k))) {
      leftOut = std::string("choice ") + ChoiceLetter(k) + " is blank between two choices, which Aiken cannot write";
      return {};
    }
    text += std::string(1, ChoiceLetter(k)) + ") " + FieldUtf8(record, ChoiceField(k), page) + "\n";
  }
  const std::string_view answer = TrimTrailingBlanks(record.FieldView(FIELD_ANSWER));
  // An answer that is not exactly one character becomes 0, which the range test below refuses.
  const char key = answer.size() == 1 ? UpperAscii(answer.front()) : '\0';
  if (key < 'A' || key > ChoiceLetter(last)) {
    leftOut = "the answer \"" + CodePageToUtf8(page, answer) + "\" names no choice";
    return {};
  }
  return text + "ANSWER: " + std::string(1, key) + "\n";
}

}  // namespace

ImportedQuestions ReadAikenQuestions(std::string_view text, CodePage page) {
  ImportedQuestions read;
  const TextLines lines(text);
  AikenReader reader(lines, read, page);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    std::size_t from = at;
    std::size_t to = end;
    while (from < to && IsBlank(text[from])) ++from;
    while (to > from && IsBlank(text[to - 1])) --to;
    reader.Take({text.substr(from, to - from), from});
    at = end;
    // CR LF is passed as one line break, a lone CR or LF as one too.
    if (at < text.size()) at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
  }
  // A question still open when the text ends has had no ANSWER line; without this call it would
  // vanish unreported.
  reader.End();
  return read;
}

AikenText QuestionsToAiken(const std::vector<QuestionRecord>& records, CodePage page) {
  AikenText aiken;
  long number = 0;
  for (const QuestionRecord& record : records) {
    // Counts left-out records as well, so the number in a loss is the record's place in `records`,
    // from 1.
    ++number;
    std::string leftOut;
    const std::string question = AikenQuestion(record, page, leftOut);
    if (question.empty()) {
      aiken.losses.push_back({number, leftOut, true});
      continue;
    }
    if (!aiken.text.empty()) aiken.text += '\n';
    aiken.text += question;
    // Read back alone, apart from the text gathered so far, so a difference belongs to this
    // record. The question stays in the output even then, and its loss carries false where a
    // left-out record has true.
    const ImportedQuestions back = ReadAikenQuestions(question, page);
    if (!back.refusals.Empty() || back.records.size() != 1 || back.records.front().Bytes() != record.Bytes())
      aiken.losses.push_back({number, "it does not come back as it is (the question lines are joined into one)", false});
  }
  return aiken;
}

}  // namespace kwz
