#include "interchange/gift_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "bank/classification.h"
#include "interchange/exchange_text.h"
#include "interchange/html_text.h"
#include "interchange/import_bounds.h"
#include "interchange/question_exchange.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"
#include "platform/base/module_loader.h"
#include "platform/base/utf8.h"

namespace kwz {
namespace {

constexpr std::string_view kCategory = "$CATEGORY:";
// The blank the answer leaves in the text of a question written with the
// answer inside it ("The {=sun} rises."), as the reference importer writes it.
constexpr std::string_view kMissingWord = "_____";
// Text longer than this cannot fit four lines of 70, whatever its markup:
// it is refused before it is read, so that a huge question costs nothing.
constexpr std::size_t kLongestRawText = 16384;

// A character of a question after the escapes are read: an escaped one is
// always text, never part of the format. `at` is the offset of its first
// byte in the file's text. The escape \n is an escaped line end: a new line
// of the question; an unescaped one is a line end of the file.
// Eight bytes a character: a long question costs a few times its size.
struct Cell {
  Cell(char32_t c, bool e, std::uint32_t where) : ch(c), escaped(e ? 1 : 0), at(where) {}
  char32_t ch : 31;
  char32_t escaped : 1;
  std::uint32_t at;
};
using Cells = std::vector<Cell>;

bool Is(const Cell& cell, char32_t ch) { return !cell.escaped && cell.ch == ch; }
bool IsSpace(const Cell& cell) { return !cell.escaped && (cell.ch == U' ' || cell.ch == U'\t' || cell.ch == U'\n'); }
bool IsHardBreak(const Cell& cell) { return cell.escaped && cell.ch == U'\n'; }
bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// The index of the first unescaped `ch` in [from, to), or `to`.
std::size_t Find(const Cells& cells, char32_t ch, std::size_t from, std::size_t to) {
  while (from < to && !Is(cells[from], ch)) ++from;
  return from;
}

struct Range {
  std::size_t from = 0;
  std::size_t to = 0;
  bool Empty() const { return from >= to; }
};

Range Trimmed(const Cells& cells, Range r) {
  while (r.from < r.to && IsSpace(cells[r.from])) ++r.from;
  while (r.to > r.from && IsSpace(cells[r.to - 1])) --r.to;
  return r;
}

bool Contains(const Cells& cells, Range r, char32_t ch) { return Find(cells, ch, r.from, r.to) < r.to; }

bool ContainsArrow(const Cells& cells, Range r) {
  for (std::size_t k = r.from; k + 1 < r.to; ++k)
    if (Is(cells[k], U'-') && Is(cells[k + 1], U'>')) return true;
  return false;
}

// The ASCII text of a range, other characters as '?'.
std::string Ascii(const Cells& cells, Range r) {
  std::string out;
  for (std::size_t k = r.from; k < r.to; ++k) out += cells[k].ch < 0x80 ? static_cast<char>(cells[k].ch) : '?';
  return out;
}

// Text as UTF-8 with the offset in the file of each of its bytes.
struct Span {
  std::string utf8;
  std::vector<std::uint32_t> at;
  void Add(char32_t ch, std::uint32_t where) {
    AppendUtf8(utf8, ch);
    at.resize(utf8.size(), where);
  }
  void Add(std::string_view text, std::uint32_t where) {
    utf8 += text;
    at.resize(utf8.size(), where);
  }
  std::uint32_t AtByte(std::size_t k) const { return k < at.size() ? at[k] : (at.empty() ? 0 : at.back()); }
};

// The file split into questions: blank lines separate them, comment lines
// are no part of them, nor a $CATEGORY line in front of one.
class QuestionSplitter {
 public:
  explicit QuestionSplitter(std::string_view text) : text_(text) {}

