/*
 * Turns a booklet into lines of tab-separated UTF-8 text and back, and completes booklet
 * replacements that were cut short. BookletRecordText escapes each text value so that tabs and
 * line ends only ever separate; ParseBookletRecord reads the same lines in the same order through
 * RecordReader, whose position moves on with each line read. What does not fit the format ends in
 * the one Damaged failure, so a caller gets a whole booklet or none. FinishInterruptedBooklets
 * works apart from this, from the journal files in the folder.
 */
#include "booklet/booklet_record.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/code_page.h"
#include "platform/base/cp437.h"
#include "platform/base/failure.h"
#include "platform/base/failure_words.h"
#include "platform/base/utf8.h"
#include "platform/files/replacement_set.h"

namespace kwz {
namespace {

constexpr std::string_view kKind = "Booklet record file";
constexpr char kSeparator = '\t';
constexpr std::string_view kShuffled = "shuffled";
constexpr std::string_view kKept = "kept";
// number, bank record, type, points, key, then the record's fields.
constexpr std::size_t kQuestionColumns = 5 + kRecordFields;

// Indexed by the value of QuestionType, so the order must follow the enum; the reader accepts only
// these exact words.
constexpr const char* kTypeNames[kQuestionTypes] = {"TrueFalse", "MultipleChoice", "FillInTheBlank", "ShortAnswer"};

constexpr char kHexDigits[] = "0123456789ABCDEF";
// What a code page shows for a byte it leaves undefined.
constexpr char32_t kUndefinedGlyph = 0xFFFD;

// A byte written as "\xHH": a control byte, or one the page leaves undefined.
bool WrittenAsCode(unsigned char code, CodePage page) {
  // Writer and reader both ask here, so they agree on which bytes are escaped. Tab (9) and line
  // end (10) are among them, which lets the reader split lines before it unescapes anything.
  return code < 32 || code == 127 || CodePageToUnicode(page, code) == kUndefinedGlyph;
}

// Byte 10 becomes \x0A and a backslash is doubled, so that a backslash in the text is never taken
// for the start of a code.
std::string Escaped(std::string_view bytes, CodePage page = CodePage::Cp437) {
  std::string out;
  for (const char ch : bytes) {
    // Where char is signed, a byte above 127 would be negative and the shift below would index
    // outside the digits.
    const auto code = static_cast<unsigned char>(ch);
    if (ch == '\\') {
      out += "\\\\";
    } else if (WrittenAsCode(code, page)) {
      out += "\\x";
      out += kHexDigits[code >> 4];
      out += kHexDigits[code & 15];
    } else {
      AppendUtf8(out, CodePageToUnicode(page, code));
    }
  }
  return out;
}

// SetField fills the blanks up again on reading, so they need not be stored; a field of blanks
// only becomes an empty column.
std::string TrimmedEnd(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// Reads one record file; every fault in it is the same damage, named by its path.
class RecordReader {
 public:
  RecordReader(std::string_view text, std::string_view path) : text_(text), path_(path) {}

  [[noreturn]] void Damaged() const {
    Fail(FAIL_MEDIA_ERROR, FileFailureReason(FAIL_MEDIA_ERROR, kKind, path_));
  }

  // The next line, split at its separators; damage when the file has ended.
  std::vector<std::string_view> Line() {
    // A file cut off between lines shows up here, when a line that must follow is not there.
    if (at_ >= text_.size()) Damaged();
    const std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) Damaged();  // a record always ends with a line end
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = end + 1;
    // The parts are views into the text given to the constructor, so that text must outlive them.
    // Empty columns are kept: a line with n tabs gives n + 1 parts, and an empty line gives one
    // empty part.
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
      const std::size_t tab = line.find(kSeparator, from);
      parts.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    return parts;
  }

  // A line of one name and one value.
  std::string_view Value(std::string_view name) {
    const std::vector<std::string_view> parts = Line();
    if (parts.size() != 2 || parts[0] != name) Damaged();
    return parts[1];
  }

  // A line of one name and one value when the next line is of that name; nullopt otherwise.
  std::optional<std::string_view> OptionalValue(std::string_view name) {
    // The position is put back when the name differs, so the next call reads the same line again.
    const std::size_t was = at_;
    // Line would report damage at the end of the text, but an optional line may be absent there
    // too.
    const std::vector<std::string_view> parts = at_ < text_.size() ? Line() : std::vector<std::string_view>{};
    if (parts.size() == 2 && parts[0] == name) return parts[1];
    at_ = was;
    return std::nullopt;
  }

  // Undoes Escaped for the same page, giving one byte for each character or code. The page must be
  // the one used for writing, or bytes above 127 come out different.
  std::string Text(std::string_view escaped, CodePage page = CodePage::Cp437) const {
    std::string out;
    for (std::size_t i = 0; i < escaped.size();) {
      if (escaped[i] == '\\') {
        if (escaped.substr(i, 2) == "\\\\") {
          out += '\\';
          i += 2;
          continue;
        }
        // A lone backslash at the end fails the first test; the second keeps both digits inside
        // the text.
        if (escaped.substr(i, 2) != "\\x" || i + 4 > escaped.size()) Damaged();
        // For \x0A this is 0 * 16 + 10 = 10.
        const int code = Hex(escaped[i + 2]) * 16 + Hex(escaped[i + 3]);
        if (!WrittenAsCode(static_cast<unsigned char>(code), page)) Damaged();  // only these are written so
        out += static_cast<char>(code);
        i += 4;
        continue;
      }
      const Utf8Char ch = DecodeUtf8At(escaped, i);
      // Control characters must come as codes, so a raw one is damage, as is a sequence that does
      // not decode.
      if (ch.length == 0 || ch.code < 32 || ch.code == '\\') Damaged();
      const int code = UnicodeToCodePage(page, ch.code);
      if (code < 0) Damaged();
      out += static_cast<char>(code);
      i += ch.length;
    }
    return out;
  }

  // The digits must be used up entirely: "12a", an empty column and a number too large for the
  // type are all damage. A minus sign passes for signed types, so callers check ranges themselves.
  template <typename Number>
  Number Whole(std::string_view digits) const {
    Number value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) Damaged();
    return value;
  }

