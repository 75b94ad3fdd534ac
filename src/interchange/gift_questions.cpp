/*
 * Turns quiz text into the bank's question records and back. Reading runs in stages: the bytes
 * become characters with their places, blank lines part them into questions, escapes are resolved
 * into cells, and each question is then split into title, marker, text and braces to fill one
 * record. A problem inside one question is thrown as a QuestionRefusal and costs just that
 * question, while text that is not UTF-8 refuses the whole input. Writing builds each question's
 * text and reads it straight back through the same reader, so that whatever differs is reported as
 * a loss.
 */
#include "interchange/gift_questions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "bank/classification.h"
#include "interchange/exchange_text.h"
#include "interchange/question_exchange.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

// Shared by ReadEscapes and Escaped, so that what is written with a backslash is what is read back
// as plain text. A character added here changes both directions at once.
constexpr std::string_view kEscaped = "~=#{}:\\";
// Kept in capitals because StartsWith folds both sides to capitals; the case used in the file does
// not matter.
constexpr std::string_view kCategory = "$CATEGORY:";
constexpr char32_t kHardBreak = U'\n';  // the escape \n: a new question line

// A character of the file and where it stands.
struct Char {
  char32_t ch = 0;
  TextPlace place;
};

// A character of a question after the escapes are read: an escaped one is
// always text, never part of the format.
struct Cell {
  char32_t ch = 0;
  bool escaped = false;
  TextPlace place;
};
using Cells = std::vector<Cell>;

struct Question {
  std::vector<Char> chars;  // its lines joined by unescaped line ends
  TextPlace start;
};

// Thrown from any depth below RecordOf and caught in ReadGiftQuestions, which goes on with the
// next question. It is separate from ImportRefused, which passes through that handler and ends the
// whole reading.
struct QuestionRefusal {
  Refusal refusal;
};

[[noreturn]] void Refuse(TextPlace place, std::string reason) { throw QuestionRefusal{{place, std::move(reason)}}; }

bool IsBlankChar(char32_t ch) { return ch == U' ' || ch == U'\t'; }

// The file as lines of characters, without their line ends (CR LF, LF or CR).
std::vector<std::vector<Char>> LinesOf(std::string_view bytes) {
  const std::string_view text = WithoutByteOrderMark(bytes);
  // Starts with one empty line, so that lines.back() exists before anything is read. A text ending
  // in a line end therefore yields a last empty line, which QuestionsOf takes as blank.
  std::vector<std::vector<Char>> lines(1);
  TextPlace place;
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Char ch = DecodeUtf8At(text, at);
    // A length of 0 means no character could be decoded; going on would leave `at` where it is and
    // loop for ever.
    if (ch.length == 0) throw ImportRefused({Refusal{place, "the text is not UTF-8 here"}});
    at += ch.length;
    if (ch.code == U'\r' || ch.code == U'\n') {
      // CR LF counts as one line end. Counted as two, it would put a blank line after every line
      // and cut each question into pieces.
      if (ch.code == U'\r' && at < text.size() && text[at] == '\n') ++at;
      lines.emplace_back();
      ++place.line;
      place.column = 1;
      continue;
    }
    lines.back().push_back({ch.code, place});
    ++place.column;
  }
  return lines;
}

// Tests for a prefix after leading blanks, ignoring ASCII case.
bool StartsWith(const std::vector<Char>& line, std::string_view prefix) {
  std::size_t i = 0;
  while (i < line.size() && IsBlankChar(line[i].ch)) ++i;
  if (line.size() - i < prefix.size()) return false;
  // The cast to char drops the high bits, so a character such as U+012F would look like the slash
  // 0x2F. The test against 0x7F rules out such false matches.
  for (std::size_t k = 0; k < prefix.size(); ++k)
    if (UpperAscii(static_cast<char>(line[i + k].ch)) != UpperAscii(prefix[k]) || line[i + k].ch > 0x7F) return false;
  return true;
}

