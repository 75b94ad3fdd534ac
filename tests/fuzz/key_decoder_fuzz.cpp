// Feeds the key decoder what a terminal may deliver: characters, curses key
// codes and escape delays passing, in any order. The input is a byte stream
// of commands, so that a seed can be written as the bytes a terminal sends:
//   0xFF hi lo      a curses key code, KEY_MIN + (hi * 256 + lo), or any
//                   value when hi has its top bit set
//   0xFE            the escape delay passes with nothing more
//   0xFD a b c      the character a * 65536 + b * 256 + c (any value)
//   0x80 to 0xFC    the character that CP437 byte shows
//   0x00 to 0x7F    that character
// After every command the keys decoded are taken, as the terminal does.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_rule.h"
#include "platform/base/cp437.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_curses.h"

namespace {

using kwz::KeyCode;

constexpr std::uint8_t kKeyCode = 0xFF;
constexpr std::uint8_t kDelay = 0xFE;
constexpr std::uint8_t kWideCharacter = 0xFD;

// A plain key is a CP437 code (255 is "no key", 0 has no plain code); an
// extended key is 255 plus a scan code.
bool IsKeyCode(KeyCode key) {
  if (key >= 1 && key <= 254) return true;
  if (kwz::IsUnstorableKey(key)) return true;  // a character CP437 lacks
  return key > kwz::EXTENDED_BASE && key <= kwz::KEY_UNKNOWN;
}

// Takes every decoded key; the number taken.
int TakeAll(kwz::KeyDecoder& decoder, KeyCode& last) {
  int taken = 0;
  while (decoder.HasKey()) {
    last = decoder.TakeKey();
    Check(IsKeyCode(last));
    ++taken;
  }
  Check(decoder.TakeKey() == kwz::KEY_NONE);
  return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kwz::KeyDecoder decoder;
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    const bool waiting = decoder.NeedsMore();
    const std::uint8_t command = next();
    KeyCode last = 0;
    if (command == kKeyCode) {
      const std::uint8_t hi = next();
      const std::uint8_t lo = next();
      const std::uint32_t any = (std::uint32_t{hi} << 24) | (std::uint32_t{lo} << 8) | hi;
      const int code = (hi & 0x80) != 0 ? static_cast<int>(any) : KEY_MIN + hi * 256 + lo;
      decoder.FeedKeyCode(code);
      const int taken = TakeAll(decoder, last);
      // A key code always ends what came before it and is one key, or two
      // when it broke off an escape sequence.
      Check(!decoder.NeedsMore());
      Check(taken >= 1 && taken <= 2);
    } else if (command == kDelay) {
      decoder.Timeout();
      const int taken = TakeAll(decoder, last);
      Check(!decoder.NeedsMore());
      Check(taken == (waiting ? 1 : 0));
    } else {
      char32_t ch = command;
      if (command == kWideCharacter) {
        ch = static_cast<char32_t>(next()) << 16;
        ch |= static_cast<char32_t>(next()) << 8;
        ch |= next();
      } else if (command >= 0x80) {
        ch = kwz::Cp437ToUnicode(command);
      }
      decoder.FeedCharacter(ch);
      const int taken = TakeAll(decoder, last);
      // The ellipsis is typed as three dots; a character that breaks off a
      // sequence comes after the one unknown key the sequence was.
      const std::size_t lookAlike = kwz::UnicodeToCp437(ch) < 0 ? kwz::Cp437LookAlike(ch).size() : 0;
      Check(taken <= 1 + static_cast<int>(std::max<std::size_t>(lookAlike, 1)));
      if (!waiting && ch != 27) {
        // Outside a sequence every character but Esc is exactly one key (the
        // no-break space, CP437's "no key", none at all; a typographic one
        // the keys of its look-alike), and a printable ASCII character is its
        // own code.
        const int expected = ch == 0xA0 ? 0 : lookAlike > 0 ? static_cast<int>(lookAlike) : 1;
        Check(taken == expected && !decoder.NeedsMore());
        if (ch >= 0x20 && ch < 0x7F) Check(last == static_cast<KeyCode>(ch));
        // A character that is no control character is typed text: it never
        // becomes a control key, whatever glyph CP437 shows for that code.
        if (taken > 0 && ch >= 0x20 && ch != 0x7F) Check(last >= 0x20 || last == kwz::KEY_UNKNOWN);
      }
    }
  }
  decoder.Timeout();
  KeyCode last = 0;
  TakeAll(decoder, last);
  Check(!decoder.NeedsMore());
  return 0;
}
