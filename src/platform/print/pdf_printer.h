#pragma once
// Printing to PDF files: each job becomes a PDF of its own in a folder, laid
// out as the line printer would print it (12 characters and 6 lines per inch,
// scaled a little where the paper needs it to keep the page 6 mm from its
// edges, PageFrameOf) with its text as real, searchable text. A marks page printed onto a filled-in answer sheet therefore puts
// each X on its letter.
#include <optional>
#include <string>
#include <utility>

#include "platform/files/replacement_steps.h"
#include "platform/print/printer.h"

namespace kwz {

// The system's paper setting: its first word names the paper, whatever its
// case; '#' starts a comment.
inline constexpr const char* kSystemPaperSetting = "/etc/papersize";

struct PaperSize {
  double width;   // points
  double height;  // points
};

inline constexpr PaperSize kA4Paper{595.276, 841.890};
inline constexpr PaperSize kLetterPaper{612.0, 792.0};

// Where the printer's page goes on the paper: its columns (12 an inch) and
// lines (6 an inch) scaled by `scale` (at most 1) from `left` and `top`, in
// points, so that a sheet side's 97 columns after a margin of 3 columns, and
// its 62 lines, keep at least 6 mm from every edge of the paper, inside the
// printable area of common printers. Every job on the same paper has the same
// frame, so the marks printed onto a filled-in sheet fall on its letters.
struct PdfPageFrame {
  double scale;
  double left;
  double top;
  int linesPerPage;
};
PdfPageFrame PageFrameOf(PaperSize paper);

// The paper the setting file names: Letter for "letter", A4 for "a4", for
// any other name and when the file is missing or empty.
PaperSize ReadPaperSetting(const std::string& settingFile);

// The paper of the environment's PAPERSIZE (`environmentValue`, null when
// unset) when it is "a4" or "letter" in any case, else of the setting file.
PaperSize ChoosePaper(const char* environmentValue, const std::string& settingFile = kSystemPaperSetting);

// Writes each job to FOLDER/<job name>.pdf ("job" when the job has no name),
// never over an existing file: "12-key-2.pdf", "12-key-3.pdf"... instead.
// Job names are plain file-name stems. The paper is chosen for every job,
// from `paperVariable` (PAPERSIZE's value, as ChoosePaper takes it) or the
// paper setting, as for the test paper. A file is on the disk, its name in
// the folder too, before the job is done (the steps, ReplacementSteps, are
// the real ones unless a test gives others). Failure 57 (with the reason)
// when the file cannot be written.
class PdfPrinter : public Printer {
 public:
  explicit PdfPrinter(std::string folder, std::string paperSettingFile = kSystemPaperSetting,
                      std::optional<std::string> paperVariable = std::nullopt,
                      ReplacementSteps& steps = SystemReplacementSteps())
      : folder_(std::move(folder)),
        paperSettingFile_(std::move(paperSettingFile)),
        paperVariable_(std::move(paperVariable)),
        steps_(steps) {}
  const std::string& Folder() const { return folder_; }
  // Makes the folder, and the folders it is in, when it is missing; 76 with
  // the reason when it cannot be made (a file in the way, no permission).
  void MakeReady() override;

 protected:
  void Deliver(const std::string& job) override;

 private:
  std::string folder_;
  std::string paperSettingFile_;
  std::optional<std::string> paperVariable_;
  ReplacementSteps& steps_;
};

}  // namespace kwz
