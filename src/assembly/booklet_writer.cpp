#include "assembly/booklet_writer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assembly/tallies.h"
#include "assembly/booklet_text.h"
#include "assembly/booklet_paper.h"
#include "bank/bank_files.h"
#include "kernel/console_entry.h"
#include "kernel/file_numbers.h"
#include "kernel/help_keyboard.h"
#include "kernel/number_text.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_table.h"
#include "platform/base/module_loader.h"
#include "platform/base/screen.h"
#include "platform/paper/paper_size.h"
#include "platform/paper/paper_odt.h"
#include "platform/paper/paper_pdf.h"

namespace kwz {
namespace {

constexpr int kProgressRow = 14;

void Lines(FileTable& files, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) files.WriteLine(FILE_TEST_TEXT, TextFileLine(line));
}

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

void WriteQuestionBlock(FileTable& files, AnswerList& answers, const QuestionRecord& record) {
  const int n = ++answers.questionCount;
  answers.answerKey[static_cast<std::size_t>(n)] = AnswerKeyEntry(record);
  Lines(files, QuestionBlock(n, record));
}

void WriteQuestion(Context& c, const QuestionRecord& record) {
  c.screen.Locate(kProgressRow, 1);
  c.screen.Write("Now printing question #" + NumberText(c.answers.questionCount + 1));
  c.view.Show();  // the teacher follows the test being written
  WriteQuestionBlock(c.files, c.answers, record);
}

void WriteTestPaper(const FileTable& files, const TestSetup& setup, const PaperDocument& paper) {
  const PaperSize size = PaperOfThisSystem();
  const std::string pdf = KWIZ_MODULE_CALL("paper", TestPaperPdf)(paper, size);
  const std::string odt = KWIZ_MODULE_CALL("paper", TestPaperOdt)(paper, size);
  ReplaceWholeFile(files.ResolveIn(setup.wordProcessorPath, setup.outputName + ".PDF"), pdf);
  ReplaceWholeFile(files.ResolveIn(setup.wordProcessorPath, setup.outputName + ".ODT"), odt);
}

PaperDocument WriteTestDirections(FileTable& files, const TestSetup& setup, const Tallies& tallies,
                                  AnswerList& answers) {
  for (int n = 1; n <= setup.requestedCount && n <= kMaxQuestions; ++n)
    answers.answerKey[static_cast<std::size_t>(n)].clear();
  Lines(files, GeneralDirectionLines(tallies.totalPoints));
  PaperDocument paper = EmptyPaper(setup.testHeading, setup.bookletNumber);
  paper.blocks.push_back(DirectionsPaperBlock(tallies.totalPoints));
  return paper;
}

void WriteTestParts(FileTable& files, const TestSetup& setup, const Tallies& tallies, bool shuffle,
                    RandomFractions& random, AnswerList& answers, PaperDocument& paper,
                    const std::function<void(const QuestionRecord&)>& writeQuestion) {
  answers.questionCount = 0;
  int partNumber = 0;
  for (int type = 0; type < kQuestionTypes; ++type) {
    const int k = tallies.count[type];
    if (k == 0) continue;  // no part and no part number
    ++partNumber;
    UsedFlags usedFlag{};
    const auto questionType = static_cast<QuestionType>(type);
    Lines(files, PartHeaderLines(partNumber, questionType, PartPoints(tallies, questionType)));
    paper.blocks.push_back(PartPaperBlock(partNumber, questionType, PartPoints(tallies, questionType)));
    for (int p = 1; p <= k; ++p) {
      const int q = shuffle ? DrawPosition(random, usedFlag, k) : p;
      usedFlag[static_cast<std::size_t>(q)] = true;
      const QuestionRecord record = ReadRecord(files, tallies.typeList[type][q]);
      writeQuestion(record);
      paper.blocks.push_back(QuestionPaperBlock(answers.questionCount, record));
    }
  }
  // The test is complete: it replaces an older one now, whatever the printing does.
  files.Close(FILE_TEST_TEXT);
  WriteTestPaper(files, setup, paper);
}

void WriteTestFile(Context& c) {
  Screen& s = c.screen;
  const TestSetup& setup = c.setup;
  s.Locate(kProgressRow, 1);
  s.Write("Now sending your test to an ASCII disk file -> " + setup.wordProcessorPath + setup.outputName + ".TXT");
  s.NewLine();

  PaperDocument paper = WriteTestDirections(c.files, setup, c.tallies, c.answers);
  c.random.Seed(static_cast<std::uint32_t>(c.clock.SecondsSinceMidnight()));
  c.answers.questionCount = 0;

  s.NewLine();
  s.Write("Do you want to RANDOMIZE the order of questions within each part (Y/N) ? ");
  bool shuffle = false;
  {
    HelpTopicScope help(c.help, HelpTopic::AssemblyShuffle);
    shuffle = AskYesNo(c.keyboard, c.bell) == 'Y';
  }
  WriteTestParts(c.files, setup, c.tallies, shuffle, c.random, c.answers, paper,
                 [&c](const QuestionRecord& record) { WriteQuestion(c, record); });
}

}  // namespace kwz
