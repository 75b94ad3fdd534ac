// The readers of the program's stored text files over damaged contents: the
// input is written as an answer key file, a count file and PATH.WP, each is
// read back the way grading, the editor and the test set-up read it, and
// then the same bytes are read item by item with every reader in turn, and
// as the lines of a well-formed key file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bank/bank_files.h"
#include "bank/question_record.h"
#include "fuzz/fuzz_rule.h"
#include "grading/answer_key_file.h"
#include "kernel/file_numbers.h"
#include "platform/base/failure.h"
#include "support/test_rig.h"

namespace {

using kwz::Context;

constexpr const char* kBooklet = "7";
constexpr const char* kAnswerKeyFile = "X7.ANS";
constexpr const char* kBank = "BANK";
constexpr const char* kCountFile = "BANK.REC";
constexpr const char* kPathFile = "PATH.WP";
constexpr const char* kWellFormedBooklet = "8";
constexpr const char* kWellFormedFile = "X8.ANS";

bool HasLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Runs one reader. A damaged file may end before the reader has what it
// wants (62), and a count file may hold no count (72), but no other failure
// may come from reading a file that is there; a reader that succeeds has
// closed its file.
template <typename Read>
void Reading(Context& c, int fileNumber, Read read, int damaged = kwz::FAIL_PAST_END) {
  try {
    read();
  } catch (const kwz::Failure& f) {
    Check(f.failureNumber == kwz::FAIL_PAST_END || f.failureNumber == damaged);
    c.files.AbandonAll();  // what the failure handler does
  }
  Check(!c.files.IsOpen(fileNumber));
}

void ReadKeyFile(Context& c) {
  Reading(c, kwz::FILE_ANSWER_KEY, [&] {
    kwz::SheetState sheets;
    kwz::ReadAnswerKey(c.files, kBooklet, sheets);
    Check(sheets.keyLineCount >= 0 && sheets.keyLineCount <= kwz::kMaxQuestions);
    // Every cell fits its place on the sheet and moves no print head.
    for (int n = 1; n <= kwz::kMaxQuestions; ++n) {
      const std::string& cell = sheets.sheetCell[static_cast<std::size_t>(n)];
      if (n > sheets.keyLineCount) Check(cell.empty());
      Check(cell.size() <= kwz::kCellWidth);
      for (char ch : cell) Check(static_cast<unsigned char>(ch) >= 32 && static_cast<unsigned char>(ch) != 127);
    }
  });
}

void ReadCount(Context& c) {
  Reading(c, kwz::FILE_COUNT, [&] {
    const int count = kwz::ReadCountFile(c.files, kBank);
    Check(count >= 0 && count <= 32767);
  }, kwz::FAIL_MEDIA_ERROR);
}

void ReadPath(Context& c, std::string_view bytes) {
  Reading(c, kwz::FILE_PATH_WP, [&] {
    const std::string path = kwz::ReadPathFile(c.files);
    Check(!HasLineEnd(path));
    Check(bytes.substr(0, path.size()) == path);
  });
}

// The bytes as the lines of a well-formed key file (one quoted text a line,
// split at each LF, quotes and CRs left out): read back, every cell is its
// line's text, leading blanks and all, cut to the cell and with controls as
// blanks.
void ReadWellFormedKeyFile(Context& c, std::string_view bytes, const kwz::test::TempFolder& folder) {
  std::vector<std::string> lines(1);
  for (char ch : bytes) {
    if (ch == '\n') {
      if (lines.size() == kwz::kMaxQuestions) break;
      lines.emplace_back();
    } else if (ch != '"' && ch != '\r') {
      lines.back() += ch;
    }
  }
  std::string file;
  for (const std::string& line : lines) file += "\"" + line + "\"\r\n";
  std::filesystem::remove(folder.Path() / kWellFormedFile);
  folder.Write(kWellFormedFile, file);

  kwz::SheetState sheets;
  kwz::ReadAnswerKey(c.files, kWellFormedBooklet, sheets);
  Check(sheets.keyLineCount == static_cast<int>(lines.size()));
  for (std::size_t n = 1; n <= lines.size(); ++n) {
    std::string expected = lines[n - 1].substr(0, kwz::kCellWidth);
    for (char& ch : expected)
      if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) == 127) ch = ' ';
    Check(sheets.sheetCell[n] == expected);
  }
}

// Every reader in turn, chosen by the bytes themselves, until the end of the
// file: each read takes something, so the loop ends within one read a byte.
void ReadItemByItem(Context& c, std::string_view bytes) {
  c.files.OpenInput(kwz::FILE_ANSWER_KEY, kAnswerKeyFile);
  std::size_t reads = 0;
  while (!c.files.AtEnd(kwz::FILE_ANSWER_KEY)) {
    Check(++reads <= bytes.size());
    const auto choice = static_cast<unsigned char>(bytes[reads - 1]) % 3;
    try {
      if (choice == 0) {
        c.files.ReadNumber(kwz::FILE_ANSWER_KEY);
      } else if (choice == 1) {
        Check(!HasLineEnd(c.files.ReadLine(kwz::FILE_ANSWER_KEY)));
      } else {
        Check(!HasLineEnd(c.files.ReadQuotedItem(kwz::FILE_ANSWER_KEY)));
      }
    } catch (const kwz::Failure& f) {
      // A number read that found a word has passed over the word (72).
      if (choice == 0 && f.failureNumber == kwz::FAIL_MEDIA_ERROR) continue;
      // Only blanks and line ends were left: the reader stopped at the end.
      Check(f.failureNumber == kwz::FAIL_PAST_END);
      Check(c.files.AtEnd(kwz::FILE_ANSWER_KEY));
    }
  }
  c.files.Close(kwz::FILE_ANSWER_KEY);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One folder for the whole run, its files rewritten for every input; the
  // rest of the machine is made afresh, so that no input leaves state behind.
  static const kwz::test::TempFolder folder;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const char* name : {kAnswerKeyFile, kCountFile, kPathFile}) {
    // A new file each time: a file cut short and rewritten in place is
    // flushed to the disk on close, which makes every input many times slower.
    std::filesystem::remove(folder.Path() / name);
    folder.Write(name, bytes);
  }

  kwz::Screen screen;
  kwz::test::ScriptedKeyboard keyboard;
  kwz::test::CountingBell bell;
  kwz::test::FakeClock clock;
  kwz::test::CapturePrinter printer;
  kwz::FileTable files(folder.Path());
  kwz::Context c(kwz::Machine{screen, keyboard, bell, clock, printer, files});
  ReadKeyFile(c);
  ReadCount(c);
  ReadPath(c, bytes);
  ReadItemByItem(c, bytes);
  ReadWellFormedKeyFile(c, bytes, folder);
  return 0;
}
