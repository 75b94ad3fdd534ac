/*
 * Turns failure numbers, paths, names and causes into one-line sentences for the teacher. The
 * functions keep no state and only build text; none of them opens a file or raises a Failure. For
 * files, FileFailureReason picks the words by failure number and falls back to FailureMeaning, and
 * NotOpenReason goes through it when a file's name is known. Many of the others set a fixed phrase
 * before a path or name, and FitReason can then shorten a finished sentence by cutting inside its
 * path.
 */
#include "platform/base/failure_words.h"

#include <cstdio>

#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/utf8.h"

namespace kwz {
namespace {

std::string Phrase(std::string_view words, std::string_view subject) {
  return std::string(words) + ": " + std::string(subject);
}

// The folder a path lies in, ending in a separator.
std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  // A bare file name lies in the current folder, so that is what gets named. Otherwise the last
  // slash is kept: /home/me/quiz.txt gives /home/me/.
  if (slash == std::string_view::npos) return "./";
  return std::string(path.substr(0, slash + 1));
}

}  // namespace

// The views point at string literals, so they stay valid however long a caller keeps them. A
// number not listed still gets words, from the default.
std::string_view FailureMeaning(int failureNumber) {
  switch (failureNumber) {
    case FAIL_ILLEGAL_VALUE: return "A value the program cannot use";
    case FAIL_OUT_OF_MEMORY: return "Out of memory";
    case FAIL_PRINTER_TIMEOUT: return "The printer did not take the pages";
    case FAIL_OUT_OF_PAPER: return "The printer is out of paper";
    case FAIL_FILE_NOT_FOUND: return "File not found";
    case FAIL_NOT_OPEN: return "A file that is needed is not open";
    case FAIL_ALREADY_OPEN: return "A file is open already";
    case FAIL_DEVICE_IO: return "Device error";
    case FAIL_DISK_FULL: return "The disk is full";
    case FAIL_PAST_END: return "A file ends too soon";
    case FAIL_BAD_RECORD_NUMBER: return "No such record in the file";
    case FAIL_BAD_FILE_NAME: return "A file name the disk does not take";
    case FAIL_TOO_MANY_FILES: return "Too many files are open";
    case FAIL_WRITE_PROTECTED: return "The disk is write-protected";
    case FAIL_DISK_NOT_READY: return "The disk is not ready";
    case FAIL_MEDIA_ERROR: return "The disk is damaged";
    case FAIL_ACCESS_DENIED: return "Access denied";
    case FAIL_PATH_NOT_FOUND: return "Folder not found";
    default: return "Run-time failure";
  }
}

std::string_view FileKind(int fileNumber) {
  switch (fileNumber) {
    case 1: return "Test text file";
    case 2: return "Bank file";
    case 3: return "Answer key file";
    case 4: return "Bank count file";
    case 5: return "Word processor path file";
    default: return "File";
  }
}

std::string FileFailureReason(int failureNumber, std::string_view kind, std::string_view subject) {
  switch (failureNumber) {
    case FAIL_PATH_NOT_FOUND: return Phrase("Folder not found", FolderOf(subject));
    case FAIL_BAD_FILE_NAME: return Phrase(std::string(kind) + " name not allowed", subject);
    case FAIL_NOT_OPEN: return Phrase(std::string(kind) + " not found", subject);
    case FAIL_ALREADY_OPEN: return Phrase(std::string(kind) + " is open already", subject);
    case FAIL_PAST_END: return Phrase(std::string(kind) + " ends too soon", subject);
    case FAIL_DISK_FULL: return Phrase("Disk full writing", subject);
    case FAIL_WRITE_PROTECTED: return Phrase("Disk is write-protected", subject);
    case FAIL_ACCESS_DENIED: return Phrase("Access denied", subject);
    case FAIL_TOO_MANY_FILES: return Phrase("Too many files open to open", subject);
    case FAIL_DISK_NOT_READY: return Phrase("Disk not ready", subject);
    case FAIL_OUT_OF_MEMORY: return Phrase("Out of memory reading", subject);
    case FAIL_DEVICE_IO: return Phrase("Disk error on", subject);
    case FAIL_MEDIA_ERROR: return Phrase(std::string(kind) + " is damaged", subject);
    default: return Phrase(FailureMeaning(failureNumber), subject);
  }
}