  bool Flag(std::string_view word) const {
    if (word == kShuffled) return true;
    if (word != kKept) Damaged();
    return false;
  }

  QuestionType Type(std::string_view name) const {
    for (int type = 0; type < kQuestionTypes; ++type)
      if (name == kTypeNames[type]) return static_cast<QuestionType>(type);
    Damaged();
  }

  bool AtEnd() const { return at_ == text_.size(); }

 private:
  int Hex(char digit) const {
    // Only capital letters match, as the writer uses no others.
    const std::string_view digits(kHexDigits);
    const std::size_t at = digits.find(digit);
    if (at == std::string_view::npos) Damaged();
    return static_cast<int>(at);
  }

  std::string_view text_;
  std::string path_;
  std::size_t at_ = 0;
};

// The value goes in as it stands: callers escape text first, and a question's line brings its own
// tabs.
void AddLine(std::string& out, std::string_view name, std::string_view value) {
  out.append(name).append(1, kSeparator).append(value).append(1, '\n');
}

}  // namespace

std::string BookletRecordName(const std::string& bookletNumber) { return "X" + bookletNumber + ".BKL"; }

// The order of the lines is part of the format, so a change here needs the same change in
// ParseBookletRecord.
std::string BookletRecordText(const Booklet& booklet) {
  std::string out(kBookletRecordHeader);
  out += '\n';
  AddLine(out, "test", Escaped(booklet.testName));
  AddLine(out, "bank", Escaped(booklet.bankName));
  const CodePage page = booklet.codePage;
  AddLine(out, "heading", Escaped(booklet.heading, page));
  AddLine(out, "booklet", Escaped(booklet.bookletNumber));
  AddLine(out, "paper", Escaped(booklet.paperSize));
  // A bank of another page than 437 says which: its text is that page's.
  if (page != CodePage::Cp437) AddLine(out, "codepage", std::to_string(CodePageNumber(page)));
  AddLine(out, "seed", std::to_string(booklet.seed));
  AddLine(out, "order", booklet.questionsShuffled ? kShuffled : kKept);
  AddLine(out, "choices", booklet.choicesShuffled ? kShuffled : kKept);
  AddLine(out, "questions", std::to_string(booklet.questions.size()));
  for (const BookletQuestion& q : booklet.questions) {
    std::string line = std::to_string(q.number);
    line.append(1, kSeparator).append(std::to_string(q.bankRecord));
    line.append(1, kSeparator).append(kTypeNames[static_cast<int>(q.type)]);
    line.append(1, kSeparator).append(std::to_string(q.points));
    line.append(1, kSeparator).append(Escaped(q.key, page));
    for (int field = 1; field <= kRecordFields; ++field)
      line.append(1, kSeparator).append(Escaped(TrimmedEnd(q.record.FieldView(field)), page));
    AddLine(out, "question", line);
  }
  out += "end\n";
  return out;
}

