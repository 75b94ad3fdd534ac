#pragma once

namespace kwz {

// The alert sound: one ring is the two short tones of a refused key.
class Bell {
 public:
  virtual ~Bell() = default;
  virtual void Ring() = 0;
};

}  // namespace kwz
