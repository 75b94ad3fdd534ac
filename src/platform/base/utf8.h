#pragma once
// UTF-8, the text of the system around the program (file names, settings,
// the reasons the operating system gives, the files of other programs). One
// strict decoder reads it for every conversion: a byte that does not start a
// well-formed sequence is a byte on its own, so nothing after it is lost.
#include <cstddef>
#include <string_view>

namespace kwz {

// One character of UTF-8 text starting at `at`: its code and its length in
// bytes. A byte that does not start a well-formed sequence (a continuation
// byte, a sequence cut short, an over-long form, a surrogate, a code past
// U+10FFFF) gives length 0 and the byte itself as `code`.
struct Utf8Char {
  char32_t code = 0;
  std::size_t length = 0;
};
Utf8Char DecodeUtf8At(std::string_view utf8, std::size_t at);

}  // namespace kwz
