/*
 * Reads a teacher's decision about one bank record and applies it to the booklets.
 * ParseAnswerDecision checks only the form of the text; whether the record exists and the letters
 * fit its questions is checked in ApplyAnswerDecision, which has the booklets. A new key is
 * written into the booklet questions themselves, while the other two kinds are kept in
 * MarkingDecisions under the record's number.
 */
#include "marking/answer_decisions.h"

#include <algorithm>
#include <cctype>

#include "answer_sheets/booklet_sheet_plan.h"
#include "kernel/program_state.h"
#include "platform/base/failure.h"

namespace kwz {

std::optional<AnswerDecision> ParseAnswerDecision(const std::string& text) {
  const std::size_t equals = text.find('=');
  // At most four characters may stand before the equals sign, so std::stoi below cannot overflow:
  // 9999=C passes and 12345=C is refused.
  if (equals == std::string::npos || equals == 0 || equals > 4) return std::nullopt;
  const std::string record = text.substr(0, equals);
  if (record.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  AnswerDecision decision;
  decision.record = std::stoi(record);
  if (decision.record < 1) return std::nullopt;
  const std::string value = text.substr(equals + 1);
  if (value == "*") {
    decision.kind = AnswerDecision::Kind::Everyone;
    return decision;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = value.find(',', start);
    const std::string letter = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // An empty piece fails the size test, which refuses \"12=\", \"12=B,\" and \"12=B,,C\" alike.
    if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0]))) return std::nullopt;
    decision.letters.insert(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])))));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // The comma is tested as well as the count because the set drops duplicates: 12=B,B leaves one
  // letter but still means a list of right letters, not a new key.
  decision.kind = decision.letters.size() == 1 && value.find(',') == std::string::npos
                      ? AnswerDecision::Kind::NewKey
                      : AnswerDecision::Kind::TheseLetters;
  return decision;
}

void ApplyAnswerDecision(const AnswerDecision& decision, std::vector<Booklet>& booklets, MarkingDecisions& decisions,
                         std::vector<std::string>& changed) {
  const std::string record = "record " + std::to_string(decision.record);
  bool found = false;
  for (Booklet& booklet : booklets) {
    for (BookletQuestion& q : booklet.questions) {
      if (q.bankRecord != decision.record) continue;
      found = true;
      // Points for everyone need no letters, so this kind passes over the checks below and works
      // for questions of other types too.
      if (decision.kind == AnswerDecision::Kind::Everyone) continue;
      if (q.type != QuestionType::TrueFalse && q.type != QuestionType::MultipleChoice)
        Fail(FAIL_ILLEGAL_VALUE, "--answer: " + record + " is no true/false or multiple-choice question; " +
                                     "only its points can go to everyone (" + std::to_string(decision.record) + "=*)");
      if (booklet.choicesShuffled && q.type == QuestionType::MultipleChoice)
        Fail(FAIL_ILLEGAL_VALUE, "--answer: booklet " + booklet.bookletNumber +
                                     "'s choices were shuffled, so a letter names a different choice in each "
                                     "booklet; give the points to everyone (" +
                                     std::to_string(decision.record) + "=*) or set the answers with --corrections");
      // The letters are checked against each matching question, since the same record can stand in
      // several booklets.
      const std::vector<std::string> offered = LettersOf(q);
      for (const std::string& letter : decision.letters)
        if (std::find(offered.begin(), offered.end(), letter) == offered.end())
          Fail(FAIL_ILLEGAL_VALUE, "--answer: " + record + " (question " + std::to_string(q.number) + " of booklet " +
                                       booklet.bookletNumber + ") has no choice " + letter);
      // A new key has exactly one letter, so the set's first element is that key. Questions that
      // already have it do not mark their booklet as changed.
      if (decision.kind == AnswerDecision::Kind::NewKey && q.key != *decision.letters.begin()) {
        q.key = *decision.letters.begin();
        // A booklet is listed once even if the record occurs in it twice or an earlier decision
        // has already put it there.
        if (std::find(changed.begin(), changed.end(), booklet.bookletNumber) == changed.end())
          changed.push_back(booklet.bookletNumber);
      }
    }
  }
  if (!found) Fail(FAIL_ILLEGAL_VALUE, "--answer: " + record + " is in no booklet of the test");
  // Both earlier entries go before a new one is stored, so a record is never in both places and
  // the latest decision holds. After a new key it is in neither, and marking goes by the key
  // alone.
  decisions.rightLetters.erase(decision.record);
  decisions.everyoneRight.erase(decision.record);
  if (decision.kind == AnswerDecision::Kind::TheseLetters) decisions.rightLetters[decision.record] = decision.letters;
  if (decision.kind == AnswerDecision::Kind::Everyone) decisions.everyoneRight.insert(decision.record);
}

}  // namespace kwz