  // The next question's cells; false at the end of the file.
  bool Next(Cells& cells) {
    cells.clear();
    while (at_ < text_.size()) {
      const std::size_t start = at_;
      std::size_t end = start;
      while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
      at_ = end;
      if (at_ < text_.size()) {
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
        ++at_;
      }
      const std::string_view line = text_.substr(start, end - start);
      std::size_t first = 0;
      while (first < line.size() && IsBlankChar(line[first])) ++first;
      const std::string_view content = line.substr(first);
      if (content.substr(0, 2) == "//") continue;
      if (content.empty()) {
        if (!cells.empty()) return true;
        continue;
      }
      if (cells.empty() && UpperAscii(content.substr(0, kCategory.size())) == UpperAscii(kCategory))
        continue;
      // Room for the whole question at once: no more cells than its bytes.
      if (cells.empty()) cells.reserve(QuestionEnd(start) - start);
      if (!cells.empty()) cells.push_back({U'\n', false, static_cast<std::uint32_t>(start)});
      ReadLine(line, start, cells);
    }
    return !cells.empty();
  }

 private:
  // The offset after the last line of the question starting at `from`: the
  // start of the first blank line after it, or the end of the text.
  std::size_t QuestionEnd(std::size_t from) const {
    for (;;) {
      const std::size_t lineEnd = text_.find_first_of("\r\n", from);
      if (lineEnd == std::string_view::npos) return text_.size();
      std::size_t next = lineEnd + 1;
      if (text_[lineEnd] == '\r' && next < text_.size() && text_[next] == '\n') ++next;
      std::size_t k = next;
      while (k < text_.size() && IsBlankChar(text_[k])) ++k;
      if (k >= text_.size() || text_[k] == '\r' || text_[k] == '\n') return next;
      from = next;
    }
  }

