#pragma once
// The printer LPT1:. Lines are composed by the callers (CP437, blanks to
// reach columns); the printer adds CR LF line ends, breaks lines after the
// set width, and delivers each job whole when the caller ends it.
#include <memory>
#include <string>
#include <string_view>

namespace kwz {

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
  const std::string& Pending() const { return pending_; }

 protected:
  // Receives one whole job: CP437 bytes with CR LF line ends.
  virtual void Deliver(const std::string& job) = 0;

 private:
  std::string pending_;
  int width_ = 0;  // 0: no line break
  int column_ = 0;
};

// Appends every job to a file or device, byte for byte.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 protected:
  void Deliver(const std::string& job) override;

 private:
  std::string path_;
};

// Sends each job to a CUPS queue through lp (argument list, no shell), as
// UTF-8 text at 12 characters and 6 lines per inch. An empty queue name is
// the default destination.
class CupsPrinter : public Printer {
 public:
  explicit CupsPrinter(std::string queue, std::string lpCommand = "lp")
      : queue_(std::move(queue)), lp_(std::move(lpCommand)) {}
  const std::string& Queue() const { return queue_; }

 protected:
  void Deliver(const std::string& job) override;

 private:
  std::string queue_;
  std::string lp_;
};

// The printer named by the setting KWIZOMATIC_PRINTER (value given here):
// empty -> the default CUPS queue if lp and a default exist, else LPT1.PRN
// in `folder`; "lp" or "lp:QUEUE" -> CUPS; anything else -> a file or device.
std::unique_ptr<Printer> MakePrinter(std::string_view setting, const std::string& folder);

}  // namespace kwz