bool BlankLine(const std::vector<Char>& line) {
  return std::all_of(line.begin(), line.end(), [](const Char& c) { return IsBlankChar(c.ch); });
}

// Questions are separated by blank lines; comment lines and category lines
// are no part of them.
std::vector<Question> QuestionsOf(const std::vector<std::vector<Char>>& lines) {
  std::vector<Question> questions;
  Question current;
  auto finish = [&] {
    if (!current.chars.empty()) questions.push_back(std::move(current));
    current = Question{};
  };
  for (const std::vector<Char>& line : lines) {
    // Tested before the blank-line rule and without calling finish(), so a comment line in the
    // middle of a question does not split it.
    if (StartsWith(line, "//")) continue;
    if (BlankLine(line)) {
      finish();
      continue;
    }
    // A category line is skipped just between questions. Once a question has begun, a line
    // starting this way belongs to its text.
    if (current.chars.empty() && StartsWith(line, kCategory)) continue;
    if (current.chars.empty()) {
      // front() is valid here because an empty line counts as blank and was handled above.
      current.start = line.front().place;
    } else {
      // The line end is kept as a character of its own, at the place of the line that follows,
      // because later steps treat it as a word break in question text but refuse it inside an
      // answer.
      current.chars.push_back({U'\n', line.front().place});
    }
    current.chars.insert(current.chars.end(), line.begin(), line.end());
  }
  finish();
  return questions;
}

// Resolves escapes before any format character is looked for, so that the later searches need only
// ask whether a cell is escaped. In "2 + 2 \= ?{=4}" the first = becomes text and the second still
// opens an answer. An escaped cell carries the place of its backslash.
Cells ReadEscapes(const std::vector<Char>& chars) {
  Cells cells;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const Char& c = chars[i];
    if (c.ch == U'\\' && i + 1 < chars.size()) {
      const char32_t next = chars[i + 1].ch;
      // The range test comes before the cast, which would otherwise shorten a character above 0x7F
      // to some unrelated ASCII one.
      if (next < 0x80 && kEscaped.find(static_cast<char>(next)) != std::string_view::npos) {
        cells.push_back({next, true, c.place});
        ++i;
        continue;
      }
      if (next == U'n') {
        cells.push_back({kHardBreak, true, c.place});
        ++i;
        continue;
      }
    }
    // A backslash before any other character stays in the text as itself, and the character after
    // it is read in its own right on the next round.
    cells.push_back({c.ch, c.ch == U'\\', c.place});
  }
  return cells;
}

bool Is(const Cell& cell, char32_t ch) { return !cell.escaped && cell.ch == ch; }
// The hard break from the escape \n is an escaped cell and so is no space: Trimmed keeps it at
// either end, and empty question lines written with it survive.
bool IsSpace(const Cell& cell) {
  return !cell.escaped && (cell.ch == U' ' || cell.ch == U'\t' || cell.ch == U'\n');
}
bool IsHardBreak(const Cell& cell) { return cell.escaped && cell.ch == kHardBreak; }

// The index of the first unescaped `ch` from `from` (or cells.size()).
std::size_t Find(const Cells& cells, char32_t ch, std::size_t from) {
  while (from < cells.size() && !Is(cells[from], ch)) ++from;
  return from;
}

Cells Trimmed(Cells cells) {
  while (!cells.empty() && IsSpace(cells.back())) cells.pop_back();
  std::size_t start = 0;
  while (start < cells.size() && IsSpace(cells[start])) ++start;
  cells.erase(cells.begin(), cells.begin() + static_cast<long>(start));
  return cells;
}

// Needs from <= to <= cells.size(); callers pass indices from Find, which gives cells.size() when
// nothing is found.
Cells Slice(const Cells& cells, std::size_t from, std::size_t to) {
  return Cells(cells.begin() + static_cast<long>(from), cells.begin() + static_cast<long>(to));
}

