/*
 * Turns one composed Booklet into a text file, a PDF and an OpenDocument text, and runs the screen
 * step that leads there. The text and the papers walk the same PartsOf ranges over
 * booklet.questions, so their parts and question numbers agree. WriteBookletFiles seeds the random
 * source, asks about shuffling, composes the booklet, then writes the text and after it the
 * papers. A Failure from the papers becomes words in the result, while one from the text file
 * reaches the caller.
 */
#include "assembly/booklet_writer.h"

#include <cstdint>
#include <string>
#include <vector>

#include "assembly/booklet_compose.h"
#include "assembly/booklet_paper.h"
#include "assembly/booklet_text.h"
#include "kernel/console_entry.h"
#include "kernel/file_numbers.h"
#include "kernel/help_keyboard.h"
#include "kernel/number_text.h"
#include "platform/files/file_replacement.h"
#include "platform/files/file_table.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/base/module_loader.h"
#include "platform/base/screen.h"
#include "platform/paper/paper_odt.h"
#include "platform/paper/paper_pdf.h"
#include "platform/paper/paper_size.h"

namespace kwz {
namespace {

constexpr int kProgressRow = 14;

void AddLines(std::string& text, const std::vector<std::string>& lines) {
  // The line end is added after TextFileLine has run, since that call blanks control bytes and
  // would take CR and LF with them.
  for (const std::string& line : lines) text += TextFileLine(line) + "\r\n";
}

}  // namespace

PaperDocument BookletPaper(const Booklet& booklet) {
  PaperDocument paper = EmptyPaper(booklet.heading, booklet.bookletNumber, booklet.codePage);
  paper.blocks.push_back(DirectionsPaperBlock(TotalPoints(booklet)));
  for (const BookletPart& part : PartsOf(booklet)) {
    paper.blocks.push_back(PartPaperBlock(part.number, part.type, part.points));
    // A part is a range of indexes with its end left out: first 3 and end 5 take questions[3] and
    // questions[4].
    for (std::size_t i = part.first; i < part.end; ++i)
      paper.blocks.push_back(QuestionPaperBlock(booklet.questions[i].number, booklet.questions[i].record, booklet.codePage));
  }
  return paper;
}

std::string BookletText(const Booklet& booklet, const std::function<void(const BookletQuestion&)>& beforeQuestion) {
  std::string text;
  AddLines(text, GeneralDirectionLines(TotalPoints(booklet)));
  for (const BookletPart& part : PartsOf(booklet)) {
    AddLines(text, PartHeaderLines(part.number, part.type, part.points));
    for (std::size_t i = part.first; i < part.end; ++i) {
      const BookletQuestion& question = booklet.questions[i];
      // The callback may be left out, and calling an empty std::function throws
      // std::bad_function_call.
      if (beforeQuestion) beforeQuestion(question);
      AddLines(text, QuestionBlock(question.number, question.record));
    }
  }
  return text;
}

std::string BookletPdf(const Booklet& booklet) {
  return KWIZ_MODULE_CALL("paper", PaperPdf)(BookletPaper(booklet), PaperNamed(booklet.paperSize));
}

std::string BookletOdt(const Booklet& booklet) {
  return KWIZ_MODULE_CALL("paper", PaperOdt)(BookletPaper(booklet), PaperNamed(booklet.paperSize));
}

void WriteBookletText(FileTable& files, const std::string& folderText, const Booklet& booklet,
                      const std::function<void(const BookletQuestion&)>& beforeQuestion) {
  // The test replaces an older one of the same name only once it is complete.
  files.OpenOutputAtomic(FILE_TEST_TEXT, booklet.testName + ".TXT", folderText);
  // The whole text is composed before Write begins, so the callback has run for the last question
  // before any of it is handed to the file.
  files.Write(FILE_TEST_TEXT, BookletText(booklet, beforeQuestion));
  files.Close(FILE_TEST_TEXT);
}

void WriteBookletPapers(const FileTable& files, const std::string& folderText, const Booklet& booklet) {
  const std::string pdf = BookletPdf(booklet);
  // Both papers are made in memory before either file is replaced, so a failure while making this
  // one leaves the older pair on disk.
  const std::string odt = BookletOdt(booklet);
  ReplaceWholeFile(files.ResolveIn(folderText, booklet.testName + ".PDF"), pdf);
  ReplaceWholeFile(files.ResolveIn(folderText, booklet.testName + ".ODT"), odt);
}

std::string PapersNotWrittenNotice(const std::string& reason) { return "Test paper not written: " + reason; }

WrittenBooklet WriteBookletFiles(Context& c, const BookletSetup& setup, const Tallies& tallies,
                                 const std::string& notice) {
  Screen& s = c.screen;
  s.Locate(kProgressRow, 1);
  s.Write("Now sending your test to an ASCII disk file -> " + setup.wordProcessorPath + setup.outputName + ".TXT");
  s.NewLine();

  const auto seed = static_cast<std::uint32_t>(c.clock.SecondsSinceMidnight());
  c.random.Seed(seed);

  if (!notice.empty()) {
    // The notice goes on another row, so the cursor's row is saved and restored for the prompt;
    // column 1 is right because NewLine came just before.
    const int row = s.Row();
    s.Locate(kScreenRows, 1);
    s.Write(Utf8ToCp437(FitReason(notice)));
    s.Locate(row, 1);
  }
  s.NewLine();
  s.Write("Do you want to RANDOMIZE the order of questions within each part (Y/N) ? ");
  bool shuffle = false;
  {
    HelpTopicScope help(c.help, HelpTopic::AssemblyShuffle);
    shuffle = AskYesNo(c.keyboard, c.bell) == 'Y';
  }
  // Choices keep their order here. The draw carries the seed given to the random source, or 0 when
  // the questions are not shuffled.
  const BookletDraw draw{.questions = shuffle, .choices = false, .random = c.random, .seed = shuffle ? seed : 0};
  WrittenBooklet written{ComposeBooklet(setup, tallies, draw, PaperOfThisSystem()), {}};
  const Booklet& booklet = written.booklet;
  WriteBookletText(c.files, setup.wordProcessorPath, booklet, [&c](const BookletQuestion& question) {
    c.screen.Locate(kProgressRow, 1);
    c.screen.Write("Now printing question #" + NumberText(question.number));
    c.view.Show();  // the teacher follows the test being written
  });
  // The test is complete and on disk before anything is printed; the papers
  // beside it never stop the key and the sheet.
  try {
    WriteBookletPapers(c.files, setup.wordProcessorPath, booklet);
  } catch (const Failure& failure) {
    // A failure that brings no reason of its own is described by its number instead.
    written.papersNotWritten = PapersNotWrittenNotice(failure.reason.empty() ? std::string(FailureMeaning(failure.failureNumber)) : failure.reason);
  }
  return written;
}

}  // namespace kwz
