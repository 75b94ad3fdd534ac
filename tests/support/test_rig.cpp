/*
 * Fakes that let a test drive the program from a list of keys and look back at what it showed and
 * printed. Keys queued up front are handed out in order through one shared position; each blocking
 * wait first appends the current screen to the display's history, and the printer copies the
 * newest entry of that history when a job arrives. The rest reads files, runs shell commands and
 * keeps a temporary folder that goes away with its owner.
 */
#include "support/test_rig.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "help/help_words.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/utf8.h"

namespace kwz::test {

KeyCode ScriptedKeyboard::PollKey() {
  if (next_ >= keys_.size()) return KEY_NONE;
  return keys_[next_++];
}

void RecordingDisplay::Show() {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += screen_.RowText(row) + "\n";
  shown.push_back(std::move(text));
}

std::string ShownRow(const std::string& shownScreen, int row) {
  // Steps over row - 1 newlines: in "ab\n\ncd\n" row 3 moves start from 0 to 3 to 4 and gives
  // "cd". Row 4 lands on the end of the text and gives "".
  std::size_t start = 0;
  for (int r = 1; r < row && start != std::string::npos; ++r) {
    start = shownScreen.find('\n', start);
    if (start != std::string::npos) ++start;
  }
  if (start == std::string::npos || start >= shownScreen.size()) return {};
  return shownScreen.substr(start, shownScreen.find('\n', start) - start);
}

void CapturePrinter::Deliver(const std::string& job) {
  // Recorded ahead of the failure check, so a job that is made to fail leaves its screen as well.
  screenAtJob.push_back(display_ != nullptr ? display_->Last() : std::string());
  if (failWith != 0) Fail(failWith);
  jobs.push_back(job);
}

KeyCode ScriptedKeyboard::WaitKey() {
  // Shown before the script is checked, so the screen at the wait that runs out of keys is
  // recorded too. PollKey neither shows nor throws.
  if (display_ != nullptr) display_->Show();
  if (next_ >= keys_.size()) throw ScriptExhausted();
  return keys_[next_++];
}

void ScriptedKeyboard::Type(std::string_view utf8) {
  // As the terminal's key decoder gives the characters (controls as their codes).
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Char ch = DecodeUtf8At(utf8, at);
    // A zero length still moves on one byte, or the loop would never end.
    at += ch.length == 0 ? 1 : ch.length;
    const int code = ch.code < 0x20 ? static_cast<int>(ch.code) : UnicodeToCp437(ch.code);
    // A look-alike (beta for the sharp s) comes as the character itself.
    if (code >= 0x20 && Cp437ToUnicode(static_cast<std::uint8_t>(code)) != ch.code) {
      keys_.push_back(UnstorableKey(ch.code));
      continue;
    }
    if (code >= 0) {
      keys_.push_back(code);
      continue;
    }
    const std::string_view lookAlike = Cp437LookAlike(ch.code);
    // One character may add several keys here, so Remaining() counts keys, not characters typed.
    for (char c : lookAlike) keys_.push_back(static_cast<unsigned char>(c));
    if (lookAlike.empty()) keys_.push_back(UnstorableKey(ch.code));
  }
}

std::string ShellQuoted(const std::string& s) { return "'" + s + "'"; }

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

int FailureNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& failure) {
    // Any other exception, ScriptExhausted among them, passes through to the caller.
    return failure.failureNumber;
  }
  return 0;
}

TempFolder::TempFolder() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("kwiz-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code the removal reports no failure by throwing, which in a destructor would end
  // the test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  // Unlike ReadWholeFile, a missing file is told apart from an empty one.
  if (!in) throw std::runtime_error("no file " + name);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void TempFolder::Write(const std::string& name, std::string_view bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool TempFolder::Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

// Members are built in the order the class declares them, so the parts must stay declared before
// machine, and machine before context. The folder, declared first, is removed last.
TestRig::TestRig()
    : files(folder.Path()),
      display(screen),
      machine{screen, keyboard, bell, clock, printer, files, display},
      context(machine) {
  keyboard.ShowOn(display);
  bell.ShowOn(display);
  printer.WatchDisplay(display);
  // The words the program shows, as main gives them.
  context.help.UseBook(ProgramHelpBook());
}

std::string TestRig::Dump() const {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) out += std::to_string(row) + "|" + screen.RowText(row) + "\n";
  return out;
}

}  // namespace kwz::test