// For comparing with ASCII keywords and weights, not for text to keep: each character outside
// ASCII becomes a question mark.
std::string AsciiLower(const Cells& cells) {
  std::string out;
  for (const Cell& c : cells) out += c.ch < 0x80 ? static_cast<char>(c.ch >= 'A' && c.ch <= 'Z' ? c.ch + 32 : c.ch) : '?';
  return out;
}

// The text of cells as CP437, refusing a character CP437 lacks at its place.
std::string ToCp437(const Cells& cells) {
  std::string out;
  for (const Cell& c : cells) {
    // Tabs and line ends of the file become blanks here. Hard breaks must be gone before this
    // call: QuestionLines splits at them and AnswersOf refuses them.
    const char32_t ch = IsSpace(c) ? U' ' : c.ch;
    const int code = UnicodeToCp437(ch);
    if (code < 0) Refuse(c.place, NoCp437Reason(ch));
    out += static_cast<char>(code);
  }
  return out;
}

// HTML that learning platforms put into question text: a known tag or an entity.
std::optional<TextPlace> HtmlAt(const Cells& text) {
  static constexpr std::array<std::string_view, 34> kTags = {
      "p",  "br", "b",  "i",  "u",  "em", "strong", "span", "div", "img", "a",  "sub",  "sup",   "ul",   "ol",  "li",   "table",
      "tr", "td", "th", "h1", "h2", "h3", "h4",     "h5",   "h6",  "hr",  "pre", "code", "font", "small", "big", "tt", "blockquote"};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Is(text[i], U'<')) {
      std::size_t k = i + 1;
      if (k < text.size() && Is(text[k], U'/')) ++k;
      std::string name;
      while (k < text.size() && text[k].ch < 0x80 && std::isalnum(static_cast<int>(text[k].ch)))
        name += static_cast<char>(std::tolower(static_cast<int>(text[k++].ch)));
      // The name must be a listed tag and also end like one, so "a < b" or a comparison with an
      // unlisted name is left as text. An entity likewise needs its semicolon: "AT&T" passes,
      // "&nbsp;" does not.
      const bool ends = k < text.size() && (Is(text[k], U'>') || Is(text[k], U' ') || Is(text[k], U'/'));
      if (ends && std::find(kTags.begin(), kTags.end(), name) != kTags.end()) return text[i].place;
    }
    if (Is(text[i], U'&')) {
      std::size_t k = i + 1;
      if (k < text.size() && Is(text[k], U'#')) ++k;
      std::size_t letters = 0;
      while (k < text.size() && text[k].ch < 0x80 && std::isalnum(static_cast<int>(text[k].ch))) ++k, ++letters;
      if (letters > 0 && k < text.size() && Is(text[k], U';')) return text[i].place;
    }
  }
  return std::nullopt;
}

// One line of question text wrapped into lines of 70 at word boundaries; a
// word longer than a line is cut.
std::vector<std::string> Wrapped(std::string text) {
  // An empty text gives one empty line rather than none, so two hard breaks in a row keep the
  // empty question line between them.
  std::vector<std::string> lines;
  for (;;) {
    text = std::string(TrimTrailingBlanks(text));
    if (text.size() <= static_cast<std::size_t>(kLineWidth)) {
      lines.push_back(text);
      return lines;
    }
    // The search includes index 70 itself: a blank there means that exactly 70 characters stand
    // before it and fill the line.
    std::size_t cut = text.rfind(' ', static_cast<std::size_t>(kLineWidth));
    // With no blank to cut at, the word is cut at the full width. A blank at index 0 counts as
    // none, since cutting there would give an empty line.
    if (cut == std::string::npos || cut == 0) cut = static_cast<std::size_t>(kLineWidth);
    lines.push_back(std::string(TrimTrailingBlanks(std::string_view(text).substr(0, cut))));
    const std::size_t next = text.find_first_not_of(' ', cut);
    text = next == std::string::npos ? std::string() : text.substr(next);
  }
}

