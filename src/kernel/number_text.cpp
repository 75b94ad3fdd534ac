/*
 * Turns whole numbers into text with a sign column, and numbers or typed text back into values
 * held within fixed limits. NumberText builds on ShortNumberText, and ToWholeNumber on
 * RoundHalfEven.
 */
#include "kernel/number_text.h"

#include <cmath>
#include <cstdlib>

namespace kwz {

std::string NumberText(long value) { return ShortNumberText(value) + " "; }

std::string ShortNumberText(long value) {
  if (value < 0) return "-" + std::to_string(-static_cast<long long>(value));
  return " " + std::to_string(value);
}

long RoundHalfEven(double value) {
  // Infinities go to the limit of their sign; NaN compares as not below zero and gives the upper
  // limit.
  if (!std::isfinite(value)) return value < 0 ? -2147483648L : 2147483647L;
  double rounded = std::nearbyint(value);  // default rounding mode: to nearest, ties to even
  // The limits are tested before the cast, since casting a double that does not fit is undefined.
  if (rounded > 2147483647.0) return 2147483647L;
  if (rounded < -2147483648.0) return -2147483648L;
  return static_cast<long>(rounded);
}

int ToWholeNumber(double value) {
  long n = RoundHalfEven(value);
  if (n > 32767) return 32767;
  if (n < -32768) return -32768;
  return static_cast<int>(n);
}

double NumberAtStart(std::string_view text) {
  std::size_t i = 0;
  std::string number;
  auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  std::size_t digits = 0;
  while (digit(i)) number += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (digit(i)) number += text[i++], ++digits;
  }
  if (digits == 0) return 0.0;
  // The exponent is gathered apart and joined only if a digit follows: "12D2X" is read as 12e2,
  // giving 1200, while "12E" stays 12. D becomes e because strtod does not know it.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t k = i + 1;
    std::string exponent = "e";
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent += text[k++];
    if (digit(k)) {
      while (digit(k)) exponent += text[k++];
      number += exponent;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace kwz
