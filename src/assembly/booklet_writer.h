#pragma once
// The test text file (file 1): general directions, then one part for each
// question type found, questions numbered through the whole test, each
// question's answer recorded in the answer key list on the way; and beside
// it the test paper of the same questions. The P activity writes it with the
// teacher watching; the print command writes it with the same functions.
#include <functional>

#include "bank/question_record.h"
#include "kernel/context.h"
#include "kernel/program_state.h"
#include "platform/base/clock.h"
#include "platform/files/file_table.h"
#include "platform/paper/paper_document.h"

namespace kwz {

// Writes one question: raises questionCount, shows the progress line on row
// 14, records the answer key entry and writes the block to file 1.
void WriteQuestion(Context& c, const QuestionRecord& record);

// Writes the test paper beside the test text file, in the word processor's
// folder: NAME.PDF to hand out and NAME.ODT to finish in a word processor,
// each replacing an older one only once it is whole.
void WriteTestPaper(const FileTable& files, const TestSetup& setup, const PaperDocument& paper);

// The start of the test: clears the answer key entries of the requested
// count and writes the general directions to file 1. Returns the test paper
// with its directions, to be finished by WriteTestParts.
PaperDocument WriteTestDirections(FileTable& files, const TestSetup& setup, const Tallies& tallies,
                                  AnswerList& answers);

// Writes the question of `record` with the next number, as WriteQuestion does, without the screen.
void WriteQuestionBlock(FileTable& files, AnswerList& answers, const QuestionRecord& record);

// The parts, from the type lists and points, each part's questions in a
// random order (drawn from `random`) when `shuffle`; each question through
// `writeQuestion`. Closes file 1, so the finished test is on disk before
// anything is printed, and then writes the test paper (WriteTestPaper).
void WriteTestParts(FileTable& files, const TestSetup& setup, const Tallies& tallies, bool shuffle,
                    RandomFractions& random, AnswerList& answers, PaperDocument& paper,
                    const std::function<void(const QuestionRecord&)>& writeQuestion);

// The whole test text file and its paper, after asking whether the questions
// of each part come in a random order.
void WriteTestFile(Context& c);

}  // namespace kwz
