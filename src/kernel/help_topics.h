#pragma once
// The on-line help: one topic for each place where the teacher presses keys.
// The topics are named here, where every screen can name its own; their
// words are kept above the activities they describe, in src/help/, and
// reach the help viewer as a HelpBook that the program hands the help
// keyboard at start.
#include <string>
#include <string_view>
#include <vector>

namespace kwz {

enum class HelpTopic {
  MainMenu,
  Initialize,
  EditorBankName,
  EditorField,
  // The editor's ten fields, each with its own page before EditorField's.
  EditorQuestionLine1,
  EditorQuestionLine2,
  EditorQuestionLine3,
  EditorQuestionLine4,
  EditorChoiceA,
  EditorChoiceB,
  EditorChoiceC,
  EditorChoiceD,
  EditorChoiceE,
  EditorAnswer,
  EditorSearch,
  EditorGoTo,
  EditorQuit,
  EditorDelete,
  AssemblyNames,
  AssemblyPath,
  AssemblyHeading,
  AssemblyCount,
  AssemblyBooklet,
  AssemblyPoints,
  AssemblyShuffle,
  AssemblyGrading,
  AssemblyPrinter,
  GradingBooklet,
  GradingCount,
  GradingSheets,
  Failures,
};

constexpr HelpTopic kAllHelpTopics[] = {
    HelpTopic::MainMenu,        HelpTopic::Initialize,      HelpTopic::EditorBankName,  HelpTopic::EditorField,
    HelpTopic::EditorQuestionLine1, HelpTopic::EditorQuestionLine2, HelpTopic::EditorQuestionLine3,
    HelpTopic::EditorQuestionLine4, HelpTopic::EditorChoiceA, HelpTopic::EditorChoiceB, HelpTopic::EditorChoiceC,
    HelpTopic::EditorChoiceD, HelpTopic::EditorChoiceE, HelpTopic::EditorAnswer,
    HelpTopic::EditorSearch,    HelpTopic::EditorGoTo,      HelpTopic::EditorQuit,      HelpTopic::EditorDelete,    HelpTopic::AssemblyNames,
    HelpTopic::AssemblyPath,    HelpTopic::AssemblyHeading, HelpTopic::AssemblyCount,   HelpTopic::AssemblyBooklet,
    HelpTopic::AssemblyPoints,  HelpTopic::AssemblyShuffle, HelpTopic::AssemblyGrading, HelpTopic::AssemblyPrinter, HelpTopic::GradingBooklet,
    HelpTopic::GradingCount,    HelpTopic::GradingSheets,   HelpTopic::Failures,
};

// The help topic of editor field k (1 to 10).
HelpTopic EditorFieldTopic(int k);

// Lines of help text are at most this long, so that they fit inside the frame.
constexpr std::size_t kHelpTextWidth = 75;
// A line of this text alone starts a new page.
constexpr std::string_view kHelpPageBreak = "\f";

// What the pages tell about this machine (CP437 texts).
struct HelpFacts {
  std::string folder;   // where the banks and keys are kept
  std::string printer;  // where printed pages go, in words
};

// The words of the help screen itself: the title's start and the key line.
constexpr std::string_view kHelpTitlePrefix = "HELP: ";
constexpr std::string_view kHelpLeaveKeys = "Esc F10 Alt-H";
constexpr std::string_view kHelpLeaveCaption = ">LEAVE   ";
constexpr std::string_view kHelpPageKeys = "PgUp PgDn Up Down";
constexpr std::string_view kHelpPageCaption = ">PAGE   ";
// "Page 1 of 3", for the page shown (from 1).
std::string HelpPageNumber(std::size_t page, std::size_t pages);

// The words of the topics: each topic's title (shown above its text) and
// its lines with the facts put in, page breaks standing as kHelpPageBreak
// (lines may be longer than kHelpTextWidth only where a fact made them so).
struct HelpBook {
  std::string_view (*title)(HelpTopic topic);
  std::vector<std::string> (*lines)(HelpTopic topic, const HelpFacts& facts);
};

// Where printed pages go, in words, for the help pages.
// `pdfFolder`, when given, is the folder of a PDF printer.
std::string PrinterInWords(std::string_view filePath, bool printQueue, std::string_view queue,
                           std::string_view pdfFolder = {});

}  // namespace kwz