  static void ReadLine(std::string_view line, std::size_t offset, Cells& cells) {
    for (std::size_t k = 0; k < line.size();) {
      const auto at = static_cast<std::uint32_t>(offset + k);
      Utf8Char ch = DecodeUtf8At(line, k);
      if (ch.length == 0) ch.length = 1;  // not UTF-8: the export's own text never is, the files are checked first
      if (ch.code == U'\\' && k + 1 < line.size()) {
        const char next = line[k + 1];
        if (kGiftEscaped.find(next) != std::string_view::npos) {
          cells.push_back({static_cast<char32_t>(static_cast<unsigned char>(next)), true, at});
          k += 2;
          continue;
        }
        if (next == 'n') {
          cells.push_back({U'\n', true, at});
          k += 2;
          continue;
        }
      }
      cells.push_back({ch.code, ch.code == U'\\', at});
      k += ch.length;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

enum class TextFormat { Unmarked, Html, Plain };

// One answer of a block: its mark (= or ~, or 0 for none), its weight when
// it has a %number% one, and its text (the feedback after # left out).
struct Answer {
  char32_t mark = 0;
  std::optional<double> weight;
  std::string weightText;
  Range text;
  std::uint32_t at = 0;
};

// A weight as the reference importer reads one: %number% at the start, the
// number of one or two digits with decimals and a minus sign allowed.
std::optional<double> WeightAt(const Cells& cells, Range& r, std::string& written) {
  std::size_t k = r.from;
  if (k >= r.to || !Is(cells[k], U'%')) return std::nullopt;
  ++k;
  std::string number;
  while (k < r.to && Is(cells[k], U'-')) number += '-', ++k;
  std::size_t digits = 0;
  while (k < r.to && !cells[k].escaped && cells[k].ch >= U'0' && cells[k].ch <= U'9') number += static_cast<char>(cells[k++].ch), ++digits;
  if (digits == 0) return std::nullopt;
  if (k < r.to && Is(cells[k], U'.')) {
    number += '.';
    ++k;
    while (k < r.to && !cells[k].escaped && cells[k].ch >= U'0' && cells[k].ch <= U'9') number += static_cast<char>(cells[k++].ch);
  }
  if (k >= r.to || !Is(cells[k], U'%')) return std::nullopt;
  written = number;
  r.from = k + 1;
  while (!number.empty() && number.front() == '-' && number.size() > 1 && number[1] == '-') number.erase(0, 1);
  return std::strtod(number.c_str(), nullptr);
}

// The index of the key among answers: the first of the most credit (full
// credit, unless none has it). An answer without a weight has full credit.
std::size_t KeyOf(const std::vector<Answer>& answers) {
  std::size_t key = 0;
  for (std::size_t k = 0; k < answers.size(); ++k)
    if (answers[k].weight.value_or(100) > answers[key].weight.value_or(100)) key = k;
  return key;
}

// The answers of a block split at each unescaped mark (`marks`); text before
// the first mark is an answer without one.
// Past this many, answers are counted and not kept: no question has more
// choices than a bank holds, nor more alternative answers than are named.
constexpr std::size_t kAnswersKeptAtMost = 16;

std::vector<Answer> SplitAnswers(const Cells& cells, Range block, std::u32string_view marks, std::size_t& count) {
  std::vector<Answer> answers;
  count = 0;
  std::size_t start = block.from;
  char32_t mark = 0;
  auto finish = [&](std::size_t end) {
    Range r = Trimmed(cells, {start, end});
    if (mark == 0 && r.Empty()) return;
    if (++count > kAnswersKeptAtMost) return;
    Answer answer;
    answer.mark = mark;
    answer.at = static_cast<std::uint32_t>(start > block.from ? cells[start - 1].at : cells[std::min(start, block.to - 1)].at);
    answer.weight = WeightAt(cells, r, answer.weightText);
    // The feedback after # has no place in the bank.
    r.to = Find(cells, U'#', r.from, r.to);
    answer.text = Trimmed(cells, r);
    answers.push_back(answer);
  };
  for (std::size_t k = block.from; k < block.to; ++k) {
    if (cells[k].escaped || marks.find(cells[k].ch) == std::u32string_view::npos) continue;
    // "~=" is one mark: the right choice, as the reference importer reads it.
    if (cells[k].ch == U'=' && mark == U'~' && start == k) {
      mark = U'=';
      start = k + 1;
      continue;
    }
    finish(k);
    start = k + 1;
    mark = cells[k].ch;
  }
  finish(block.to);
  return answers;
}

// Reads one question into a record, or refuses it with every problem found.
class QuestionReader {
 public:
  QuestionReader(const TextLines& lines, ImportedQuestions& read, CodePage page)
      : lines_(lines), read_(read), page_(page) {}

  void Read(const Cells& cells) {
    cells_ = &cells;
    warnings_.clear();
    problems_ = 0;
    record_ = QuestionRecord();
    ReadQuestion();
  }

 private:
  const Cells& C() const { return *cells_; }

  void Refuse(std::uint32_t at, std::string reason) {
    read_.refusals.Add(lines_, at, std::move(reason));
    ++problems_;
  }
  void Warn(std::uint32_t at, std::string reason) { warnings_.push_back({at, std::move(reason)}); }

  void ReadQuestion() {
    const Cells& cells = C();
    const std::uint32_t start = cells.front().at;
    Range r = Trimmed(cells, {0, cells.size()});
    // A title ::...:: (without its end, the :: alone is dropped).
    if (r.to - r.from >= 2 && Is(cells[r.from], U':') && Is(cells[r.from + 1], U':')) {
      std::size_t k = r.from + 2;
      while (k + 1 < r.to && !(Is(cells[k], U':') && Is(cells[k + 1], U':'))) ++k;
      r.from = k + 1 < r.to ? k + 2 : r.from + 2;
      r = Trimmed(cells, r);
    }
    format_ = TextFormat::Unmarked;
    answerFormat_.reset();
    if (const std::optional<TextFormat> marked = MarkerAt(r)) format_ = *marked;
    const std::size_t open = Find(cells, U'{', r.from, r.to);
    const std::size_t close = Find(cells, U'}', r.from, r.to);
    if (open == r.to && close == r.to) {
      read_.notes.Add(lines_, start, "no answer in braces {...}: a description or an instruction, passed over");
      return;
    }
    MeetQuestion(read_, lines_, start);
    if (open == r.to || close < open) {
      Refuse(cells[close].at, "a } without its {");
      ++read_.leftOut;
      return;
    }
    if (close == r.to) {
      Refuse(cells[open].at, "the answer's { is never closed by }");
      ++read_.leftOut;
      return;
    }
    const Range after = Trimmed(cells, {close + 1, r.to});
    if (Contains(cells, after, U'{') || Contains(cells, after, U'}'))
      Refuse(cells[Find(cells, Contains(cells, after, U'{') ? U'{' : U'}', after.from, after.to)].at,
             "a second answer in braces: the bank holds one answer a question");

    SetAnswer({open + 1, close}, cells[open].at);
    // The text after the answer keeps the blanks in front of it, around the blank it leaves.
    SetQuestionText({r.from, open}, after.Empty() ? after : Range{close + 1, after.to}, cells[open].at);
    if (problems_ == 0 && RecordBlank(record_)) Refuse(start, "an empty question: no text and no answer");
    if (problems_ > 0) {
      ++read_.leftOut;
      return;
    }
    for (auto& [at, reason] : warnings_) read_.warnings.Add(lines_, at, std::move(reason));
    read_.Keep(record_);
  }

  // --- The text of the question and of its answers ---

  // A [html], [plain], [moodle] or [markdown] marker at the start of a range:
  // its format, the marker taken off the range.
  std::optional<TextFormat> MarkerAt(Range& r) const {
    if (r.Empty() || !Is(C()[r.from], U'[')) return std::nullopt;
    const std::size_t close = Find(C(), U']', r.from, r.to);
    const std::string marker = close < r.to ? UpperAscii(Ascii(C(), {r.from + 1, close})) : "";
    if (marker != "HTML" && marker != "PLAIN" && marker != "MARKDOWN" && marker != "MOODLE") return std::nullopt;
    r = Trimmed(C(), {close + 1, r.to});
    return marker == "HTML" ? TextFormat::Html : TextFormat::Plain;
  }

  bool AsHtml(Range r) const {
    const TextFormat format = answerFormat_.value_or(format_);
    if (format == TextFormat::Html) return true;
    if (format == TextFormat::Plain) return false;
    std::string ascii;
    for (std::size_t k = r.from; k < r.to; ++k)
      if (!C()[k].escaped) ascii += C()[k].ch < 0x80 ? static_cast<char>(C()[k].ch) : '?';
      else ascii += ' ';
    // Without a < or an & there is no tag and no entity: the markup module
    // (and libxml2) is loaded only for text that may hold them.
    if (ascii.find_first_of("<&") == std::string::npos) return false;
    return KWIZ_MODULE_CALL("markup", LooksLikeHtml)(ascii);
  }

  // The lines of text of cells: the escape \n starts a new one; a line end of
  // the file with the blanks around it is one blank. HTML is read as HTML.
  std::vector<Span> SpanLines(const std::vector<Range>& parts, const std::vector<std::string_view>& between,
                              std::uint32_t where, bool& refused) {
    std::vector<Span> out(1);
    std::size_t size = 0;
    for (const Range& p : parts) size += p.to - p.from;
    if (size > kLongestRawText) {
      Refuse(where, kTooLongQuestion);
      refused = true;
      return {};
    }
    bool html = false;
    for (const Range& p : parts) html = html || AsHtml(p);
    if (html) {
      std::string markup;
      for (std::size_t n = 0; n < parts.size(); ++n) {
        if (n > 0) markup += between[n - 1];
        for (std::size_t k = parts[n].from; k < parts[n].to; ++k) {
          const Cell& c = C()[k];
          if (IsHardBreak(c)) {
            markup += "<br>";
          } else {
            AppendUtf8(markup, c.ch);
          }
        }
      }
      const HtmlText text = KWIZ_MODULE_CALL("markup", TextOfHtml)(markup);
      if (!text.refused.empty()) {
        Refuse(where, text.refused);
        refused = true;
        return {};
      }
      for (char c : text.text) {
        if (c == '\n') {
          out.emplace_back();
          continue;
        }
        out.back().Add(std::string_view(&c, 1), where);
      }
      return out;
    }
    for (std::size_t n = 0; n < parts.size(); ++n) {
      if (n > 0) out.back().Add(between[n - 1], where);
      for (std::size_t k = parts[n].from; k < parts[n].to; ++k) {
        const Cell& c = C()[k];
        if (IsHardBreak(c)) {
          out.emplace_back();
          continue;
        }
        if (Is(c, U'\n')) {
          Span& line = out.back();
          while (!line.utf8.empty() && (line.utf8.back() == ' ' || line.utf8.back() == '\t')) line.utf8.pop_back();
          line.at.resize(line.utf8.size());
          while (k + 1 < parts[n].to && IsSpace(C()[k + 1])) ++k;
          // The end of a file line joins words; at the start of a line (just after \n) there are none to join.
          if (!line.utf8.empty()) line.Add(U' ', c.at);
          continue;
        }
        out.back().Add(c.ch == U'\t' && !c.escaped ? U' ' : c.ch, c.at);
      }
    }
    return out;
  }

  // CP437 of a line of text; each character that has none is refused.
  std::optional<std::string> Cp437Of(const Span& line) {
    std::string out;
    std::size_t from = 0;
    bool ok = true;
    while (from <= line.utf8.size()) {
      const Cp437Text text = ConvertToCodePage(std::string_view(line.utf8).substr(from), page_, NoBreakSpace::AsBlank);
      out += text.bytes;
      if (text.ok()) break;
      ok = false;
      Refuse(line.AtByte(from + text.badByte), text.reason);
      const Utf8Char bad = DecodeUtf8At(line.utf8, from + text.badByte);
      from += text.badByte + std::max<std::size_t>(bad.length, 1);
    }
    if (!ok) return std::nullopt;
    return out;
  }

  void SetQuestionText(Range before, Range after, std::uint32_t open) {
    std::vector<Range> parts = {Trimmed(C(), before)};
    std::vector<std::string_view> between;
    if (!after.Empty()) {
      // The answer inside the text: the blank in its place, the blanks around it kept.
      Range left = before;
      while (left.from < left.to && IsSpace(C()[left.from])) ++left.from;
      parts.front() = left;
      parts.push_back(after);
      between.push_back(kMissingWord);
    }
    bool refused = false;
    const std::vector<Span> spans = SpanLines(parts, between, parts.front().Empty() ? open : C()[parts.front().from].at, refused);
    if (refused) return;
    std::vector<std::string> lines;
    bool ok = true;
    for (const Span& span : spans) {
      std::optional<std::string> text = Cp437Of(span);
      if (!text) {
        ok = false;
        continue;
      }
      for (std::string& line : WrappedQuestionLine(*text)) lines.push_back(std::move(line));
    }
    if (!ok) return;
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.size() > static_cast<std::size_t>(kQuestionLines)) {
      Refuse(parts.front().Empty() ? open : C()[parts.front().from].at, kTooLongQuestion);
      return;
    }
    if (lines.empty() && !record_.FieldBlank(FIELD_ANSWER))
      Warn(open, "no question text: it prints as a question without words");
    for (std::size_t k = 0; k < lines.size(); ++k) record_.SetField(FIELD_LINE_1 + static_cast<int>(k), lines[k]);
  }

  // The CP437 text of an answer for a field of `width`, or nullopt when refused.
  std::optional<std::string> FieldText(const Answer& answer, int width, const std::string& what, bool emptyAllowed) {
    // An answer may have a format of its own; without one it has the question's.
    Range r = answer.text;
    answerFormat_ = MarkerAt(r);
    std::optional<std::string> text = FieldTextOf(answer, r, width, what, emptyAllowed);
    answerFormat_.reset();
    return text;
  }

  std::optional<std::string> FieldTextOf(const Answer& answer, Range r, int width, const std::string& what,
                                         bool emptyAllowed) {
    if (r.Empty()) {
      if (emptyAllowed) return std::string();
      Refuse(answer.at, "an empty " + what);
      return std::nullopt;
    }
    if (r.to - r.from > kLongestRawText) {
      Refuse(C()[r.from].at, what + " is too long; it holds " + std::to_string(width));
      return std::nullopt;
    }
    bool refused = false;
    const std::vector<Span> spans = SpanLines({r}, {}, C()[r.from].at, refused);
    if (refused) return std::nullopt;
    if (spans.size() > 1) {
      Refuse(C()[r.from].at, "a line break inside " + what + " (one field is one line)");
      return std::nullopt;
    }
    const bool html = AsHtml(r);
    for (std::size_t k = r.from; k < r.to && !html; ++k)
      if (Is(C()[k], U'\n')) {
        Refuse(C()[k].at, "a line break inside " + what + " (one field is one line)");
        return std::nullopt;
      }
    std::optional<std::string> text = spans.empty() ? std::string() : Cp437Of(spans.front());
    if (!text) return std::nullopt;
    if (text->size() > static_cast<std::size_t>(width)) {
      Refuse(C()[r.from].at, what + " is " + std::to_string(text->size()) + " characters long; it holds " +
                                 std::to_string(width));
      return std::nullopt;
    }
    return text;
  }

  // --- The answer in braces ---

  void SetAnswer(Range rawBlock, std::uint32_t open) {
    const Cells& cells = C();
    Range block = Trimmed(cells, rawBlock);
    // General feedback after the last "####" has no place in the bank.
    for (std::size_t k = block.to; k >= block.from + 4; --k) {
      if (Is(cells[k - 4], U'#') && Is(cells[k - 3], U'#') && Is(cells[k - 2], U'#') && Is(cells[k - 1], U'#')) {
        block = Trimmed(cells, {block.from, k - 4});
        break;
      }
    }
    if (block.Empty()) {  // an essay
      record_.SetField(FIELD_ANSWER, "X");
      return;
    }
    if (Is(cells[block.from], U'#')) return SetNumeric({block.from + 1, block.to}, open);
    if (Contains(cells, block, U'~')) return SetChoices(block, open);
    if (Contains(cells, block, U'=') && ContainsArrow(cells, block)) {
      Refuse(open, "a matching question: the bank has no pairs");
      return;
    }
    const std::string truth = Ascii(cells, Trimmed(cells, {block.from, Find(cells, U'#', block.from, block.to)}));
    if (truth == "T" || truth == "TRUE" || truth == "F" || truth == "FALSE") {
      record_.SetField(FIELD_CHOICE_A, "+");
      record_.SetField(FIELD_CHOICE_A + 1, "-");
      record_.SetField(FIELD_ANSWER, truth.substr(0, 1));
      return;
    }
    SetFillIn(block, open);
  }

  // Alternative answers as one names them in a warning.
  std::string Listed(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "\"" : ", \"") + CodePageToUtf8(page_, t) + "\"";
    return out;
  }

  void SetFillIn(Range block, std::uint32_t open) {
    std::size_t count = 0;
    const std::vector<Answer> answers = SplitAnswers(C(), block, U"=", count);
    if (answers.empty()) return;  // {=}: no answer
    const std::size_t key = KeyOf(answers);
    const std::optional<std::string> answer = FieldText(answers[key], kAnswerWidth, "answer", true);
    if (!answer) return;
    if (UpperAscii(*answer) == "X") {
      Refuse(answers[key].at, "the answer X would make it a short-answer question");
      return;
    }
    std::vector<std::string> others;
    for (std::size_t k = 0; k < answers.size(); ++k) {
      if (k == key || answers[k].text.Empty()) continue;
      const Cp437Text text = ConvertToCodePage(Utf8Of(answers[k].text), page_, NoBreakSpace::AsBlank);
      others.push_back(text.ok() ? text.bytes : Utf8ToCodePage(page_, Utf8Of(answers[k].text)));
    }
    if (!others.empty())
      Warn(open, "the answer is \"" + CodePageToUtf8(page_, *answer) + "\"; the other answers the file accepts are not kept: " +
                     Listed(others) + (count > answers.size() ? " and " + std::to_string(count - answers.size()) + " more" : ""));
    record_.SetField(FIELD_ANSWER, *answer);
  }

  std::string Utf8Of(Range r) const {
    std::string out;
    for (std::size_t k = r.from; k < r.to; ++k) AppendUtf8(out, C()[k].ch);
    return out;
  }

  void SetChoices(Range block, std::uint32_t open) {
    std::size_t count = 0;
    const std::vector<Answer> answers = SplitAnswers(C(), block, U"=~", count);
    std::vector<bool> right(answers.size());
    std::size_t rights = 0;
    for (std::size_t k = 0; k < answers.size(); ++k) {
      const Answer& a = answers[k];
      const double weight = a.weight.value_or(a.mark == U'=' ? 100 : 0);
      right[k] = weight >= 100;
      if (right[k]) ++rights;
      if (weight > 0 && weight < 100)
        Warn(a.at, std::string("choice ") + (k < kChoices ? ChoiceLetter(static_cast<int>(k)) : '?') +
                       " of partial credit %" + a.weightText + "% is taken as wrong: the bank has one right answer");
    }
    // Of answers not kept nothing is known but that there are too many.
    const bool allKept = count == answers.size();
    if (rights == 0 && allKept) Refuse(open, "no right answer (= or %100%) among the choices");
    if (rights > 1) Refuse(open, "more than one right answer: the bank keeps one");
    if (answers.size() > static_cast<std::size_t>(kChoices)) {
      Refuse(answers[kChoices].at, "more than five choices");
      return;
    }
    for (std::size_t k = 0; k < answers.size(); ++k) {
      const std::string what = std::string("choice ") + ChoiceLetter(static_cast<int>(k));
      const std::optional<std::string> text = FieldText(answers[k], kLineWidth, what, false);
      if (!text) continue;
      if (k == 0 && text->front() == '+')
        Refuse(answers[k].at, "choice A begins with + and would make a true/false question");
      record_.SetField(ChoiceField(static_cast<int>(k)), *text);
      if (right[k]) record_.SetField(FIELD_ANSWER, std::string(1, ChoiceLetter(static_cast<int>(k))));
    }
  }

  static bool IsNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
  }