// With a missing file's name the sentence reads "Bank file not found: NAME"; with an empty one
// there is nothing to point at, so it is only "Bank file is not open".
std::string NotOpenReason(std::string_view kind, std::string_view missingFile) {
  if (!missingFile.empty()) return FileFailureReason(FAIL_NOT_OPEN, kind, missingFile);
  return std::string(kind) + " is not open";
}

std::string BadRecordReason(std::string_view kind, long record, std::string_view path) {
  return Phrase(std::string(kind) + " has no record " + std::to_string(record), path);
}

std::string PrinterFileReason(std::string_view path) { return Phrase("Printer file cannot be written", path); }

std::string PrintCommandMissingReason(std::string_view command) {
  return Phrase("Print command cannot be started", command);
}

std::string PrintQueueRefusedReason(std::string_view command, std::string_view queue) {
  // An empty queue name would leave nothing after the colon, so "(default)" stands in for it.
  return Phrase(std::string(command) + " refused the job for the print queue",
                queue.empty() ? std::string_view("(default)") : queue);
}

// Text that fits comes back unchanged; longer text comes back exactly `width` long, with "..."
// where the middle was. Lengths and positions are counted in bytes.
std::string FitReason(std::string_view reason, std::size_t width) {
  if (reason.size() <= width) return std::string(reason);
  constexpr std::string_view kCut = "...";
  // With no room for the dots and some text beside them, only the start is kept. Past this point
  // width is at least 4, so the subtractions below cannot wrap.
  if (width <= kCut.size()) return std::string(reason.substr(0, width));
  // The dots need room too, so three more go than the excess: 39 characters into 32 leave out 10,
  // and 39 - 10 + 3 is 32.
  const std::size_t cut = reason.size() - width + kCut.size();  // characters left out
  // The middle of the path goes: between its first folder and its last
  // separator, so the words before it, its start, the file's own name and
  // what follows (an operating system's words) stay.
  const std::size_t first = reason.find('/');
  // An operating system's words in brackets after the path are no part of it.
  const std::size_t words = first == std::string_view::npos ? first : reason.find(" (", first);
  // Searching back from the bracket keeps a slash in the system's words from passing for the
  // path's last separator. Without a bracket `words` is npos, and the search starts at the end.
  const std::size_t last = first == std::string_view::npos ? first : reason.rfind('/', words);
  std::size_t from = 0, to = reason.size();  // what may be left out
  // The cut stays between the separators only if that stretch is long enough to supply it all;
  // otherwise it falls in the middle of the whole sentence. `last > first + 1` comes first because
  // with a single slash the unsigned subtraction after it would wrap to a huge number.
  if (first != std::string_view::npos && last > first + 1 && last - (first + 1) >= cut) {
    from = first + 1;
    to = last;
  }
  // Of what may go, its start and its end stay as evenly as they can.
  const std::size_t kept = (to - from) - cut;
  // "File not found: /home/me/tests/quiz.txt" into 32: the stretch from 17 to 30 has 13
  // characters, 10 go and 3 are kept, so head is 18 and tail 28, giving "File not found:
  // /h...ts/quiz.txt".
  const std::size_t head = from + kept / 2;
  const std::size_t tail = head + cut;
  return std::string(reason.substr(0, head)) + std::string(kCut) + std::string(reason.substr(tail));
}

std::string UnstorableCharacterNotice(char32_t ch, CodePage page) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
  const std::string lacking = std::to_string(CodePageNumber(page));
  const std::vector<CodePage> holding = CodePagesHolding(ch);
  // A character that no bank page holds is named by its code alone, and the character itself is
  // not put in the sentence.
  if (holding.empty()) return "Character " + std::string(code) + " cannot be stored: code page " + lacking + " has no such character";
  std::string shown;
  AppendUtf8(shown, ch);
  std::string pages;
  // For the euro sign and page 437 the list is just 1252, and the sentence ends "; 1252 has it".
  for (std::size_t k = 0; k < holding.size(); ++k) pages += (k == 0 ? "" : ", ") + std::to_string(CodePageNumber(holding[k]));
  return "Cannot store " + shown + " (" + code + "): not in code page " + lacking + "; " + pages +
         (holding.size() == 1 ? " has it" : " have it");
}

std::string FolderInPlaceReason(std::string_view kind, std::string_view path) {
  return Phrase(std::string(kind) + " is a folder", path);
}

