#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/terminal_curses.h"
#include "platform/terminal_display.h"
#include "platform/terminal_signals.h"

namespace kwz {
namespace {

// How long an Esc may wait for the rest of an Alt-letter or a sequence.
constexpr int kEscapeDelayMs = 25;
// The alert's two tones of half a clock tick each (18.2 ticks a second).
constexpr long kBellNanoseconds = 55'000'000;

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

bool WantsMonochrome() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor != nullptr && noColor[0] != '\0';
}

// Stop signals and resizes are held back while a wait is being prepared and
// let through only inside pselect, so none can slip in between the check
// and the sleep.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t set = StopSignalSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  const sigset_t& Previous() const { return previous_; }

 private:
  sigset_t previous_;
};

}  // namespace

struct Terminal::Input {
  enum class Kind { Character, KeyCode, Resize } kind = Kind::Character;
  int value = 0;
};

Terminal::Terminal(Screen& screen) : screen_(screen) {
  InstallStopSignals();
  haveSavedModes_ = tcgetattr(STDIN_FILENO, &savedModes_) == 0;
  SCREEN* s = newterm(nullptr, stdout, stdin);
  if (s == nullptr) throw std::runtime_error("the terminal type (TERM) is not known");
  cursesScreen_ = s;
  active_ = true;
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  display_ = std::make_unique<TerminalDisplay>(screen_, WantsMonochrome(), stdout);
  screen_.SetVideoMode(display_->Colours() == TerminalDisplay::Palette::Monochrome ? 7 : 3);

  // What a crash writes before the program dies: leave the alternate
  // screen, show a normal cursor, plain attributes, the terminal's own shape.
  std::string reset = Capability("sgr0") + Capability("cnorm") + display_->CursorShapeReset() +
                      Capability("rmkx") + Capability("rmcup");
  InstallCrashReset(STDOUT_FILENO, reset, STDIN_FILENO, haveSavedModes_ ? &savedModes_ : nullptr);
}

Terminal::~Terminal() { End(); }

void Terminal::End() {
  if (!active_) return;
  active_ = false;
  display_->RestoreCursorShape();
  curs_set(1);
  endwin();
  std::fflush(stdout);
  delscreen(static_cast<SCREEN*>(cursesScreen_));
  cursesScreen_ = nullptr;
  RemoveCrashReset();
  if (haveSavedModes_) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes_);
}

void Terminal::Show() {
  if (active_) display_->Show();
}

void Terminal::CheckStop() const {
  if (int signal = StopSignalReceived()) throw TerminalStop(signal);
}

void Terminal::Resized() {
  display_->Invalidate();
  display_->Show();
}

bool Terminal::ReadInput(int timeoutMs, Input& input) {
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  int result = wget_wch(stdscr, &ch);
  if (result == ERR) return false;
  if (result == KEY_CODE_YES) {
    input.kind = ch == KEY_RESIZE ? Input::Kind::Resize : Input::Kind::KeyCode;
    input.value = static_cast<int>(ch);
  } else {
    input.kind = Input::Kind::Character;
    input.value = static_cast<int>(ch);
  }
  return true;
}

// One decoded key from what curses has or the terminal sends at once; an
// Esc waits the escape delay for the rest. False when no key is complete.
// Keys typed while the terminal is too small are dropped: the teacher cannot
// see the screen they would act on.
bool Terminal::TakeDecodedKey(KeyCode& key) {
  Input input;
  while (!decoder_.HasKey() || display_->TooSmall()) {
    if (decoder_.HasKey()) {
      decoder_.TakeKey();
      continue;
    }
    const int timeout = decoder_.NeedsMore() ? kEscapeDelayMs : 0;
    if (!ReadInput(timeout, input)) {
      if (!decoder_.NeedsMore()) return false;
      decoder_.Timeout();
      continue;
    }
    switch (input.kind) {
      case Input::Kind::Resize:
        Resized();
        if (!decoder_.NeedsMore()) return false;
        break;
      case Input::Kind::KeyCode:
        decoder_.FeedKeyCode(input.value);
        break;
      case Input::Kind::Character:
        decoder_.FeedCharacter(static_cast<char32_t>(input.value));
        break;
    }
  }
  key = decoder_.TakeKey();
  return true;
}

KeyCode Terminal::PollKey() {
  CheckStop();
  KeyCode key = KEY_NONE;
  if (!TakeDecodedKey(key)) return KEY_NONE;
  return key;
}

KeyCode Terminal::WaitKey() {
  for (;;) {
    {
      HeldSignals held;
      KeyCode key = KEY_NONE;
      if (StopSignalReceived() == 0 && TakeDecodedKey(key)) return key;
      if (StopSignalReceived() == 0) {
        Show();
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(STDIN_FILENO, &readable);
        // Sleeps with no timeout: an idle program costs nothing. A signal
        // (stop or resize) ends the sleep; the loop then looks at it.
        int ready = pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, nullptr, &held.Previous());
        if (ready > 0) {
          int waiting = 0;
          // Readable with nothing to read: the terminal has hung up.
          if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0) throw TerminalStop(SIGHUP);
        } else if (ready < 0 && errno != EINTR) {
          throw TerminalStop(SIGHUP);
        }
      }
    }
    CheckStop();
  }
}

void Terminal::Ring() {
  Show();
  if (active_) {
    const char bel = '\a';
    ssize_t written = write(STDOUT_FILENO, &bel, 1);
    (void)written;
  }
  timespec pause{0, kBellNanoseconds};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

}  // namespace kwz
