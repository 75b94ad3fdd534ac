/*
 * Ends an import by exception once the questions already counted fill a bank, so readers have no
 * result to check.
 */
#include "interchange/import_bounds.h"

#include <string>

namespace kwz {

void MeetQuestion(const ImportedQuestions& read, const TextLines& lines, std::size_t offset) {
  // Questions left out count too; the one now beginning is in neither total yet, hence met + 1 in
  // the message.
  const long met = read.fitting + read.leftOut;
  if (met < kMaxQuestionsInAFile) return;
  throw ImportRefused({Refusal{lines.PlaceOf(offset), "question " + std::to_string(met + 1) +
                                                          ": a bank holds at most " +
                                                          std::to_string(kMaxQuestionsInAFile) +
                                                          " questions, so the file is read no further"}});
}

}  // namespace kwz