// The question text: the escape \n starts a new line, line ends of the file
// are word breaks, and long lines are wrapped.
std::vector<std::string> QuestionLines(const Cells& raw, TextPlace where) {
  const Cells text = Trimmed(raw);
  if (text.empty()) Refuse(where, "no question text before the answer");
  std::vector<std::string> lines;
  Cells piece;
  // Closes the line gathered so far. Each piece is wrapped on its own, so text after a hard break
  // never moves up into the line before it.
  auto finishPiece = [&] {
    for (std::string& line : Wrapped(ToCp437(piece))) lines.push_back(std::move(line));
    piece.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHardBreak(text[i])) {
      finishPiece();
      continue;
    }
    if (Is(text[i], U'\n')) {
      // A line end of the file with the blanks around it is one blank.
      while (!piece.empty() && IsSpace(piece.back())) piece.pop_back();
      while (i + 1 < text.size() && IsSpace(text[i + 1])) ++i;
      piece.push_back({U' ', false, text[i].place});
      continue;
    }
    piece.push_back(text[i]);
  }
  finishPiece();
  // Checked after wrapping, because one long piece may take several lines. RecordOf relies on this
  // limit when it numbers the line fields.
  if (lines.size() > static_cast<std::size_t>(kQuestionLines))
    Refuse(where, "the question is too long for four lines of 70 characters");
  return lines;
}

struct Answer {
  char mark = '=';  // '=' right, '~' wrong
  Cells text;
  TextPlace place;
  std::optional<std::string> weight;  // the %n% before the text
};

// Splits the text in braces at each unescaped = or ~, which both ends one answer and begins the
// next. A block that is not blank gives at least one answer or a refusal.
std::vector<Answer> AnswersOf(const Cells& block) {
  std::vector<Answer> answers;
  std::size_t i = 0;
  while (i < block.size()) {
    if (IsSpace(block[i])) {
      ++i;
      continue;
    }
    if (!Is(block[i], U'=') && !Is(block[i], U'~'))
      Refuse(block[i].place, "an answer in braces must begin with = (right) or ~ (wrong)");
    Answer answer;
    answer.mark = static_cast<char>(block[i].ch);
    answer.place = block[i].place;
    // An answer runs to the next mark, but its text stops at the first #, where feedback begins.
    // In "=4#Well done ~3" the first answer is "4" and the feedback is passed over with it.
    std::size_t end = i + 1;
    while (end < block.size() && !Is(block[end], U'=') && !Is(block[end], U'~')) ++end;
    // "->" pairs the two sides of a matching question; "=" stays inside it.
    Cells item = Slice(block, i + 1, std::min(Find(block, U'#', i + 1), end));
    for (std::size_t k = 0; k + 1 < item.size(); ++k)
      if (Is(item[k], U'-') && Is(item[k + 1], U'>')) Refuse(answer.place, "a matching question: the bank has no pairs");
    item = Trimmed(item);
    // A weight stands before the text: "%50%Paris" gives the weight "50" and the text "Paris".
    if (!item.empty() && Is(item.front(), U'%')) {
      const std::size_t close = Find(item, U'%', 1);
      if (close == item.size()) Refuse(item.front().place, "a weight %...% that is not closed");
      answer.weight = AsciiLower(Slice(item, 1, close));
      item = Trimmed(Slice(item, close + 1, item.size()));
    }
    answer.text = item;
    // Line ends around an answer were trimmed above, so answers may stand on lines of their own;
    // just a break within the text is refused.
    for (const Cell& c : answer.text)
      if (Is(c, U'\n') || IsHardBreak(c)) Refuse(c.place, "a line break inside an answer (one field is one line)");
    answers.push_back(std::move(answer));
    i = end;
  }
  return answers;
}

// Weights are compared as written, not as numbers: "100" is full credit, "100.0" is not. A missing
// weight suits either mark.
bool FullCredit(const Answer& a) { return !a.weight || *a.weight == "100"; }
bool NoCredit(const Answer& a) { return !a.weight || *a.weight == "0"; }

