#pragma once
// A stand-in answer sheet for the scan tests while the sheet writer is not
// there: corner marks, a QR code and rows of lettered bubbles on A4, drawn
// with cairo in the physical form the reader relies on.
#include <filesystem>
#include <string>
#include <vector>

#include "reading/sheet_targets.h"

namespace kwz::test {

struct DrawnBubble {
  int question = 0;   // from 1
  char letter = 'A';
};

struct DrawnSheet {
  std::string code;
  SheetTargets targets;               // what the reader measures
  std::vector<DrawnBubble> bubbles;   // beside targets.bubbles, one for one
};

// `questions` rows of `choices` bubbles (A, B, ...) in two columns, and
// `tickBoxes` boxes below them.
DrawnSheet StandInSheet(const std::string& code, int questions, int choices, int tickBoxes);

// The index in targets.bubbles of question `question`'s bubble `letter`.
std::size_t BubbleOf(const DrawnSheet& sheet, int question, char letter);

// The sheet as a one-page PDF.
void WriteSheetPdf(const DrawnSheet& sheet, const std::filesystem::path& pdf);

}  // namespace kwz::test
