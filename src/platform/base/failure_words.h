#pragma once
// The plain words of failures: the one line the teacher reads on row 25
// under the failure's number. Every such text is made here.
#include <chrono>
#include <string>
#include <string_view>

#include "platform/base/code_page.h"

namespace kwz {

// Row 25 holds at most this many characters.
constexpr std::size_t kReasonWidth = 79;

// What a failure number means, in a few words, for a failure raised without
// a reason.
std::string_view FailureMeaning(int failureNumber);

// What the file opened under a file number is ("Bank file", "Answer key file"...).
std::string_view FileKind(int fileNumber);

// The reason of a failure of the file `subject` (a path or a name, UTF-8)
// of the kind given: "Folder not found: /home/me/tests/" for 76, "Bank file
// name not allowed: A*B.FIL" for 64, "Answer key file not found: ..." for a
// file that was missing when it was opened (54).
std::string FileFailureReason(int failureNumber, std::string_view kind, std::string_view subject);
// A file number read from or written to without being open (54).
std::string NotOpenReason(std::string_view kind, std::string_view missingFile);
// A record number that is not in a random-access file (63).
std::string BadRecordReason(std::string_view kind, long record, std::string_view path);

// The printer's reasons: a printer file that cannot be written (57), a print
// command that cannot be started, a queue that refused the job without a word.
std::string PrinterFileReason(std::string_view path);
std::string PrintCommandMissingReason(std::string_view command);
std::string PrintQueueRefusedReason(std::string_view command, std::string_view queue);

// What is wrong with the file itself: a folder where the file belongs (75),
// a symbolic link that leads round in a loop (57), a file that may not be
// written (75: its owner made it read-only, or it is not ours to write).
std::string FolderInPlaceReason(std::string_view kind, std::string_view path);
std::string LinkLoopReason(std::string_view kind, std::string_view path);
std::string ReadOnlyFileReason(std::string_view kind, std::string_view path);

// 75: the bank is being used by another program (or another terminal).
std::string BankInUseReason(std::string_view bankName);
// 64: a bank, test or key name that would reach into another folder.
std::string NameWithFolderReason(std::string_view name);
// 64: a name (UTF-8) with a control character in it, shown escaped.
std::string ControlCharacterNameReason(std::string_view name);
// A name as a message shows it: each control character (C0, DEL, C1) as
// \xHH, so that naming a file never sends the terminal a command.
std::string ShownName(std::string_view name);
// 75: a name that stands for a folder, a named pipe or a device, where the
// tools read or write a whole file ("Not a file but a folder: questions").
std::string NotAFileReason(std::string_view what, std::string_view name);
// 75: a file whose permissions say it is not to be written.
std::string ReadOnlyFileReason(std::string_view name);
// 76: a folder that is missing and could not be made (the PDF printer's),
// with the system's words for why ("Not a directory").
std::string FolderNotMadeReason(std::string_view folder, std::string_view why);
// 5: a file refused for its size before it is read ("q.csv holds 104857600
// bytes, too many for a file of questions (at most 67108864, 64 MB)").
std::string FileTooLargeReason(std::string_view name, std::size_t bytes, std::size_t maxBytes);
// 57: a module of the program (platform/base/module_loader.h) that could not
// be loaded, with the loader's words for why.
std::string ModuleNotLoadedReason(std::string_view path, std::string_view why);
// 24: a print command that had not ended after the time the whole job may
// take ("Printer not done within the job's time of 60 seconds: lp").
std::string PrinterJobTimeReason(std::string_view printer, std::chrono::milliseconds jobTime);
// 24: the printer (a device, a pipe) took nothing for the whole time-out.
std::string PrinterTimeoutReason(std::string_view printer);
// 57: the PDF printer could make no new file in its folder, or could not
// finish one (the system's or cairo's words for why).
std::string NoPdfFileReason(std::string_view folder, std::string_view why);
std::string PdfNotWrittenReason(std::string_view path, std::string_view why);
// 57: the test paper's OpenDocument package could not be put together.
std::string OdtNotPackedReason(std::string_view why);
// 64: a name the tools take that is not a file of the current folder.
std::string NotInCurrentFolderReason(std::string_view name);
// A file the tools could not use, with the system's words for why.
std::string CannotUseFileReason(std::string_view name, std::string_view why);

// Row 25 when a character was typed that the field's code page lacks
// (UTF-8, for RowNotice::ShowUtf8): the character as typed when some code
// page of a bank holds it (those can be shown), its code, and those pages.
std::string UnstorableCharacterNotice(char32_t ch, CodePage page = CodePage::Cp437);

// The reason fitted to `width` characters: a longer one keeps its start and
// its end, and "..." stands for what is left out of the middle of its path
// (of the middle of the whole reason when its path is too short for that).
std::string FitReason(std::string_view reason, std::size_t width = kReasonWidth);

}  // namespace kwz
