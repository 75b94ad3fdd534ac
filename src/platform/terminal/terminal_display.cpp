/*
 * Composes each show's bytes in memory, then writes them out; entering, leaving or invalidating
 * makes the writer forget what the terminal holds, so the next show repaints it.
 */
#include "platform/terminal/terminal_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace kwz {

TerminalDisplay::TerminalDisplay(const Screen& screen, TerminalCapabilities capabilities, bool monochrome,
                                 int output)
    : screen_(screen), writer_(std::move(capabilities), monochrome), output_(output) {
  UpdateSize();
}

void TerminalDisplay::Send(const std::string& bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may accept only part of the bytes, so each pass resumes at `done`.
    ssize_t n = write(output_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the terminal has gone: the key loop finds out
    done += static_cast<std::size_t>(n);
  }
}

void TerminalDisplay::Show() {
  // The writer appends, so leftover bytes would be sent again.
  buffer_.clear();
  writer_.Show(screen_, buffer_);
  Send(buffer_);
}

void TerminalDisplay::Invalidate() { writer_.Forget(); }

void TerminalDisplay::UpdateSize() {
  winsize size{};
  // On failure or a zero dimension the writer keeps its previous size.
  if (ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    writer_.SetSize(size.ws_col, size.ws_row);
}

void TerminalDisplay::Enter() {
  Send(writer_.EnterBytes());
  writer_.Forget();
}

void TerminalDisplay::Leave() {
  Send(writer_.LeaveBytes());
  writer_.Forget();
}

}  // namespace kwz
