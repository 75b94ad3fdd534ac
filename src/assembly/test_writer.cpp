/*
 * Writes a test line by line to file 1 from the type lists in c.tallies, and fills the answer key
 * in the same pass. WriteTestFile clears the key, writes the directions, asks about shuffling,
 * then makes a part of each type that has questions and passes its records to WriteQuestion. The
 * tallies must be filled and file 1 open before it starts. c.answers.questionCount links the
 * steps: it numbers the questions across parts and picks each one's place in the key.
 */
#include "assembly/test_writer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/console_entry.h"
#include "app/number_text.h"
#include "assembly/classification.h"
#include "bank/bank_files.h"
#include "kernel/help_keyboard.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace kwz {
namespace {

constexpr int kProgressRow = 14;
constexpr int kQuestionLineFields = 4;
constexpr int kChoices = 5;

struct PartWording {
  const char* title;
  const char* direction1;
  const char* direction2;  // the part's points follow its two final blanks
};

// True/false and multiple-choice parts are answered the same way on the sheet.
constexpr const char* kMarkDirection1 = "     Select the best answer and mark out the letter of your choice";
constexpr const char* kMarkDirection2 = "     on the answer sheet with a solid, round circle.  ";

// Indexed by the type number, so the rows must stay in the order of QuestionType's values.
constexpr PartWording kParts[kQuestionTypes] = {
    {" TRUE/FALSE", kMarkDirection1, kMarkDirection2},
    {" MULTIPLE CHOICE", kMarkDirection1, kMarkDirection2},
    {" FILL IN THE BLANK", "     Write the word or phrase that best completes the sentence in",
     "     the blank provided on the answer sheet.  "},
    {" SHORT ANSWER", "     Answer the following questions on white composition paper.",
     "     Write your name on the top, left line.  "},
};

void Line(Context& c, const std::string& text) { c.files.WriteLine(FILE_TEST_TEXT, text); }

void WriteGeneralDirections(Context& c) {
  Line(c, "");
  Line(c, "     Directions (GENERAL):");
  Line(c, "     Use pencil!  Do not write in this test booklet.");
  Line(c, "     There are " + ShortNumberText(c.tallies.totalPoints) +
              " points possible on this test.  GOOD LUCK!");
  Line(c, "");
}

void WritePartHeader(Context& c, int partNumber, int type) {
  const PartWording& wording = kParts[type];
  // The cast comes before the product, so the multiplication is done in long: 12 questions at 5
  // points give 60.
  const long partPoints = static_cast<long>(c.tallies.count[type]) * c.tallies.pointsEach[type];
  const std::string rule = "     " + std::string(67, '~');
  Line(c, rule);
  Line(c, "     PART" + ShortNumberText(partNumber) + wording.title);
  Line(c, "");
  Line(c, wording.direction1);
  Line(c, std::string(wording.direction2) + "(" + ShortNumberText(partPoints) + " PTS. )");
  Line(c, "");
  Line(c, rule);
  Line(c, "");
  Line(c, "");
}

using UsedFlags = std::array<bool, kMaxQuestions + 1>;

// A position of the part's type list not yet placed: drawn again while it meets a placed one.
int DrawPosition(Context& c, const UsedFlags& usedFlag, int k) {
  // Ends only while some position from 1 to k is free; the caller ensures this by drawing k times
  // at most with fresh flags. With k = 5 a fraction of 0.5 gives 1 + 2 = 3, and if 3 is taken the
  // loop draws again.
  for (;;) {
    int q = 1 + static_cast<int>(c.random.Next() * k);
    if (q > k) q = k;  // a fraction that rounds up to 1 must not leave the list
    if (!usedFlag[static_cast<std::size_t>(q)]) return q;
  }
}

}  // namespace

std::string ChoiceDisplayText(const QuestionRecord& record, int choiceField) {
  std::string choice = record.Field(choiceField);
  if (choice.front() == '+') return "True";
  if (choice.front() == '-') return "False";
  return choice;
}

std::string AnswerKeyEntry(const QuestionRecord& record) {
  std::string answer = record.Field(FIELD_ANSWER);
  // "B" followed by blanks becomes "B", while a longer answer keeps its trailing blanks. A wholly
  // blank field gives one blank.
  if (answer[1] == ' ') return answer.substr(0, 1);
  return answer;
}

