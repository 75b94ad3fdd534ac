#pragma once
// What the question files of other programs (CSV, GIFT) have in common: they
// are UTF-8 text, a place in them is a line and a column, and a question the
// bank cannot hold is refused at its place with the reason.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.h"
#include "platform/base/code_page.h"
#include "platform/base/failure.h"
#include "platform/base/utf8.h"

namespace kwz {

// Line and column from 1; columns count characters, not bytes.
struct TextPlace {
  long line = 1;
  long column = 1;
};

struct Refusal {
  TextPlace place;
  std::string reason;
};

// The places of a text's bytes. Lines end in CR LF, LF or CR alone.
class TextLines {
 public:
  explicit TextLines(std::string_view text);
  TextPlace PlaceOf(std::size_t offset) const;
  // The offset of the first byte of `line` (from 1), or the text's end past its last line.
  std::size_t StartOf(long line) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;  // the offset of each line's first byte
};

// Problems of one kind found in a file, in file order: the first
// kListedAtMost with their places, the rest only counted, so that a file of
// a million bad rows neither fills the memory nor the screen.
constexpr std::size_t kListedAtMost = 100;
class FoundList {
 public:
  void Add(const TextLines& lines, std::size_t offset, std::string reason);
  void Add(Refusal refusal);
  const std::vector<Refusal>& Listed() const { return listed_; }
  long Count() const { return static_cast<long>(listed_.size()) + more_; }
  long NotListed() const { return more_; }
  bool Empty() const { return Count() == 0; }

 private:
  std::vector<Refusal> listed_;
  long more_ = 0;
};

// What a file to import holds: the questions that fit, in file order, and
// what was found on the way. A bank holds 300 questions, so only the first
// kRecordsKeptAtMost that fit are kept (the rest are counted): enough to
// fill any bank and to show that more do not fit, and no file of a million
// short rows fills the memory with records.
constexpr std::size_t kRecordsKeptAtMost = 301;
struct ImportedQuestions {
  std::vector<QuestionRecord> records;  // the first kRecordsKeptAtMost that fit
  long fitting = 0;      // every question that fits
  long leftOut = 0;      // questions the bank cannot hold
  FoundList refusals;    // every problem of the questions left out
  FoundList warnings;    // questions taken with a change the teacher should know of
  FoundList notes;       // what was passed over that is no question
  // Takes one more question that fits.
  void Keep(const QuestionRecord& record);
};

// Thrown when a file to import holds something the bank cannot take. It lists
// every refusal found, so that the teacher can mend them all at once, and how
// many questions would come in without those refused (-1: none can, the file
// as a whole is refused).
class ImportRefused : public Failure {
 public:
  explicit ImportRefused(std::vector<Refusal> found, long notListed = 0, long fitting = -1, long leftOut = 0);
  std::vector<Refusal> refusals;
  long notListed = 0;
  long fitting = -1;
  long leftOut = 0;
};

// Throws ImportRefused for every refusal of `read`, or gives its records.
std::vector<QuestionRecord> AllOrNothing(ImportedQuestions read);

// A UTF-8 byte-order mark at the start of a file, which other programs write
// and which is no part of the text.
std::string_view WithoutByteOrderMark(std::string_view bytes);

// UTF-8 text as the bytes of a bank's code page, through the program's one
// UTF-8 decoder (DecodeUtf8At) and its one conversion place
// (platform/base/code_page.h): whether the bank can hold a character is
// decided here. A letter with combining accents is composed first (NFC);
// typographic punctuation and spaces that the page lacks become their plain
// look-alikes (’ as ', “ as ", – as -, … as ..., a thin space as a blank) and
// invisible format characters (a soft hyphen, a zero-width space) are
// dropped; nothing else is replaced. When a character has none of these (or
// the text is not UTF-8), `badByte` is the offset of its first byte and
// `reason` says why: the character, its code and the pages that have it.
struct Cp437Text {
  std::string bytes;
  std::size_t badByte = std::string::npos;
  std::string reason;
  bool ok() const { return badByte == std::string::npos; }
};
// The no-break space has its own byte (255) in the DOS code pages, which a
// CSV file of the program's own carries; text from learning platforms means
// a blank by it.
enum class NoBreakSpace { Keep, AsBlank };
Cp437Text ConvertToCodePage(std::string_view utf8, CodePage page, NoBreakSpace noBreak = NoBreakSpace::Keep);
Cp437Text ConvertToCp437(std::string_view utf8, NoBreakSpace noBreak = NoBreakSpace::Keep);

// The reason given for a character that a bank of `page` cannot hold.
std::string CannotHoldCharacterReason(char32_t code, CodePage page);
std::string NoCp437Reason(char32_t code);

// Text without its trailing blanks (code 32 only).
std::string_view TrimTrailingBlanks(std::string_view text);

}  // namespace kwz
