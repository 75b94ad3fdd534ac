#pragma once
// One booklet of a test, composed once: its questions in booklet order with
// the bank record each came from, its type, its key and its points, and what
// stands at the top of every page. The test text file, the papers, the answer
// key file, the teacher's key and the answer sheet are all written from this
// one value, and it is kept beside the key as the booklet's record.
#include <cstdint>
#include <string>
#include <vector>

#include "bank/question_record.h"
#include "platform/base/code_page.h"
#include "kernel/program_state.h"

namespace kwz {

struct BookletQuestion {
  int number = 0;          // 1-based place in the booklet, as printed
  int bankRecord = 0;      // 1-based record number in the bank
  QuestionRecord record;   // the record as printed (choices in the printed order)
  QuestionType type = QuestionType::TrueFalse;
  std::string key;         // the answer key entry (AnswerKeyEntry of the record): "B", "T", "X", a fill-in's word
  int points = 0;
};

struct Booklet {
  std::string testName;       // the output NAME given to P or to `print --output`
  std::string bankName;
  std::string heading;        // in the bank's code page, as typed
  CodePage codePage = CodePage::Cp437;  // of the bank's records and the heading
  std::string bookletNumber;  // 0 to 2 digits, may be empty
  std::string paperSize;      // "A4" or "Letter"
  std::uint64_t seed = 0;     // of the draw and the shuffle (0 when neither)
  bool questionsShuffled = false;  // each part's questions in a drawn order
  bool choicesShuffled = false;    // multiple-choice choices in a drawn order
  std::vector<BookletQuestion> questions;  // in booklet order
};

// One part of a booklet: its questions are those of one type, which follow
// one another; parts are numbered from 1 in booklet order.
struct BookletPart {
  int number = 0;
  QuestionType type = QuestionType::TrueFalse;
  long points = 0;          // of all its questions, never wrapped
  std::size_t first = 0;    // its questions are questions[first] to questions[end - 1]
  std::size_t end = 0;
};

// The points of the whole booklet, never wrapped.
long TotalPoints(const Booklet& booklet);
// The booklet's parts, in order.
std::vector<BookletPart> PartsOf(const Booklet& booklet);

// "A4" or "Letter", as a booklet names its paper.
inline constexpr const char* kPaperA4 = "A4";
inline constexpr const char* kPaperLetter = "Letter";

}  // namespace kwz