// The width is checked after conversion, when each character is one byte, so the size is the
// number of characters the field must hold.
std::string FieldText(const Answer& answer, int width, const std::string& what) {
  if (answer.text.empty()) Refuse(answer.place, "an empty " + what);
  std::string text = ToCp437(answer.text);
  if (text.size() > static_cast<std::size_t>(width))
    Refuse(answer.place, what + " is " + std::to_string(text.size()) + " characters long; it holds " +
                             std::to_string(width));
  return text;
}

// The text in braces without the general feedback that follows "####".
Cells WithoutGeneralFeedback(const Cells& block) {
  for (std::size_t i = 0; i + 3 < block.size(); ++i)
    if (Is(block[i], U'#') && Is(block[i + 1], U'#') && Is(block[i + 2], U'#') && Is(block[i + 3], U'#'))
      return Slice(block, 0, i);
  return block;
}

// Fills the choices and the answer of a record from the text in braces.
void SetAnswer(QuestionRecord& record, const Cells& rawBlock, TextPlace open, bool plain) {
  // General feedback goes first, so braces holding nothing else count as empty and make an essay.
  const Cells block = Trimmed(WithoutGeneralFeedback(rawBlock));
  if (block.empty()) {  // an essay
    record.SetField(FIELD_ANSWER, "X");
    return;
  }
  if (Is(block.front(), U'#')) Refuse(block.front().place, "a numeric question: the bank holds no number ranges");
  // Feedback may follow the truth value, so just the part before the first # is compared:
  // "T#No#Yes" still reads as true.
  const std::string truth = AsciiLower(Trimmed(Slice(block, 0, Find(block, U'#', 0))));
  if (truth == "t" || truth == "true" || truth == "f" || truth == "false") {
    // The + in choice A and the - in choice B mark a true/false record, which is also why an
    // ordinary choice A may not begin with + below.
    record.SetField(FIELD_CHOICE_A, "+");
    record.SetField(FIELD_CHOICE_A + 1, "-");
    record.SetField(FIELD_ANSWER, truth[0] == 't' ? "T" : "F");
    return;
  }
  const std::vector<Answer> answers = AnswersOf(block);
  for (const Answer& a : answers)
    if (auto html = plain ? std::nullopt : HtmlAt(a.text)) Refuse(*html, "HTML in an answer: the bank holds plain text");
  const auto rights = std::count_if(answers.begin(), answers.end(), [](const Answer& a) { return a.mark == '='; });
  // A single wrong answer is enough to make this a multiple-choice question; with right answers
  // alone it is a fill-in.
  const bool choices = rights < static_cast<long>(answers.size());
  for (const Answer& a : answers)
    if ((a.mark == '=' && !FullCredit(a)) || (a.mark == '~' && !NoCredit(a)))
      Refuse(a.place, "partial credit %" + a.weight.value_or("") + "%: the bank has one right answer");
  // Must come before the fill-in branch, which takes answers.front() as the one answer. "{=4
  // =four}" is therefore refused rather than cut down to "4".
  if (rights > 1) Refuse(open, "more than one right answer: the bank keeps one");
  if (!choices) {  // a short-answer question of GIFT: a fill-in question here
    const std::string answer = FieldText(answers.front(), kAnswerWidth, "answer");
    // The essay branch above stores X as the answer, so a real answer X could not be told from it.
    if (UpperAscii(answer) == "X") Refuse(answers.front().place, "the answer X would make it a short-answer question");
    record.SetField(FIELD_ANSWER, answer);
    return;
  }
  if (rights == 0) Refuse(open, "no right answer (=) among the choices");
  // The place given is that of the first choice too many, at index kChoices.
  if (answers.size() > static_cast<std::size_t>(kChoices)) Refuse(answers[kChoices].place, "more than five choices");
  for (std::size_t k = 0; k < answers.size(); ++k) {
    const std::string what = std::string("choice ") + ChoiceLetter(static_cast<int>(k));
    const std::string text = FieldText(answers[k], kLineWidth, what);
    if (k == 0 && text.front() == '+')
      Refuse(answers[k].place, "choice A begins with + and would make a true/false question");
    record.SetField(ChoiceField(static_cast<int>(k)), text);
    if (answers[k].mark == '=') record.SetField(FIELD_ANSWER, std::string(1, ChoiceLetter(static_cast<int>(k))));
  }
}