std::vector<std::string> QuestionBlock(int n, const QuestionRecord& record) {
  std::vector<std::string> lines;
  // The padding loses a blank for each digit gained, so 9 gets three, 10 two and 100 one, and the
  // text stays aligned.
  const int padding = n < 10 ? 3 : n < 100 ? 2 : 1;  // the question text begins in column 7
  lines.push_back(NumberText(n) + std::string(static_cast<std::size_t>(padding), ' ') + record.Field(1));
  for (int field = 2; field <= kQuestionLineFields; ++field) {
    if (record.FieldView(field).front() == ' ') break;  // a later line is not written even if filled
    lines.push_back(std::string(6, ' ') + record.Field(field));
  }
  lines.emplace_back();
  // Questions without printed choices get two more empty lines, three in all with the one above.
  if (IsShortAnswerMark(record) || record.FieldBlank(FIELD_CHOICE_A)) {
    lines.emplace_back();
    lines.emplace_back();
  }
  // Choice A alone decides: a "+" at its start replaces the whole list of choices.
  if (ChoiceDisplayText(record, FIELD_CHOICE_A) == "True") {
    lines.push_back("      <T>rue  or  <F>alse");
  } else {
    for (int i = 0; i < kChoices; ++i) {
      std::string display = ChoiceDisplayText(record, FIELD_CHOICE_A + i);
      // A blank choice is skipped but its letter is not reused: with B blank, A and C are printed
      // as A and C, so the answer letter still fits.
      if (display.front() == ' ') continue;
      lines.push_back(std::string("   ") + static_cast<char>('A' + i) + ". " + display);
    }
  }
  lines.emplace_back();
  lines.emplace_back();
  return lines;
}

void WriteQuestion(Context& c, const QuestionRecord& record) {
  // Raised before use, so the first question is 1 and place 0 of the key stays unused.
  const int n = ++c.answers.questionCount;
  c.screen.Locate(kProgressRow, 1);
  c.screen.Write("Now printing question #" + NumberText(n));
  // Stored under the printed number, not the bank's record number, so the key follows a shuffled
  // order.
  c.answers.answerKey[static_cast<std::size_t>(n)] = AnswerKeyEntry(record);
  for (const std::string& line : QuestionBlock(n, record)) Line(c, line);
}

void WriteTestFile(Context& c) {
  Screen& s = c.screen;
  const TestSetup& setup = c.setup;
  s.Locate(kProgressRow, 1);
  s.Write("Now sending your test to an ASCII disk file -> " + setup.wordProcessorPath + setup.outputName + ".TXT");
  s.NewLine();

  for (int n = 1; n <= setup.requestedCount && n <= kMaxQuestions; ++n)
    c.answers.answerKey[static_cast<std::size_t>(n)].clear();

  WriteGeneralDirections(c);

  int partNumber = 0;
  c.random.Seed(static_cast<std::uint32_t>(c.clock.SecondsSinceMidnight()));
  c.answers.questionCount = 0;

  s.NewLine();
  s.Write("Do you want to RANDOMIZE the order of questions within each part (Y/N) ? ");
  bool shuffle = false;
  {
    HelpTopicScope help(c, HelpTopic::AssemblyShuffle);
    shuffle = AskYesNo(c) == 'Y';
  }

  for (int type = 0; type < kQuestionTypes; ++type) {
    const int k = c.tallies.count[type];
    if (k == 0) continue;  // no part and no part number
    ++partNumber;
    // Positions start again at 1 in each type's list, so each part needs fresh flags; old ones
    // could leave DrawPosition no free position and it would never return.
    UsedFlags usedFlag{};
    WritePartHeader(c, partNumber, type);
    for (int p = 1; p <= k; ++p) {
      const int q = shuffle ? DrawPosition(c, usedFlag, k) : p;
      usedFlag[static_cast<std::size_t>(q)] = true;
      // The list holds bank record numbers: if positions 1 and 2 hold 4 and 9, q = 2 reads record
      // 9.
      WriteQuestion(c, ReadRecord(c, c.tallies.typeList[type][q]));
    }
  }
}

}  // namespace kwz
