/*
 * Adds up a booklet's points and groups its questions into parts by comparing neighbouring types
 * in one pass.
 */
#include "booklet/booklet.h"

namespace kwz {

long TotalPoints(const Booklet& booklet) {
  long total = 0;
  for (const BookletQuestion& question : booklet.questions) total += question.points;
  return total;
}

std::vector<BookletPart> PartsOf(const Booklet& booklet) {
  std::vector<BookletPart> parts;
  for (std::size_t i = 0; i < booklet.questions.size(); ++i) {
    const BookletQuestion& question = booklet.questions[i];
    // Only the last part is compared, so types A, A, B, A would give three parts, not two.
    if (parts.empty() || parts.back().type != question.type) {
      BookletPart part;
      part.number = static_cast<int>(parts.size()) + 1;
      part.type = question.type;
      part.first = i;
      parts.push_back(part);
    }
    parts.back().points += question.points;
    parts.back().end = i + 1;
  }
  return parts;
}

}  // namespace kwz
