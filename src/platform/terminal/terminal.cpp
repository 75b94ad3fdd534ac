#include "platform/terminal/terminal.h"

#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_curses.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_job_signals.h"
#include "platform/base/terminal_signals.h"

namespace kwz {
namespace {

// How long an Esc may wait for the rest of an Alt-letter or a sequence.
constexpr int kEscapeDelayMs = 25;
// The alert's two tones of half a clock tick each (18.2 ticks a second).
constexpr long kBellNanoseconds = 55'000'000;

// The key that suspends the program: Ctrl-Z, the usual suspend character of
// a terminal (the raw modes leave it to the program).
constexpr char32_t kSuspendKey = 0x1A;

bool WantsMonochrome() {
  const char* noColor = std::getenv("NO_COLOR");
  return noColor != nullptr && noColor[0] != '\0';
}

// Stop signals, resizes and job control are held back while a wait is being
// prepared and let through only inside pselect, so none can slip in between the check
// and the sleep.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t set = StopSignalSet();
    AddJobSignals(set);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  const sigset_t& Previous() const { return previous_; }

 private:
  sigset_t previous_;
};

// The modes of the program's own: every key as it comes, nothing echoed,
// no signal keys, and output as sent (a line feed only moves down).
termios RawModes(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

}  // namespace

struct Terminal::Input {
  enum class Kind { Character, KeyCode } kind = Kind::Character;
  int value = 0;
};

Terminal::Terminal(Screen& screen) : screen_(screen) {
  InstallStopSignals();
  InstallJobSignals();
  haveSavedModes_ = tcgetattr(STDIN_FILENO, &savedModes_) == 0;
  rawModes_ = RawModes(savedModes_);
  // Curses reads the keys; what it would write goes nowhere.
  cursesOutput_ = std::fopen("/dev/null", "w");
  SCREEN* s = cursesOutput_ ? newterm(nullptr, cursesOutput_, stdin) : nullptr;
  if (s == nullptr) {
    if (cursesOutput_) std::fclose(cursesOutput_);
    throw std::runtime_error("the terminal type (TERM) is not known");
  }
  cursesScreen_ = s;
  TerminalCapabilities capabilities = ReadTerminalCapabilities();
  if (capabilities.cursorAddress.empty() || capabilities.clearScreen.empty()) {
    endwin();
    delscreen(s);
    std::fclose(cursesOutput_);
    throw std::runtime_error("the terminal type (TERM) cannot place the cursor");
  }
  noecho();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  display_ = std::make_unique<TerminalDisplay>(screen_, std::move(capabilities), WantsMonochrome(), STDOUT_FILENO);
  screen_.SetVideoMode(display_->Colours() == TerminalDisplay::Palette::Monochrome ? 7 : 3);
  active_ = true;
  TakeOver();
}

Terminal::~Terminal() { End(); }

// The program's modes and screen; what the terminal shows is unknown until
// the next show has drawn it afresh.
void Terminal::TakeOver() {
  if (haveSavedModes_) tcsetattr(STDIN_FILENO, TCSANOW, &rawModes_);
  display_->Enter();
  display_->UpdateSize();
  display_->Invalidate();
  // What a crash writes before the program dies: plain attributes, a normal
  // cursor of the terminal's own shape, the normal screen.
  InstallCrashReset(STDOUT_FILENO, display_->LeaveBytes(), STDIN_FILENO, haveSavedModes_ ? &savedModes_ : nullptr);
}

void Terminal::End() {
  if (!active_) return;
  active_ = false;
  display_->Leave();
  endwin();
  delscreen(static_cast<SCREEN*>(cursesScreen_));
  cursesScreen_ = nullptr;
  std::fclose(cursesOutput_);
  cursesOutput_ = nullptr;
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
  display_->UpdateSize();
  display_->Invalidate();
  Show();
}

// Stopped with the terminal given back as it was found; continued, it is
// taken over again and the screen drawn afresh.
void Terminal::Suspend() {
  display_->Leave();
  if (haveSavedModes_) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes_);
  StopUntilContinued();
  TakeOver();
  Show();
}

void Terminal::HandleJobSignals() {
  if (TakeSuspendRequest()) Suspend();
  // Continued after a stop the program did not ask for: the shell may have
  // changed the terminal's modes and screen.
  if (TakeContinued()) {
    TakeOver();
    Show();
  }
  if (TakeResize()) Resized();
}

bool Terminal::ReadInput(int timeoutMs, Input& input) {
  wtimeout(stdscr, timeoutMs);
  wint_t ch = 0;
  int result = wget_wch(stdscr, &ch);
  if (result == ERR) return false;
  if (result == KEY_CODE_YES) {
    input.kind = Input::Kind::KeyCode;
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
  HandleJobSignals();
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
      case Input::Kind::KeyCode:
        decoder_.FeedKeyCode(input.value);
        break;
      case Input::Kind::Character:
        if (input.value == static_cast<int>(kSuspendKey)) {
          Suspend();
          break;
        }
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
