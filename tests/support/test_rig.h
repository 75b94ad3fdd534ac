#pragma once
// A whole program without a terminal: an in-memory 80x25 screen, a script of
// keys, a bell that counts, a clock that does not wait, a printer that keeps
// its jobs, a display that keeps every screen shown and a temporary folder
// as the current directory. As on the terminal, the screen is shown when
// the program waits for a key, the bell or the clock.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/context.h"
#include "platform/base/bell.h"
#include "platform/base/clock.h"
#include "platform/base/display.h"
#include "platform/files/file_table.h"
#include "platform/base/keyboard.h"
#include "platform/print/printer.h"
#include "platform/base/screen.h"

namespace kwz::test {

// Thrown when a test's key script runs out: the test ends with an error instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

// The screens the program showed, each as rows 1 to 25 (trimmed), a line each.
class RecordingDisplay : public Display {
 public:
  explicit RecordingDisplay(const Screen& screen) : screen_(screen) {}
  void Show() override;
  std::vector<std::string> shown;
  // The last screen shown ("" before the first).
  std::string Last() const { return shown.empty() ? std::string() : shown.back(); }

 private:
  const Screen& screen_;
};

// Row `row` (from 1) of a screen as RecordingDisplay keeps it.
std::string ShownRow(const std::string& shownScreen, int row);

class ScriptedKeyboard : public Keyboard {
 public:
  KeyCode PollKey() override;
  KeyCode WaitKey() override;
  void Add(KeyCode key) { keys_.push_back(key); }
  // Adds each character of a UTF-8 text as the terminal gives it: its CP437
  // code, the look-alike of a typographic one, or the key of one CP437 lacks.
  void Type(std::string_view utf8);
  std::size_t Remaining() const { return keys_.size() - next_; }
  std::size_t Taken() const { return next_; }
  // WaitKey shows the screen here first, as the terminal does.
  void ShowOn(Display& display) { display_ = &display; }

 private:
  Display* display_ = nullptr;
  std::vector<KeyCode> keys_;
  std::size_t next_ = 0;
};

class CountingBell : public Bell {
 public:
  void Ring() override {
    if (display_ != nullptr) display_->Show();
    ++rings;
  }
  void ShowOn(Display& display) { display_ = &display; }
  int rings = 0;

 private:
  Display* display_ = nullptr;
};

class FakeClock : public Clock {
 public:
  long SecondsSinceMidnight() override { return seconds; }
  void WaitSeconds(int s) override {
    waited += s;
    seconds += s;
  }
  long seconds = 12 * 3600;
  int waited = 0;
};

class CapturePrinter : public Printer {
 public:
  std::vector<std::string> jobs;  // CP437 bytes, CR LF line ends
  // For each job, the screen last shown when it was handed over.
  std::vector<std::string> screenAtJob;
  // When not 0, every job fails with this number (a printer off line, ...).
  int failWith = 0;
  void WatchDisplay(const RecordingDisplay& display) { display_ = &display; }

 protected:
  void Deliver(const std::string& job) override;

 private:
  const RecordingDisplay* display_ = nullptr;
};

// The whole file as bytes ("" when it cannot be read).
// A text in single quotes for a shell command line (the tests' own paths).
std::string ShellQuoted(const std::string& s);
// Standard output of a shell command line that a test made itself.
std::string CommandOutput(const std::string& command);

std::string ReadWholeFile(const std::filesystem::path& path);
// The failure number `f` raises, or 0 when it raises none.
int FailureNumberOf(const std::function<void()>& f);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path_; }
  std::string Read(const std::string& name) const;  // whole file, bytes
  void Write(const std::string& name, std::string_view bytes) const;
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

class TestRig {
 public:
  TestRig();

  // Keys for the script: text (UTF-8) and named keys.
  TestRig& Type(std::string_view utf8) {
    keyboard.Type(utf8);
    return *this;
  }
  TestRig& Press(KeyCode key) {
    keyboard.Add(key);
    return *this;
  }
  TestRig& Press(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) keyboard.Add(k);
    return *this;
  }
  // A typed line ended by Enter.
  TestRig& Line(std::string_view utf8) {
    keyboard.Type(utf8);
    keyboard.Add(KEY_ENTER);
    return *this;
  }

  // Row `row` of the screen as UTF-8 without trailing blanks.
  std::string Row(int row) const { return screen.RowText(row); }
  // The whole screen, one trimmed row a line, for failure messages.
  std::string Dump() const;

  TempFolder folder;
  Screen screen;
  ScriptedKeyboard keyboard;
  CountingBell bell;
  FakeClock clock;
  CapturePrinter printer;
  FileTable files;
  RecordingDisplay display;
  Machine machine;
  Context context;
};

}  // namespace kwz::test
