#include "platform/paper/paper_size.h"

#include <cstdlib>
#include <string>

#include "platform/base/cp437.h"

namespace kwz {

PaperSize ChoosePaper(const char* environmentValue, const std::string& settingFile) {
  if (environmentValue != nullptr) {
    const std::string name = UpperAscii(environmentValue);
    if (name == "LETTER") return kLetterPaper;
    if (name == "A4") return kA4Paper;
  }
  return ReadPaperSetting(settingFile);
}

PaperSize PaperOfThisSystem() { return ChoosePaper(std::getenv("PAPERSIZE")); }

}  // namespace kwz