  // A numeric question: its answer becomes the answer of a fill-in question.
  void SetNumeric(Range block, std::uint32_t open) {
    // What follows ~ is the feedback for any wrong answer.
    block.to = Find(C(), U'~', block.from, block.to);
    std::size_t count = 0;
    const std::vector<Answer> answers = SplitAnswers(C(), block, U"=", count);
    if (answers.empty() || answers.front().text.Empty()) {
      Refuse(open, "a numeric question without a number");
      return;
    }
    const std::size_t key = KeyOf(answers);
    std::string text;
    for (std::size_t k = answers[key].text.from; k < answers[key].text.to; ++k)
      if (!IsSpace(C()[k])) AppendUtf8(text, C()[k].ch);
    std::string shown;
    const std::size_t range = text.find("..");
    const std::size_t margin = text.find(':');
    if (range != std::string::npos && range > 0) {
      const std::string low = text.substr(0, range), high = text.substr(range + 2);
      if (IsNumber(low) && IsNumber(high)) shown = low + ".." + high;
    } else if (margin != std::string::npos && margin > 0) {
      const std::string number = text.substr(0, margin), tolerance = text.substr(margin + 1);
      if (IsNumber(number) && IsNumber(tolerance))
        shown = std::strtod(tolerance.c_str(), nullptr) == 0 ? number : number + PlusMinus() + tolerance;
    } else if (IsNumber(text)) {
      shown = text;
    }
    if (shown.empty()) {
      Refuse(answers[key].at, "a numeric answer \"" + text + "\" that is not a number");
      return;
    }
    if (shown.size() > static_cast<std::size_t>(kAnswerWidth)) {
      Refuse(answers[key].at, "the numeric answer " + CodePageToUtf8(page_, shown) + " is " + std::to_string(shown.size()) +
                                  " characters long; the answer holds 12");
      return;
    }
    if (shown.find("..") != std::string::npos ||
        (margin != std::string::npos && margin > 0 && shown != text.substr(0, margin)))
      Warn(open, "a numeric answer with a margin: the key shows " + CodePageToUtf8(page_, shown));
    if (count > 1)
      Warn(open, "the numeric answer is " + CodePageToUtf8(page_, shown) + "; the other answers the file accepts are not kept");
    record_.SetField(FIELD_ANSWER, shown);
  }

  // The plus-minus sign of a margin in the bank's page, or "+-" in a page without it.
  std::string PlusMinus() const {
    const int sign = UnicodeToCodePage(page_, U'\u00B1');
    return sign < 0 ? "+-" : std::string(1, static_cast<char>(sign));
  }

  const TextLines& lines_;
  ImportedQuestions& read_;
  CodePage page_;
  const Cells* cells_ = nullptr;
  TextFormat format_ = TextFormat::Unmarked;
  std::optional<TextFormat> answerFormat_;  // the format an answer names for itself
  QuestionRecord record_;
  std::vector<std::pair<std::uint32_t, std::string>> warnings_;
  long problems_ = 0;
};

}  // namespace

ImportedQuestions ReadGiftQuestions(std::string_view text, CodePage page) {
  ImportedQuestions read;
  const TextLines lines(text);
  QuestionSplitter splitter(text);
  QuestionReader reader(lines, read, page);
  for (Cells cells; splitter.Next(cells);) reader.Read(cells);
  return read;
}

std::vector<QuestionRecord> QuestionsFromGift(std::string_view bytes, CodePage page) {
  return AllOrNothing(ReadGiftQuestions(DecodedText(bytes, ""), page));
}

}  // namespace kwz