// Builds one record or throws at the first problem met, so a question gives at most one refusal.
// The parts are taken in the order title, marker, text, braces, with `i` standing at the start of
// what is still unread.
QuestionRecord RecordOf(const Question& question) {
  const Cells cells = ReadEscapes(question.chars);
  std::size_t i = 0;
  while (i < cells.size() && IsSpace(cells[i])) ++i;
  if (i + 1 < cells.size() && Is(cells[i], U':') && Is(cells[i + 1], U':')) {
    std::size_t close = i + 2;
    while (close + 1 < cells.size() && !(Is(cells[close], U':') && Is(cells[close + 1], U':'))) ++close;
    if (close + 1 >= cells.size()) Refuse(cells[i].place, "a title ::...:: that is not closed");
    i = close + 2;
  }
  while (i < cells.size() && IsSpace(cells[i])) ++i;
  bool plain = false;
  if (i < cells.size() && Is(cells[i], U'[')) {
    const std::size_t close = Find(cells, U']', i);
    const std::string marker = close < cells.size() ? AsciiLower(Slice(cells, i + 1, close)) : "";
    if (marker == "html") Refuse(cells[i].place, "HTML text ([html]): the bank holds plain text");
    // Any other text in brackets is no marker and stays in the question, so "[3] apples" keeps its
    // bracket. Plain and markdown switch the HTML tests off for text and answers; moodle leaves
    // them on.
    if (marker == "plain" || marker == "markdown" || marker == "moodle") {
      plain = marker != "moodle";
      i = close + 1;
    }
  }
  // Searched from after the title and marker, so an unescaped brace in a title does not open the
  // answer.
  const std::size_t open = Find(cells, U'{', i);
  if (open == cells.size()) Refuse(question.start, "no answer in braces {...}: not a question the bank can hold");
  const std::size_t close = Find(cells, U'}', open + 1);
  if (close == cells.size()) Refuse(cells[open].place, "the answer's { is never closed by }");
  for (std::size_t k = close + 1; k < cells.size(); ++k)
    if (!IsSpace(cells[k]))
      Refuse(cells[k].place, "text after the answer: a question with its answer inside the text cannot be kept");
  const Cells text = Slice(cells, i, open);
  if (!plain)
    if (auto html = HtmlAt(text)) Refuse(*html, "HTML in the question text: the bank holds plain text");

  QuestionRecord record;
  SetAnswer(record, Slice(cells, open + 1, close), cells[open].place, plain);
  // Runs after SetAnswer, so a fault in the answer is reported before one in the text. With no
  // text at all, the place of the opening brace stands in.
  const std::vector<std::string> lines = QuestionLines(text, text.empty() ? cells[open].place : text.front().place);
  for (std::size_t k = 0; k < lines.size(); ++k) record.SetField(FIELD_LINE_1 + static_cast<int>(k), lines[k]);
  return record;
}

