#pragma once
// The fixed numbers under which the activities open the program's files; a
// number still open cannot be opened again.
namespace kwz {

constexpr int FILE_TEST_TEXT = 1;
constexpr int FILE_BANK = 2;
constexpr int FILE_ANSWER_KEY = 3;
constexpr int FILE_COUNT = 4;
constexpr int FILE_PATH_WP = 5;

}  // namespace kwz
