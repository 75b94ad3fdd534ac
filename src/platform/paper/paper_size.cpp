/*
 * Passes PAPERSIZE on to ChoosePaper, as null when it is unset.
 */
#include "platform/paper/paper_size.h"

#include <cstdlib>

namespace kwz {

PaperSize PaperOfThisSystem() { return ChoosePaper(std::getenv("PAPERSIZE")); }

}  // namespace kwz