// Going byte by byte is sound in UTF-8: the escaped characters are ASCII, and no byte of a longer
// character has an ASCII value.
std::string Escaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (kEscaped.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string QuestionText(const QuestionRecord& record) {
  int last = FIELD_LINE_1;
  for (int field = FIELD_LINE_1; field < FIELD_LINE_1 + kQuestionLines; ++field)
    if (!record.FieldBlank(field)) last = field;
  std::string text;
  for (int field = FIELD_LINE_1; field <= last; ++field) {
    if (field > FIELD_LINE_1) text += "\\n";
    text += Escaped(FieldUtf8(record, field));
  }
  return text;
}

std::string AnswerBlock(const QuestionRecord& record) {
  const std::string_view answer = record.FieldView(FIELD_ANSWER);
  switch (ClassifyRecord(record)) {
    case QuestionType::TrueFalse:
      return UpperAscii(answer.front()) == 'F' ? "{F}" : "{T}";
    case QuestionType::ShortAnswer:
      return "{}";
    case QuestionType::FillInTheBlank:
      return "{=" + Escaped(FieldUtf8(record, FIELD_ANSWER)) + "}";
    case QuestionType::MultipleChoice:
      break;
  }
  // An answer that is not a single character gives the null character, which matches no letter.
  // All choices are then marked wrong, and reading back reports that there is no right answer.
  const char right = TrimTrailingBlanks(answer).size() == 1 ? UpperAscii(answer.front()) : '\0';
  std::string block = "{";
  for (int k = 0; k < kChoices; ++k) {
    // A blank choice is passed over, so those after it move up when read: choices A and C come
    // back as A and B. The comparison in QuestionsToGift reports this as a loss.
    if (record.FieldBlank(ChoiceField(k))) continue;
    if (block.size() > 1) block += ' ';
    block += ChoiceLetter(k) == right ? '=' : '~';
    block += Escaped(FieldUtf8(record, ChoiceField(k)));
  }
  return block + "}";
}

// Takes a field number from 1; the names must stay in the order of the record's fields.
const char* FieldNameForLoss(int field) {
  static constexpr std::array<const char*, kRecordFields> kNames = {
      "question line 1", "question line 2", "question line 3", "question line 4", "choice A",
      "choice B",        "choice C",        "choice D",        "choice E",        "the answer"};
  return kNames[static_cast<std::size_t>(field - 1)];
}

}  // namespace

ImportedQuestions ReadGiftQuestions(std::string_view text) {
  ImportedQuestions read;
  // Splitting the text happens outside the try, so a question that is refused does not stop those
  // after it.
  for (const Question& question : QuestionsOf(LinesOf(text))) {
    try {
      read.records.push_back(RecordOf(question));
    } catch (const QuestionRefusal& refused) {
      read.refusals.Add(refused.refusal);
      ++read.leftOut;
    }
  }
  return read;
}

std::vector<QuestionRecord> QuestionsFromGift(std::string_view bytes) {
  return AllOrNothing(ReadGiftQuestions(DecodedText(bytes, "")));
}

GiftText QuestionsToGift(const std::vector<QuestionRecord>& records) {
  GiftText gift;
  long number = 0;
  for (const QuestionRecord& record : records) {
    // Counts empty records too, so the number in a title and in a loss is the record's place in
    // the bank, even where records are left out.
    ++number;
    if (RecordBlank(record)) {
      gift.losses.push_back({number, "an empty record: left out"});
      continue;
    }
    std::string text = QuestionText(record);
    const std::string block = AnswerBlock(record);
    // What would read as a format marker or as HTML is marked plain text.
    if ((text + block).find_first_of("<&") != std::string::npos || (!text.empty() && text.front() == '['))
      text = "[plain]" + text;
    const std::string question = "::Q" + std::to_string(number) + ":: " + text + " " + block + "\n\n";
    gift.text += question;
    // What another program, or this one, will read from it.
    try {
      // Each question is read back alone, so a loss belongs to its record without doubt. A first
      // question line with leading blanks, for instance, comes back without them, because the
      // reader trims the text.
      const std::vector<QuestionRecord> back = QuestionsFromGift(question);
      for (int field = 1; field <= kRecordFields; ++field) {
        // Just the first field that differs is reported, giving at most one loss for a record. If
        // the text does not come back as exactly one record, the first field already counts as
        // different.
        if (back.size() == 1 && back.front().FieldView(field) == record.FieldView(field)) continue;
        gift.losses.push_back({number, std::string(FieldNameForLoss(field)) + " does not come back as it is"});
        break;
      }
    } catch (const ImportRefused& refused) {
      gift.losses.push_back({number, refused.refusals.front().reason});
    }
  }
  return gift;
}

}  // namespace kwz
