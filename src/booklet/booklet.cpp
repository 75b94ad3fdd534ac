#include "booklet/booklet.h"

namespace kwz {

long TotalPoints(const Booklet& booklet) {
  long total = 0;
  for (const BookletQuestion& question : booklet.questions) total += question.points;
  return total;
}

}  // namespace kwz
