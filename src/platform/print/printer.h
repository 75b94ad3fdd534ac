#pragma once
// The printer LPT1:. Lines are composed by the callers (CP437, blanks to
// reach columns); the printer adds CR LF line ends, breaks lines after the
// set width, and delivers each job whole when the caller ends it.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/code_page.h"

namespace kwz {

// The printed page, the same for every job of every printer that lays out
// pages itself (a CUPS queue, the PDF files): 12 characters and 6 lines per
// inch, and fixed margins in points, so that the X marks printed onto a
// filled-in answer sheet land on its letters, and the 62 lines and 97
// columns of a sheet side fit on one Letter or A4 page.
struct PageLayout {
  static constexpr int kCharactersPerInch = 12;
  static constexpr int kLinesPerInch = 6;
  static constexpr int kLeftPoints = 12;
  static constexpr int kRightPoints = 0;
  static constexpr int kTopPoints = 18;
  static constexpr int kBottomPoints = 18;
};

class Printer {
 public:
  virtual ~Printer() = default;
  void SetWidth(int width) { width_ = width; }
  int Width() const { return width_; }
  void Print(std::string_view cp437);
  void EndLine();
  // Delivers what was printed since the last job as one job; it has reached
  // the printer (or the file) when this returns. Failure 24 or 57 otherwise.
  void EndJob();
  // Drops an unfinished job (after a failure abandoned it).
  void Abandon();
  // Makes ready, when the program starts, what every job will need, so that
  // a setting that cannot work is told before any dialogue: the PDF printer
  // makes its folder. A failure (with the reason) when it cannot.
  virtual void MakeReady() {}
  const std::string& Pending() const { return pending_; }
  // What the job being printed is, for printers that keep each job apart
  // (for example "12-key", "12-sheet", "12-marks-3-side1"); kept until the
  // job is delivered or abandoned.
  // `title` is what a person reads of it ("Booklet 12: teacher's key"): a
  // CUPS queue shows it (lp -t), and a queue that files PDFs names them by it.
  void NameJob(std::string name, std::string title = {}) {
    jobName_ = std::move(name);
    jobTitle_ = std::move(title);
  }
  const std::string& JobName() const { return jobName_; }
  const std::string& JobTitle() const { return jobTitle_; }
  // The file the last delivered job was written to; empty when it went to a
  // print queue.
  const std::string& LastJobFile() const { return lastJobFile_; }
  // The code page of the bytes printed (a bank's questions in the bank's
  // page): a printer that takes Unicode (a CUPS queue, the PDF files) reads
  // them in it; a file or device gets the bytes as they are. Kept until set
  // again.
  void SetCodePage(CodePage page) { page_ = page; }
  CodePage JobCodePage() const { return page_; }

 protected:
  // Receives one whole job: CP437 bytes with CR LF line ends.
  virtual void Deliver(const std::string& job) = 0;
  void SetLastJobFile(std::string path) { lastJobFile_ = std::move(path); }

 private:
  std::string pending_;
  std::string jobName_;
  std::string jobTitle_;
  std::string lastJobFile_;
  CodePage page_ = CodePage::Cp437;
  int width_ = 0;  // 0: no line break
  int column_ = 0;
};

// How long a printer may take nothing (not open, not one byte) before it
// counts as not answering: failure 24, printer time-out.
constexpr std::chrono::milliseconds kPrinterTimeout{10'000};

// The longest time-out the setting below may ask for.
constexpr std::chrono::milliseconds kLongestPrinterTimeout{86'400'000};

// The time-out for the value of KWIZOMATIC_PRINTER_TIMEOUT_MS, a setting for
// the tests only (so that they need not wait the full time-out): a whole
// number of milliseconds from 1 up to a day. Unset (null), or anything else,
// is the real time-out, kPrinterTimeout.
std::chrono::milliseconds PrinterTimeoutSetting(const char* value);

// Appends every job to a file or device, byte for byte. A device or pipe
// that takes nothing for `timeout` (a printer off line, a pipe nobody
// reads) fails with 24 instead of holding the program; a stop signal ends
// the wait (TerminalStop).
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path, std::chrono::milliseconds timeout = kPrinterTimeout)
      : path_(std::move(path)), timeout_(timeout) {}
  const std::string& Path() const { return path_; }
  std::chrono::milliseconds Timeout() const { return timeout_; }

 protected:
  void Deliver(const std::string& job) override;

 private:
  std::string path_;
  std::chrono::milliseconds timeout_;
};

// Sends each job to a CUPS queue through lp (argument list, no shell), as
// UTF-8 text at 12 characters and 6 lines per inch. An empty queue name is
// the default destination. An lp that takes nothing, says nothing and does
// not end for `timeout` is ended: failure 24, the job dropped; a stop signal
// ends it and the wait at once (TerminalStop).
class CupsPrinter : public Printer {
 public:
  explicit CupsPrinter(std::string queue, std::string lpCommand = "lp",
                       std::chrono::milliseconds timeout = kPrinterTimeout)
      : queue_(std::move(queue)), lp_(std::move(lpCommand)), timeout_(timeout) {}
  const std::string& Queue() const { return queue_; }

 protected:
  void Deliver(const std::string& job) override;

 private:
  std::string queue_;
  std::string lp_;
  std::chrono::milliseconds timeout_;
};

// The printer of no setting: the default CUPS queue when lpstat names a
// default destination, else the file LPT1.PRN in `folder`. Which one is
// looked up only when it is first needed (the first job, or the help naming
// the printer), never at start-up, and then kept. An lpstat that does not
// answer within `timeout` is failure 24, as an lp would be.
class DefaultPrinter : public Printer {
 public:
  DefaultPrinter(std::string folder, std::chrono::milliseconds timeout, std::string lpstatCommand = "lpstat",
                 std::string lpCommand = "lp");
  ~DefaultPrinter() override;
  // The queue or the file, looked up now if it was not yet.
  const Printer& Chosen() const;

 protected:
  void Deliver(const std::string& job) override;

 private:
  Printer& Choose() const;

  std::string folder_;
  std::chrono::milliseconds timeout_;
  std::string lpstat_;
  std::string lp_;
  mutable std::unique_ptr<Printer> chosen_;
};

// The printer named by the setting KWIZOMATIC_PRINTER (value given here):
// empty -> a DefaultPrinter (the default CUPS queue, else LPT1.PRN in
// `folder`); "lp" or "lp:QUEUE" -> CUPS; "pdf:FOLDER" -> a PDF file a job in
// FOLDER (taken from `folder` when relative); anything else -> a file or device,
// which fails with 24 after `timeout` of taking nothing.
std::unique_ptr<Printer> MakePrinter(std::string_view setting, const std::string& folder,
                                     std::chrono::milliseconds timeout = kPrinterTimeout);

}  // namespace kwz
