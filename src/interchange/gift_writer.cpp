/*
 * Turns bank records into GIFT text and tests each question by reading it back. QuestionsToGift
 * joins a numbered title, the text from QuestionText and the braces from AnswerBlock, then hands
 * that one question to QuestionsFromGift and compares the fields with the record's. A difference
 * or a refusal becomes a loss under the record's number, while the question stays in the text.
 */
#include "interchange/gift_writer.h"

#include <array>
#include <string>

#include "bank/classification.h"
#include "interchange/exchange_text.h"
#include "interchange/gift_reader.h"
#include "interchange/question_exchange.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

// Going byte by byte is enough for UTF-8: the escaped characters are all ASCII, which never occurs
// inside a longer sequence.
std::string Escaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (kGiftEscaped.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

std::string QuestionText(const QuestionRecord& record, CodePage page) {
  int last = FIELD_LINE_1;
  for (int field = FIELD_LINE_1; field < FIELD_LINE_1 + kQuestionLines; ++field)
    if (!record.FieldBlank(field)) last = field;
  std::string text;
  for (int field = FIELD_LINE_1; field <= last; ++field) {
    // Added outside Escaped, which would double the backslash.
    if (field > FIELD_LINE_1) text += "\\n";
    text += Escaped(FieldUtf8(record, field, page));
  }
  return text;
}

// What the reader would take for a weight (%50%) at the start of an answer
// is kept as text behind a weight of its own.
std::string Guarded(const std::string& text, const char* weight) {
  // The reader takes off one weight only: %50% written as %100%%50% comes back as the text %50%.
  return !text.empty() && text.front() == '%' ? weight + text : text;
}

std::string AnswerBlock(const QuestionRecord& record, CodePage page) {
  const std::string_view answer = record.FieldView(FIELD_ANSWER);
  switch (ClassifyRecord(record)) {
    case QuestionType::TrueFalse:
      return UpperAscii(answer.front()) == 'F' ? "{F}" : "{T}";
    case QuestionType::ShortAnswer:
      return "{}";
    case QuestionType::FillInTheBlank: {
      const std::string text = Escaped(FieldUtf8(record, FIELD_ANSWER, page));
      // "=" and "->" together make a matching question: an answer with "->" goes without its "=".
      if (text.find("->") != std::string::npos) return "{" + Guarded(text, "%100%") + "}";
      return "{=" + Guarded(text, "%100%") + "}";
    }
    case QuestionType::MultipleChoice:
      break;
  }
  // With no single letter as answer, no choice is marked right; the reader refuses that, and it is
  // listed as a loss.
  const char right = TrimTrailingBlanks(answer).size() == 1 ? UpperAscii(answer.front()) : '\0';
  std::string block = "{";
  for (int k = 0; k < kChoices; ++k) {
    // The reader letters choices by position: with only A and C filled, C comes back as B and is
    // reported.
    if (record.FieldBlank(ChoiceField(k))) continue;
    if (block.size() > 1) block += ' ';
    const std::string text = Escaped(FieldUtf8(record, ChoiceField(k), page));
    if (ChoiceLetter(k) == right) {
      // The reader goes by the weight before the mark, so ~%100% is still the right choice.
      block += text.front() == '%' ? "~%100%" + text : "=" + text;
    } else {
      block += "~" + Guarded(text, "%0%");
    }
  }
  return block + "}";
}

const char* FieldNameForLoss(int field) {
  static constexpr std::array<const char*, kRecordFields> kNames = {
      "question line 1", "question line 2", "question line 3", "question line 4", "choice A",
      "choice B",        "choice C",        "choice D",        "choice E",        "the answer"};
  return kNames[static_cast<std::size_t>(field - 1)];
}

}  // namespace


GiftText QuestionsToGift(const std::vector<QuestionRecord>& records, CodePage page) {
  GiftText gift;
  long number = 0;
  for (const QuestionRecord& record : records) {
    ++number;
    if (RecordBlank(record)) {
      gift.losses.push_back({number, "an empty record: left out"});
      continue;
    }
    std::string text = QuestionText(record, page);
    const std::string block = AnswerBlock(record, page);
    // What would read as a format marker or as HTML is marked plain text.
    if ((text + block).find_first_of("<&") != std::string::npos || (!text.empty() && text.front() == '['))
      text = "[plain]" + text;
    // The blank line at the end is what separates this question from the next.
    const std::string question = "::Q" + std::to_string(number) + ":: " + text + " " + block + "\n\n";
    gift.text += question;
    // What another program, or this one, will read from it.
    try {
      const std::vector<QuestionRecord> back = QuestionsFromGift(question, page);
      for (int field = 1; field <= kRecordFields; ++field) {
        // Unless exactly one record comes back, the first field already counts as lost.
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
