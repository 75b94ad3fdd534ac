// The one way a fuzz target says a rule broke: it names the line of the
// target that checked it and aborts, which libFuzzer reports with the input.
#pragma once

#include <cstdio>
#include <cstdlib>

#define Check(holds) kwz_fuzz::CheckAt(holds, __LINE__)

namespace kwz_fuzz {

inline void CheckAt(bool holds, int line) {
  if (holds) return;
  std::fprintf(stderr, "rule broken at line %d\n", line);
  std::abort();
}

}  // namespace kwz_fuzz
