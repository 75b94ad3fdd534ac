#pragma once
// The test paper the students read, as blocks of UTF-8 text in the order the
// test text file gives them: the general directions, each part's heading and
// its questions. The typesetters (PDF, OpenDocument) lay it out; what it says
// is composed above them from the same texts as the test text file.
#include <string>
#include <vector>

namespace kwz {

enum class PaperBlockKind { Directions, PartHeading, Question };

struct PaperChoice {
  std::string label;  // "A." ... "E."; empty for a line shown as it stands
  std::string text;
};

struct PaperBlock {
  PaperBlockKind kind = PaperBlockKind::Question;
  std::string title;               // "Directions (GENERAL):", "PART 1 TRUE/FALSE", "12."
  std::vector<std::string> lines;  // the directions, or the question's lines
  std::vector<PaperChoice> choices;
  int roomLines = 0;  // empty lines left as room to write after the question
};

struct PaperDocument {
  std::string heading;  // the test's heading; may be empty
  std::string booklet;  // "Booklet 3"; empty without a booklet number
  std::vector<PaperBlock> blocks;
};

}  // namespace kwz