Booklet ParseBookletRecord(std::string_view text, std::string_view path) {
  RecordReader in(text, path);
  const std::vector<std::string_view> header = in.Line();
  if (header.size() != 1 || header[0] != kBookletRecordHeader) in.Damaged();
  Booklet booklet;
  booklet.testName = in.Text(in.Value("test"));
  booklet.bankName = in.Text(in.Value("bank"));
  // Kept escaped for now, because the code page needed to read it comes on a later line.
  const std::string_view heading = in.Value("heading");
  booklet.bookletNumber = in.Text(in.Value("booklet"));
  booklet.paperSize = in.Text(in.Value("paper"));
  if (const std::optional<std::string_view> page = in.OptionalValue("codepage")) {
    const std::optional<CodePage> named = CodePageNumbered(in.Whole<long>(*page));
    // The writer leaves this line out for page 437, so finding that page named here is damage.
    if (!named || *named == CodePage::Cp437) in.Damaged();
    booklet.codePage = *named;
  }
  booklet.heading = in.Text(heading, booklet.codePage);
  booklet.seed = in.Whole<std::uint64_t>(in.Value("seed"));
  booklet.questionsShuffled = in.Flag(in.Value("order"));
  booklet.choicesShuffled = in.Flag(in.Value("choices"));
  const auto count = in.Whole<std::size_t>(in.Value("questions"));
  // Checked before the loop, so a damaged count cannot make it run on.
  if (count > static_cast<std::size_t>(kMaxQuestions)) in.Damaged();
  for (std::size_t i = 0; i < count; ++i) {
    const std::vector<std::string_view> parts = in.Line();
    // The word "question" and 15 columns: 16 parts, with the record's fields at parts[6] to
    // parts[15].
    if (parts.size() != 1 + kQuestionColumns || parts[0] != "question") in.Damaged();
    BookletQuestion q;
    q.number = in.Whole<int>(parts[1]);
    if (q.number != static_cast<int>(i) + 1) in.Damaged();  // numbered through the booklet, in order
    q.bankRecord = in.Whole<int>(parts[2]);
    if (q.bankRecord < 1) in.Damaged();
    q.type = in.Type(parts[3]);
    q.points = in.Whole<int>(parts[4]);
    q.key = in.Text(parts[5], booklet.codePage);
    for (int field = 1; field <= kRecordFields; ++field) {
      const std::string value = in.Text(parts[5 + static_cast<std::size_t>(field)], booklet.codePage);
      // SetField would silently cut a longer value, so it is refused first. The size counts bytes
      // of the bank's page, not of the UTF-8 text.
      if (value.size() > static_cast<std::size_t>(QuestionRecord::FieldWidth(field))) in.Damaged();
      q.record.SetField(field, value);
    }
    booklet.questions.push_back(std::move(q));
  }
  const std::vector<std::string_view> end = in.Line();
  // Text after the end line is damage too.
  if (end.size() != 1 || end[0] != "end" || !in.AtEnd()) in.Damaged();
  return booklet;
}

std::string BookletJournalName(const std::string& bookletNumber) { return "X" + bookletNumber + ".JNL"; }

std::vector<std::string> FinishInterruptedBooklets(const FileTable& files) {
  std::vector<std::string> said;
  for (const DirectoryEntry& entry : files.Find("X*.JNL")) {
    // The name is used here without its extension: "X" alone is the booklet with no number, "X12"
    // is booklet 12.
    if (entry.isDirectory || entry.name.size() < 1 || entry.name.size() > 3) continue;
    const std::string number = entry.name.substr(1);
    if (number.find_first_not_of("0123456789") != std::string::npos) continue;
    try {
      if (FinishReplacementSet(files.Resolve(BookletJournalName(number))))
        said.push_back("booklet " + number +
                       " was left half replaced by a run that was stopped; its new files are now all in place");
    } catch (const Failure& failure) {
      // The failure is told and the loop goes on, so one booklet cannot keep the others from being
      // finished.
      said.push_back("booklet " + number + " was left half replaced by a run that was stopped, and its new files " +
                     "could not all be put in place: " + failure.reason);
    }
  }
  return said;
}

void WriteBookletRecord(const FileTable& files, const Booklet& booklet) {
  files.ReplaceWhole(BookletRecordName(booklet.bookletNumber), BookletRecordText(booklet));
}

// A record that is not there fails as not open, one that cannot be understood as a media error;
// both name the resolved path.
Booklet ReadBookletRecord(const FileTable& files, const std::string& bookletNumber) {
  const std::string name = BookletRecordName(bookletNumber);
  const std::optional<std::string> text = files.ReadWhole(name);
  const std::string path = files.Resolve(name).string();
  if (!text) Fail(FAIL_NOT_OPEN, FileFailureReason(FAIL_NOT_OPEN, kKind, path));
  return ParseBookletRecord(*text, path);
}

}  // namespace kwz
