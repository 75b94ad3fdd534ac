// KWIZOMATIC: takes the arguments, the terminal and the machine's services,
// and runs the program.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <langinfo.h>
#include <memory>
#include <string>

#include "app/context.h"
#include "app/main_menu.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/printer.h"
#include "platform/real_clock.h"
#include "platform/screen.h"
#include "platform/terminal.h"

#ifndef KWIZ_VERSION
#define KWIZ_VERSION "1.0"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: kwizomatic [--help | --version]\n"
    "\n"
    "KWIZOMATIC keeps a bank of test questions and turns it into paper tests:\n"
    "it writes the test as a text file, prints the teacher's answer key and the\n"
    "student answer sheet, and marks filled-in answer sheets on the printer.\n"
    "It runs full-screen in a terminal of at least 80 columns and 25 rows.\n"
    "\n"
    "Its files (question banks, answer keys, PATH.WP) are kept in the current\n"
    "directory.\n"
    "\n"
    "Printed pages go to the printer named by the environment setting\n"
    "KWIZOMATIC_PRINTER:\n"
    "  unset or empty  the default CUPS queue (through lp) when one is set,\n"
    "                  else the file LPT1.PRN in the current directory\n"
    "  lp              the default CUPS queue\n"
    "  lp:QUEUE        the CUPS queue QUEUE\n"
    "  anything else   a file or device path; pages are appended to it\n";

// The glyphs of the screen need a UTF-8 terminal; a plain C locale is taken
// as UTF-8 rather than showing frames as question marks.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::puts("KWIZOMATIC " KWIZ_VERSION);
      return 0;
    }
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("kwizomatic: standard input and output must be a terminal.\n", stderr);
    return 1;
  }
  ChooseLocale();

  int stopSignal = 0;
  {
    const std::string folder = std::filesystem::current_path().string();
    kwz::Screen screen;
    std::unique_ptr<kwz::Terminal> terminal;
    try {
      terminal = std::make_unique<kwz::Terminal>(screen);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kwizomatic: %s.\n", e.what());
      return 1;
    }
    kwz::RealClock clock([&terminal] { terminal->Show(); });
    const char* printerSetting = std::getenv("KWIZOMATIC_PRINTER");
    std::unique_ptr<kwz::Printer> printer = kwz::MakePrinter(printerSetting ? printerSetting : "", folder);
    kwz::FileTable files(folder);
    kwz::Machine machine{screen, *terminal, *terminal, clock, *printer, files, *terminal};
    kwz::Context context(machine);
    try {
      kwz::RunProgram(context);
    } catch (const kwz::TerminalStop& stop) {
      stopSignal = stop.signalNumber;
    } catch (const std::exception& e) {
      terminal->End();
      std::fprintf(stderr, "kwizomatic: %s\n", e.what());
      return 1;
    }
    if (stopSignal == 0) terminal->Show();  // the last screen, with "Program terminated..."
    terminal->End();
  }  // the files still open are closed here

  if (stopSignal != 0) {
    // Ended by a signal: the shell that started the program is told so. A
    // quit asked for with SIGQUIT ended normally: it leaves no core dump.
    if (stopSignal == SIGQUIT) prctl(PR_SET_DUMPABLE, 0);
    signal(stopSignal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, stopSignal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(stopSignal);
    return 128 + stopSignal;
  }
  std::puts("Program terminated...");
  return 0;
}
