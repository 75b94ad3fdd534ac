#pragma once
// The upper halves (bytes 128 to 255) of the code pages a bank may hold
// besides 437, made from glibc's iconv by scripts/code-page-tables. Only
// platform/base/code_page.cpp reads them.
#include <array>

namespace kwz {

extern const std::array<char32_t, 128> kCodePage737High;
extern const std::array<char32_t, 128> kCodePage850High;
extern const std::array<char32_t, 128> kCodePage852High;
extern const std::array<char32_t, 128> kCodePage866High;
extern const std::array<char32_t, 128> kCodePage1252High;

}  // namespace kwz
