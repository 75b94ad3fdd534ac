#include "assembly/booklet_paper.h"

#include <string>
#include <string_view>
#include <vector>

#include "assembly/booklet_text.h"
#include "bank/classification.h"
#include "kernel/number_text.h"
#include "platform/base/code_page.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

constexpr int kQuestionLineFields = 4;
constexpr int kChoices = 5;
// The extra empty lines of a fill-in or short-answer question in the text file.
constexpr int kAnswerRoomLines = 2;

std::string TrimmedEnd(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// A line of the text file's own wording: its column padding and the double
// blanks before numbers go, the words stay.
std::string Words(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' && (out.empty() || out.back() == ' ' || out.back() == '(')) continue;
    if (c == ')' && !out.empty() && out.back() == ' ') out.pop_back();
    out += c;
  }
  return Cp437ToUtf8(TrimmedEnd(out));
}

// Text a teacher typed (in the bank's code page) keeps its own spacing; only
// the field's filling goes.
std::string Typed(std::string_view field, CodePage page) { return CodePageToUtf8(page, TrimmedEnd(field)); }

// A question longer than one field runs on into the next: on the paper its
// lines are one paragraph, broken where the page's width needs it.
void RunOn(std::string& paragraph, std::string_view field, CodePage page) {
  const std::string text = Typed(field, page);
  if (text.empty()) return;
  if (!paragraph.empty()) paragraph += ' ';
  paragraph += text;
}

}  // namespace

PaperBlock DirectionsPaperBlock(long totalPoints) {
  PaperBlock block;
  block.kind = PaperBlockKind::Directions;
  for (const std::string& line : GeneralDirectionLines(totalPoints)) {
    if (Words(line).empty()) continue;
    if (block.title.empty())
      block.title = Words(line);
    else
      block.lines.push_back(Words(line));
  }
  return block;
}

PaperBlock PartPaperBlock(int partNumber, QuestionType type, long partPoints) {
  const std::vector<std::string> header = PartHeaderLines(partNumber, type, partPoints);
  // The header's lines between its two rules: the title, then the directions.
  PaperBlock block;
  block.kind = PaperBlockKind::PartHeading;
  block.title = Words(header[1]);
  for (std::size_t i = 2; i + 1 < header.size() && header[i].find('~') == std::string::npos; ++i)
    if (!Words(header[i]).empty()) block.lines.push_back(Words(header[i]));
  return block;
}

PaperBlock QuestionPaperBlock(int n, const QuestionRecord& record, CodePage page) {
  PaperBlock block;
  block.kind = PaperBlockKind::Question;
  block.title = ShortNumberText(n).substr(1) + ".";
  std::string question;
  RunOn(question, record.FieldView(1), page);
  for (int field = 2; field <= kQuestionLineFields; ++field) {
    if (record.FieldView(field).front() == ' ') break;  // as the text file stops
    RunOn(question, record.FieldView(field), page);
  }
  block.lines.push_back(question);
  if (IsShortAnswerMark(record) || record.FieldBlank(FIELD_CHOICE_A)) block.roomLines = kAnswerRoomLines;
  if (ChoiceDisplayText(record, FIELD_CHOICE_A) == "True") {
    block.choices.push_back({"", kTrueOrFalseText});
    return block;
  }
  for (int i = 0; i < kChoices; ++i) {
    const std::string display = ChoiceDisplayText(record, FIELD_CHOICE_A + i);
    if (display.front() == ' ') continue;
    block.choices.push_back({std::string(1, static_cast<char>('A' + i)) + ".", Typed(display, page)});
  }
  return block;
}

PaperDocument EmptyPaper(const std::string& heading, const std::string& bookletNumber, CodePage page) {
  PaperDocument document;
  document.heading = Typed(heading, page);
  const auto start = document.heading.find_first_not_of(' ');
  document.heading = start == std::string::npos ? std::string() : document.heading.substr(start);
  if (!bookletNumber.empty()) document.booklet = "Booklet " + bookletNumber;
  return document;
}

}  // namespace kwz
