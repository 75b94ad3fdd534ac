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
#include <string_view>

#include "bank/bank_undo.h"
#include "booklet/booklet_record.h"
#include "kernel/context.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/files/file_table.h"
#include "platform/base/machine.h"
#include "platform/print/printer.h"
#include "platform/base/real_clock.h"
#include "platform/base/screen.h"
#include "platform/terminal/terminal.h"
#include "shell/main_menu.h"
#include "tools/command_line.h"

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build only: fontconfig (asked for the fonts of the test
// paper and the PDF printer) keeps its caches for the life of the process,
// linked by offsets the leak checker cannot follow.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// Without its table of the suppressions used on standard error, which the
// program's own output there (the tools' messages) would otherwise end in.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace {

constexpr const char* kUsage =
    "Usage: kwizomatic [-h | --help | -V | --version]\n"
    "\n"
    "KWIZOMATIC keeps a bank of test questions and turns it into paper tests:\n"
    "it writes the test as a text file with a PDF test paper and an OpenDocument\n"
    "text beside it, prints the teacher's answer key and the student answer\n"
    "sheet, and marks filled-in answer sheets on the printer.\n"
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
    "  pdf:FOLDER      one PDF file a printed side in the folder FOLDER\n"
    "  anything else   a file or device path; pages are appended to it\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n";

constexpr const char* kHelpHint = "Try 'kwizomatic --help' for more information.\n";

// Bad usage: what is wrong on one line, then where to look. The argument is
// shown escaped: a control character in it would drive the terminal.
int RefuseUsage(const char* what, const char* argument) {
  std::fprintf(stderr, "kwizomatic: %s '%s'\n", what, kwz::ShownName(argument).c_str());
  std::fputs(kHelpHint, stderr);
  return 2;
}

// The program takes no operands and two options. Every argument is checked
// before any is acted on, so a mistyped line never half runs. The result is
// the exit status when the program is done, or -1 to go on and start.
int HandleOptions(int argc, char** argv) {
  bool help = false;
  bool version = false;
  bool completionTable = false;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (optionsEnded || argument.empty() || argument[0] != '-') return RefuseUsage("unexpected argument", argv[i]);
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      help = true;
    } else if (argument == "-V" || argument == "--version") {
      version = true;
    } else if (argument == kwz::kCompletionTableOption) {
      completionTable = true;
    } else {
      return RefuseUsage("unknown option", argv[i]);
    }
  }
  if (help) {
    std::fputs(kUsage, stdout);
    std::fputs(kwz::ToolUsage(), stdout);
    return 0;
  }
  if (completionTable) {
    std::fputs(kwz::ToolCompletionTable(), stdout);
    return 0;
  }
  if (version) {
    std::puts("KWIZOMATIC " KWIZ_VERSION);
    return 0;
  }
  return -1;
}

// The glyphs of the screen need a UTF-8 terminal; a plain C locale is taken
// as UTF-8 rather than showing frames as question marks.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && kwz::IsToolCommand(argv[1])) return kwz::RunToolCommand(argc, argv);
  if (const int status = HandleOptions(argc, argv); status >= 0) return status;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("kwizomatic: standard input and output must be a terminal.\n", stderr);
    return 1;
  }
  ChooseLocale();

  int stopSignal = 0;
  {
    const std::string folder = std::filesystem::current_path().string();
    const char* printerSetting = std::getenv("KWIZOMATIC_PRINTER");
    std::unique_ptr<kwz::Printer> printer = kwz::MakePrinter(
        printerSetting ? printerSetting : "", folder,
        kwz::PrinterTimeoutSetting(std::getenv("KWIZOMATIC_PRINTER_TIMEOUT_MS")));
    // Before the screen is taken: a printer setting that cannot work is told
    // on the shell's own lines, not after a test has been set up.
    try {
      printer->MakeReady();
    } catch (const kwz::Failure& failure) {
      // The setting is shown escaped: a control character in it would drive the terminal.
      const std::string reason = kwz::ShownName(failure.reason.empty() ? failure.what() : failure.reason);
      std::fprintf(stderr, "kwizomatic: %s\n", reason.c_str());
      return 1;
    }
    // What killed work left is put right before any listing shows it, and
    // what was left alone is said on the shell's own lines.
    try {
      kwz::FileTable files(folder);
      // A booklet's journal first: it names temporaries the clean-up below would take.
      for (const std::string& line : kwz::FinishInterruptedBooklets(files))
        std::fprintf(stderr, "kwizomatic: %s\n", kwz::ShownName(line).c_str());
      for (const std::string& line : kwz::PutBanksRight(files))
        std::fprintf(stderr, "kwizomatic: %s\n", kwz::ShownName(line).c_str());
    } catch (const kwz::Failure& failure) {
      std::fprintf(stderr, "kwizomatic: %s\n", kwz::ShownName(failure.reason.empty() ? failure.what() : failure.reason).c_str());
      return 1;
    }
    kwz::Screen screen;
    std::unique_ptr<kwz::Terminal> terminal;
    try {
      terminal = std::make_unique<kwz::Terminal>(screen);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kwizomatic: %s.\n", kwz::ShownName(e.what()).c_str());
      return 1;
    }
    kwz::RealClock clock([&terminal] { terminal->Show(); });
    kwz::FileTable files(folder);
    kwz::Machine machine{screen, *terminal, *terminal, clock, *printer, files, *terminal};
    kwz::Context context(machine);
    try {
      kwz::RunMenuLoop(context);
    } catch (const kwz::TerminalStop& stop) {
      stopSignal = stop.signalNumber;
    } catch (const std::exception& e) {
      terminal->End();
      std::fprintf(stderr, "kwizomatic: %s\n", kwz::ShownName(e.what()).c_str());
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
