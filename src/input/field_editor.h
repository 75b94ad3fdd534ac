#pragma once
// The one routine through which the user types a value: a single line of
// text edited in a window of cells on one row, ended by one of the caller's
// exit keys.
#include <initializer_list>
#include <string>
#include <string_view>

#include "kernel/context.h"
#include "platform/key_codes.h"

namespace kwz {

constexpr int FIELD_DISPLAY_ONLY = -1;
constexpr int FIELD_KEEP_TEXT = 1;
constexpr int FIELD_CURSOR_PAST_END = 2;

constexpr int ATTR_PROMPT = 3;    // cyan on black
constexpr int ATTR_FIELD = 112;   // black on light grey

// The exit-key list of the given keys: a plain key as its byte, an extended
// key as a zero byte and its scan code.
std::string ExitKeyList(std::initializer_list<KeyCode> keys);

void EditField(Context& c, int maxLength, int width, std::string_view allowed, int row, int column,
               int attribute, std::string_view exitKeys, int flags, std::string& text, bool& changed,
               KeyCode& exitKey);

}  // namespace kwz
