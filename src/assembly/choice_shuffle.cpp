#include "assembly/choice_shuffle.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace kwz {
namespace {

constexpr int kChoices = 5;

// Words that begin a choice which speaks of the choices before it.
constexpr std::array<std::string_view, 8> kReferringStarts = {"all of", "all the", "all above", "all these",
                                                              "none",   "both",    "neither",   "any of"};
// Words that anywhere in a choice point back at the others.
constexpr std::array<std::string_view, 3> kReferringWords = {"of the above", "of these", "the above"};

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool IsChoiceLetter(char c) { return c >= 'a' && c <= 'e'; }

// "a and b", "a & c", "a or b", "a, b and c": choices named by their letters.
bool NamesOtherLetters(const std::string& lower) {
  if (lower.size() < 3 || !IsChoiceLetter(lower[0])) return false;
  const char after = lower[1];
  if (after == ',') return true;
  if (after != ' ') return false;
  for (std::string_view joint : {"and ", "& ", "or "})
    if (lower.compare(2, joint.size(), joint) == 0 && lower.size() > 2 + joint.size() &&
        IsChoiceLetter(lower[2 + joint.size()]) &&
        (lower.size() == 3 + joint.size() || !std::isalpha(static_cast<unsigned char>(lower[3 + joint.size()]))))
      return true;
  return false;
}

}  // namespace

bool StaysLast(std::string_view choice) {
  std::string lower = Trimmed(choice);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (std::string_view start : kReferringStarts)
    if (lower.compare(0, start.size(), start) == 0 &&
        (lower.size() == start.size() || !std::isalpha(static_cast<unsigned char>(lower[start.size()]))))
      return true;
  for (std::string_view words : kReferringWords)
    if (lower.find(words) != std::string::npos) return true;
  return NamesOtherLetters(lower);
}

QuestionRecord ShuffledChoices(const QuestionRecord& record, RandomFractions& random) {
  const std::string answer = record.Field(FIELD_ANSWER);
  const char letter = answer[0] >= 'a' && answer[0] <= 'e' ? static_cast<char>(answer[0] - 'a' + 'A') : answer[0];
  if (answer[1] != ' ' || letter < 'A' || letter > 'E') return record;
  // The filled choices' places (as the test shows them: a choice beginning
  // with a blank is not printed), the last one kept when it speaks of the others.
  std::vector<int> places;
  for (int i = 0; i < kChoices; ++i)
    if (record.FieldView(FIELD_CHOICE_A + i).front() != ' ') places.push_back(i);
  const int answerPlace = letter - 'A';
  bool answerShown = false;
  for (int place : places) answerShown = answerShown || place == answerPlace;
  if (!answerShown) return record;
  if (!places.empty() && StaysLast(record.FieldView(FIELD_CHOICE_A + places.back()))) places.pop_back();
  if (places.size() < 2) return record;

  // Fisher and Yates: order[k] is the place whose choice goes to places[k].
  std::vector<int> order = places;
  for (std::size_t k = order.size() - 1; k > 0; --k) {
    auto j = static_cast<std::size_t>(random.Next() * static_cast<double>(k + 1));
    if (j > k) j = k;  // a fraction that rounds up to 1 stays in the list
    std::swap(order[k], order[j]);
  }
  QuestionRecord shuffled = record;
  char newLetter = letter;
  for (std::size_t k = 0; k < places.size(); ++k) {
    shuffled.SetField(FIELD_CHOICE_A + places[k], record.FieldView(FIELD_CHOICE_A + order[k]));
    if (order[k] == answerPlace) newLetter = static_cast<char>('A' + places[k]);
  }
  // The answer keeps its case and whatever followed the letter.
  std::string newAnswer = answer;
  newAnswer[0] = answer[0] >= 'a' ? static_cast<char>(newLetter - 'A' + 'a') : newLetter;
  shuffled.SetField(FIELD_ANSWER, newAnswer);
  return shuffled;
}

}  // namespace kwz
