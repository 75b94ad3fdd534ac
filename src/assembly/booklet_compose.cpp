#include "assembly/booklet_compose.h"

#include <array>

#include "assembly/booklet_text.h"
#include "assembly/choice_shuffle.h"

namespace kwz {
namespace {

using UsedFlags = std::array<bool, kMaxQuestions + 1>;

// A position of the part's type list not yet placed: drawn again while it meets a placed one.
int DrawPosition(RandomFractions& random, const UsedFlags& usedFlag, int k) {
  for (;;) {
    int q = 1 + static_cast<int>(random.Next() * k);
    if (q > k) q = k;  // a fraction that rounds up to 1 must not leave the list
    if (!usedFlag[static_cast<std::size_t>(q)]) return q;
  }
}

}  // namespace

const char* PaperName(PaperSize paper) { return paper.width == kLetterPaper.width ? kPaperLetter : kPaperA4; }

PaperSize PaperNamed(const std::string& name) { return name == kPaperLetter ? kLetterPaper : kA4Paper; }

Booklet ComposeBooklet(const BookletSetup& setup, const Tallies& tallies, const BookletDraw& draw, PaperSize paper) {
  const bool shuffle = draw.questions;
  RandomFractions& random = draw.random;
  Booklet booklet;
  booklet.testName = setup.outputName;
  booklet.bankName = setup.bankName;
  booklet.heading = setup.heading;
  booklet.codePage = setup.codePage;
  booklet.bookletNumber = setup.bookletNumber;
  booklet.paperSize = PaperName(paper);
  booklet.seed = draw.seed;
  booklet.questionsShuffled = shuffle;
  booklet.choicesShuffled = draw.choices;
  for (int type = 0; type < kQuestionTypes; ++type) {
    const int k = tallies.count[static_cast<std::size_t>(type)];
    UsedFlags usedFlag{};
    for (int p = 1; p <= k; ++p) {
      const int q = shuffle ? DrawPosition(random, usedFlag, k) : p;
      usedFlag[static_cast<std::size_t>(q)] = true;
      BookletQuestion question;
      question.number = static_cast<int>(booklet.questions.size()) + 1;
      question.bankRecord = tallies.typeList[static_cast<std::size_t>(type)][static_cast<std::size_t>(q)];
      question.record = tallies.records.at(question.bankRecord);
      question.type = static_cast<QuestionType>(type);
      question.key = AnswerKeyEntry(question.record);
      question.points = tallies.pointsEach[static_cast<std::size_t>(type)];
      booklet.questions.push_back(std::move(question));
    }
  }
  // The choices after the questions, so that a booklet's question order is
  // the same with them shuffled or not.
  if (draw.choices) {
    for (BookletQuestion& question : booklet.questions) {
      if (question.type != QuestionType::MultipleChoice) continue;
      question.record = ShuffledChoices(question.record, random);
      question.key = AnswerKeyEntry(question.record);
    }
  }
  return booklet;
}

}  // namespace kwz
