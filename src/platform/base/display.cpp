/*
 * Supplies one shared display that does nothing, built on first use.
 */
#include "platform/base/display.h"

namespace kwz {
namespace {

class NullDisplay : public Display {
 public:
  void Show() override {}
};

}  // namespace

Display& NoDisplay() {
  static NullDisplay none;
  return none;
}

}  // namespace kwz