std::string LinkLoopReason(std::string_view kind, std::string_view path) {
  return Phrase(std::string(kind) + " is a loop of symbolic links", path);
}

std::string ReadOnlyFileReason(std::string_view kind, std::string_view path) {
  return Phrase(std::string(kind) + " may not be written (read-only)", path);
}

std::string BankInUseReason(std::string_view bankName) {
  return "Bank in use by another program: " + std::string(bankName);
}

std::string NotAFileReason(std::string_view what, std::string_view name) {
  return "Not a file but " + std::string(what) + ": " + std::string(name);
}

// Told apart from the two-argument overload only by the number of arguments: this one speaks of a
// file that was not replaced, the other of one that may not be written.
std::string ReadOnlyFileReason(std::string_view name) { return "Read-only file, not replaced: " + std::string(name); }

std::string NoPdfFileReason(std::string_view folder, std::string_view why) {
  return "No PDF file can be made in the folder " + std::string(folder) + " (" + std::string(why) + ")";
}

std::string PdfNotWrittenReason(std::string_view path, std::string_view why) {
  return "The PDF file " + std::string(path) + " could not be written (" + std::string(why) + ")";
}

std::string OdtNotPackedReason(std::string_view why) {
  return "The test paper could not be packed as OpenDocument (" + std::string(why) + ")";
}

std::string NotInCurrentFolderReason(std::string_view name) {
  return Phrase("Not a file of the current folder", name);
}

std::string CannotUseFileReason(std::string_view name, std::string_view why) {
  return "Cannot use the file " + std::string(name) + ": " + std::string(why);
}

std::string NameWithFolderReason(std::string_view name) {
  return "A file name cannot name a folder: " + std::string(name);
}

// Makes control characters in a name visible as \x and two hex digits, so a line feed shows as
// \x0A. Other characters of several bytes pass through byte by byte, unchanged.
std::string ShownName(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Unsigned, so that bytes from 0x80 up compare as large values and the shifts below give an
    // index from 0 to 15.
    auto c = static_cast<unsigned char>(name[i]);
    // C1 controls (U+0080 to U+009F) are shown by their code, as C0 controls are.
    const Utf8Char ch = DecodeUtf8At(name, i);
    if (ch.length == 2 && ch.code >= 0x80 && ch.code <= 0x9F) {
      c = static_cast<unsigned char>(ch.code);
      // The character took two bytes, and the second must not be handled again: C2 85 becomes the
      // single \x85.
      ++i;
    } else if (c >= 0x20 && c != 0x7F) {
      shown += name[i];
      continue;
    }
    shown += "\\x";
    shown += kHex[c >> 4];
    shown += kHex[c & 0xF];
  }
  return shown;
}

std::string FileTooLargeReason(std::string_view name, std::size_t bytes, std::size_t maxBytes) {
  return std::string(name) + " holds " + std::to_string(bytes) + " bytes, too many for a file of questions (at most " +
         std::to_string(maxBytes) + ", " + std::to_string(maxBytes >> 20) + " MB)";
}

std::string ModuleNotLoadedReason(std::string_view path, std::string_view why) {
  return "A part of KWIZOMATIC is missing or damaged: " + std::string(path) + " (" + std::string(why) + ")";
}

std::string ControlCharacterNameReason(std::string_view name) {
  // The name goes through ShownName so that the message does not itself carry the control
  // character it reports.
  return "A file name cannot hold a control character: " + ShownName(name);
}

// The cause stands in brackets after the path, the form FitReason recognises when it looks for the
// path's end.
std::string FolderNotMadeReason(std::string_view folder, std::string_view why) {
  return "Folder not found and cannot be made: " + std::string(folder) + " (" + std::string(why) + ")";
}

std::string PrinterJobTimeReason(std::string_view printer, std::chrono::milliseconds jobTime) {
  // Adding 50 rounds to the nearest tenth of a second: 2500 ms gives 25 and reads "2.5", while
  // 1960 ms gives 20 and reads "2", the zero tenth being left off.
  const long long tenths = (jobTime.count() + 50) / 100;
  std::string seconds = std::to_string(tenths / 10);
  if (tenths % 10 != 0) seconds += "." + std::to_string(tenths % 10);
  return "Printer not done within the job's time of " + seconds + " seconds: " + std::string(printer);
}

std::string PrinterTimeoutReason(std::string_view printer) {
  return "Printer not answering: " + std::string(printer);
}

}  // namespace kwz
