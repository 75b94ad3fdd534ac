#pragma once
// Runs the real kwizomatic in a tmux session of its own, so that a test can
// type at it and read its screen as the teacher would see it.
//
//   if (!kwz::test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
//   kwz::test::TmuxSession kwiz;                  // 80 x 25, fresh folder
//   ASSERT_TRUE(kwiz.WaitForText("KWIZOMATIC Version 1.0")) << kwiz.Dump();
//   kwiz.SendText("e");                           // literal keys
//   kwiz.SendKey("F5");                           // named keys, as tmux names them
//   EXPECT_EQ(kwiz.Row(5), "...");                // rows 1-25, trailing blanks trimmed
//   EXPECT_TRUE(kwiz.WaitForBells(1));            // BEL bytes the program sent
//   kwiz.SendText("q");
//   EXPECT_TRUE(kwiz.WaitForExit());
//   EXPECT_EQ(kwiz.ExitStatus(), 0);
//
// Every session has its own tmux server on a private socket, and a clean
// environment (PATH, HOME, a UTF-8 locale, TERM, KWIZOMATIC_PRINTER = the
// file PrinterFile(), plus what the options add). The program is started only
// once the pane's output is being recorded, and it counts as ended only once
// everything it wrote has been recorded. Waits poll every 20 ms up to a
// generous timeout and look for the bytes or the screen they need: tests
// never sleep blindly, nor take a quiet spell for the end of the output.
//
// A check that something did not happen needs a barrier after it that
// shows the program got that far: the bell of one more refused key, bytes
// of the output it writes afterwards (WaitForOutput), or the program's end
// (WaitForExit) before the bells are counted.
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/captured_cells.h"

namespace kwz::test {

class TmuxSession {
 public:
  struct Options {
    // The program's working folder; empty: a fresh folder, removed at the end.
    std::filesystem::path folder;
    int columns = 80;
    int rows = 25;
    std::string term = "xterm-256color";
    // Added to (or replacing) the clean environment, e.g. {"NO_COLOR", "1"}.
    std::vector<std::pair<std::string, std::string>> environment;
    // Arguments for the program (it takes none; for testing its refusal).
    std::vector<std::string> arguments;
    // The program to run; empty: the kwizomatic of this build.
    std::string program;
  };

  using Timeout = std::chrono::milliseconds;
  // How long a wait gives up after: 5 s, enough for a program that answers
  // in milliseconds, and short when a fault makes every wait run out. A busy
  // machine (CI, a sanitizer build) raises it with the whole seconds of
  // KWIZ_E2E_WAIT_SECONDS; scripts/test does.
  static Timeout DefaultTimeout();

  // True when tmux can be run here.
  static bool Available();

  TmuxSession();
  explicit TmuxSession(Options options);
  ~TmuxSession();  // kills the server (and the program, if it still runs)
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // The file KWIZOMATIC_PRINTER names (outside the working folder, unless
  // the options name another printer).
  const std::filesystem::path& PrinterFile() const { return printerFile_; }

  // Keys. SendText types UTF-8 text literally; SendKey takes tmux key names:
  // Enter, Escape, Tab, BTab, BSpace, Up, Down, Left, Right, Home, End, IC,
  // DC, PPage, NPage, F1 ... F12, C-y, M-h, ...
  void SendText(std::string_view utf8);
  void SendKey(std::string_view tmuxKeyName);

  // The screen now: one string per row (UTF-8, trailing blanks trimmed).
  std::vector<std::string> Capture() const;
  // Row 1 to rows of the screen now.
  std::string Row(int row) const;
  // The screen with colour escapes (capture-pane -e), one row a line;
  // trailing blanks are dropped unless they are asked for.
  std::string CaptureWithColours(bool trailingBlanks = false) const;
  // The screen's cells with their colours, as the terminal shows them.
  CapturedScreen CaptureCells() const;
  // Where the terminal's cursor is (rows and columns from 1) and whether it shows.
  struct CursorPlace {
    int row = 0;
    int column = 0;
    bool visible = false;
    bool operator==(const CursorPlace&) const = default;
  };
  CursorPlace Cursor() const;
  // The screen numbered row by row, for failure messages.
  std::string Dump() const;

  // Waits until `text` appears somewhere on the screen / on row `row`
  // exactly (trimmed). False at the timeout.
  bool WaitForText(std::string_view text, Timeout timeout = DefaultTimeout()) const;
  bool WaitForRow(int row, std::string_view text, Timeout timeout = DefaultTimeout()) const;

  // BEL bytes the program has written so far, and a wait for at least `count`.
  int Bells() const;
  bool WaitForBells(int count, Timeout timeout = DefaultTimeout()) const;
  // Every byte the program has written since the start (as the terminal got
  // it), as far as it has been recorded. Once the program has ended, all of
  // it is here; look here for what it printed last: tmux may scroll the dead
  // pane's screen.
  std::string Output() const;
  // Waits until the output holds `bytes` at or after offset `from`; the
  // offset just past them, or npos at the timeout.
  std::size_t WaitForOutput(std::string_view bytes, std::size_t from = 0, Timeout timeout = DefaultTimeout()) const;
  // Bytes of input the program has read so far (from its own count of reads;
  // the program reads nothing else while it waits for keys). -1 when it is
  // not running.
  long InputTaken() const;
  // Waits until the program has read at least `count` bytes of input.
  bool WaitForInputTaken(long count, Timeout timeout = DefaultTimeout()) const;

  // From the main menu into the editor: E, the bank's name and Enter. True
  // once the editor's key line shows; false when either wait times out.
  bool OpenInTheEditor(std::string_view bank, Timeout timeout = DefaultTimeout());

  void Resize(int columns, int rows);

  bool Exited() const;
  // Waits until the output has not grown for `quiet`. Only ever after a wait
  // for the bytes a step needs: it lets a terminal finish drawing them, and
  // is never the only thing a check waits for.
  void WaitForQuiet(Timeout quiet = Timeout(300), Timeout timeout = DefaultTimeout()) const;
  bool WaitForExit(Timeout timeout = DefaultTimeout()) const;
  // The exit status once it has exited (128 + n after signal n), else -1.
  int ExitStatus() const;
  // The program's process id (to send it a signal); -1 when it is not running.
  int ProcessId() const;

 private:
  std::string Tmux(const std::vector<std::string>& arguments, int* status = nullptr) const;
  std::string Format(const std::string& format) const;
  std::string RecordedBytes() const;

  std::string socket_;
  std::string target_;
  std::filesystem::path folder_;
  bool ownFolder_ = false;
  std::filesystem::path outputFile_;
  std::filesystem::path printerFile_;
  std::filesystem::path statusFile_;
  std::filesystem::path startFifo_;
  std::vector<std::string> environment_;  // for the tmux client and server
};

inline void PrintTo(const TmuxSession::CursorPlace& place, std::ostream* out) {
  *out << "row " << place.row << ", column " << place.column << (place.visible ? ", shown" : ", hidden");
}

}  // namespace kwz::test
