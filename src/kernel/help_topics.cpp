/*
 * Puts small facts into the form the help pages need: a page counter, the topic for a numbered
 * editor field, and a phrase for where printed pages go. Nothing here keeps state.
 */
#include "kernel/help_topics.h"

namespace kwz {

std::string HelpPageNumber(std::size_t page, std::size_t pages) {
  return "Page " + std::to_string(page) + " of " + std::to_string(pages);
}

HelpTopic EditorFieldTopic(int k) {
  constexpr HelpTopic kFieldTopics[] = {
      HelpTopic::EditorQuestionLine1, HelpTopic::EditorQuestionLine2, HelpTopic::EditorQuestionLine3,
      HelpTopic::EditorQuestionLine4, HelpTopic::EditorChoiceA,       HelpTopic::EditorChoiceB,
      HelpTopic::EditorChoiceC,       HelpTopic::EditorChoiceD,       HelpTopic::EditorChoiceE,
      HelpTopic::EditorAnswer,
  };
  // Fields count from 1 and the table from 0, so k = 10 picks EditorAnswer; a number outside 1 to
  // 10 falls back to EditorField.
  return k >= 1 && k <= 10 ? kFieldTopics[k - 1] : HelpTopic::EditorField;
}

std::string PrinterInWords(std::string_view filePath, bool printQueue, std::string_view queue,
                           std::string_view pdfFolder) {
  // The first match wins: a PDF folder, then a queue, then a file.
  if (!pdfFolder.empty()) return "PDF files in " + std::string(pdfFolder);
  if (printQueue) return queue.empty() ? "the default print queue (lp)" : "the print queue " + std::string(queue);
  if (!filePath.empty()) return "the file " + std::string(filePath);
  return "the printer";
}

}  // namespace kwz
