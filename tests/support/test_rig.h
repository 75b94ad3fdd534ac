#pragma once
// A whole program without a terminal: an in-memory 80x25 screen, a script of
// keys, a bell that counts, a clock that does not wait, a printer that keeps
// its jobs and a temporary folder as the current directory.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/context.h"
#include "platform/bell.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace kwz::test {

// Thrown when a test's key script runs out: the test ends with an error instead of hanging.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class ScriptedKeyboard : public Keyboard {
 public:
  KeyCode PollKey() override;
  KeyCode WaitKey() override;
  void Add(KeyCode key) { keys_.push_back(key); }
  // Adds each character of a UTF-8 text as the key CP437 gives it.
  void Type(std::string_view utf8);
  std::size_t Remaining() const { return keys_.size() - next_; }
  std::size_t Taken() const { return next_; }

 private:
  std::vector<KeyCode> keys_;
  std::size_t next_ = 0;
};

class CountingBell : public Bell {
 public:
  void Ring() override { ++rings; }
  int rings = 0;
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

 protected:
  void Deliver(const std::string& job) override { jobs.push_back(job); }
};

// The whole file as bytes ("" when it cannot be read).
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
  Machine machine;
  Context context;
};

}  // namespace kwz::test
