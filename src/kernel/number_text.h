#pragma once
// How whole numbers are shown, printed and written to files.
#include <string>
#include <string_view>

namespace kwz {

// A sign character (blank or "-"), the digits and one trailing blank: 25 -> " 25 ".
std::string NumberText(long value);
// The same without the trailing blank: 25 -> " 25".
std::string ShortNumberText(long value);
// Nearest whole number, a half to the even neighbour: 2.5 -> 2, 3.5 -> 4.
long RoundHalfEven(double value);
// Rounded as above and held to the 16-bit range instead of wrapping around.
int ToWholeNumber(double value);
// The number at the start of an entry (sign, digits, point, exponent); 0 when none.
double NumberAtStart(std::string_view text);

}  // namespace kwz
