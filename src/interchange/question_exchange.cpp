/*
 * Helpers that turn fixed-width record fields into text for exchange and cut long text into
 * question lines. Trailing blanks count as padding and are trimmed in both.
 */
#include "interchange/question_exchange.h"

#include "interchange/exchange_text.h"
#include "platform/base/cp437.h"

namespace kwz {

const char* TypeName(QuestionType type) {
  switch (type) {
    case QuestionType::TrueFalse:
      return "true/false";
    case QuestionType::MultipleChoice:
      return "multiple choice";
    case QuestionType::FillInTheBlank:
      return "fill-in";
    case QuestionType::ShortAnswer:
      return "short answer";
  }
  return "";
}

std::string FieldUtf8(const QuestionRecord& record, int field, CodePage page) {
  return CodePageToUtf8(page, TrimTrailingBlanks(record.FieldView(field)));
}

std::vector<std::string> WrappedQuestionLine(std::string_view cp437) {
  std::vector<std::string> lines;
  std::string_view rest = TrimTrailingBlanks(cp437);
  for (;;) {
    // Empty or blank text ends here at once and gives one empty line, not an empty list.
    if (rest.size() <= static_cast<std::size_t>(kLineWidth)) {
      lines.emplace_back(rest);
      return lines;
    }
    // The search includes index 70, so a word that ends exactly in column 70 stays whole on its
    // line.
    std::size_t cut = rest.rfind(' ', static_cast<std::size_t>(kLineWidth));
    if (cut == std::string_view::npos || cut == 0) cut = static_cast<std::size_t>(kLineWidth);
    lines.emplace_back(TrimTrailingBlanks(rest.substr(0, cut)));
    // The blanks at the break are dropped, so only the first line can begin with blanks.
    const std::size_t next = rest.find_first_not_of(' ', cut);
    if (next == std::string_view::npos) return lines;
    rest = TrimTrailingBlanks(rest.substr(next));
  }
}

bool RecordBlank(const QuestionRecord& record) {
  for (int field = 1; field <= kRecordFields; ++field)
    if (!record.FieldBlank(field)) return false;
  return true;
}

}  // namespace kwz
