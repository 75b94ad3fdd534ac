#include "interchange/csv_questions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "bank/classification.h"
#include "interchange/csv_table.h"
#include "interchange/exchange_text.h"
#include "interchange/import_bounds.h"
#include "interchange/question_exchange.h"
#include "interchange/text_encoding.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

constexpr const char* kNumberColumn = "number";
constexpr const char* kTypeColumn = "type";
// The header names of the ten fields, in record order.
constexpr std::array<const char*, kRecordFields> kFieldColumns = {
    "line 1", "line 2", "line 3", "line 4", "A", "B", "C", "D", "E", "answer"};

// The names spreadsheets give the fields, as NameKey makes them: question
// text to be wrapped into the four lines, the choices by letter or number,
// the answer.
constexpr std::array<const char*, 3> kQuestionNames = {"QUESTION", "TEXT", "STEM"};
constexpr std::array<const char*, 4> kAnswerNames = {"KEY", "CORRECT", "CORRECTANSWER", "ANSWERKEY"};
constexpr std::array<const char*, 2> kChoiceWords = {"CHOICE", "OPTION"};

// Strips spaces only, not tabs; a text of nothing but spaces gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return TrimTrailingBlanks(text.substr(start));
}

// The header is read with a limit one above this, and a wider one is refused before its columns
// are looked at.
constexpr std::size_t kMaxColumns = 256;

// A column of the file: the field it goes to (0 for number and type, which
// are not read, -1 for a column the bank has no field for) and its name.
struct Column {
  int field = -1;
  std::string name;
  bool warned = false;  // a value in a column without a name was named once
};

// What the header row says: its columns, and whether the question text is
// one column to be wrapped into the four lines (no column of lines 2 to 4).
struct Header {
  std::vector<Column> columns;
  bool wrapQuestion = false;
};

// Never returns, so callers go on without a check of their own: after the call for a missing
// header row, for instance, the row can be taken as read.
[[noreturn]] void RefuseFile(const TextLines& lines, std::size_t offset, std::string reason) {
  throw ImportRefused({Refusal{lines.PlaceOf(offset), std::move(reason)}});
}

// A header name as it is matched: upper case, without blanks, underscores,
// hyphens and dots, so that "Option A", "option_a" and "OptionA" are one.
std::string NameKey(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != ' ' && c != '_' && c != '-' && c != '.') key += UpperAscii(c);
  return key;
}

bool OneOf(const std::string& key, const auto& names) {
  return std::find_if(names.begin(), names.end(), [&](const char* n) { return key == n; }) != names.end();
}

// The field a header name stands for; 0 for number and type, -1 for none.
int FieldOfName(std::string_view name) {
  const std::string key = NameKey(name);
  if (key == NameKey(kNumberColumn) || key == NameKey(kTypeColumn)) return 0;
  for (int f = 1; f <= kRecordFields; ++f)
    if (key == NameKey(kFieldColumns[static_cast<std::size_t>(f - 1)])) return f;
  if (OneOf(key, kQuestionNames)) return FIELD_LINE_1;
  if (OneOf(key, kAnswerNames)) return FIELD_ANSWER;
  for (const char* word : kChoiceWords) {
    const std::string_view w(word);
    if (key.size() != w.size() + 1 || key.compare(0, w.size(), w) != 0) continue;
    const char mark = key.back();
    if (mark >= 'A' && mark < 'A' + kChoices) return ChoiceField(mark - 'A');
    if (mark >= '1' && mark < '1' + kChoices) return ChoiceField(mark - '1');
  }
  return -1;
}

// The columns of the header row; what is wrong with it refuses the file,
// since no row can be read without it. The question text and the answer
// must have a column; lines 2 to 4 and the choices may be left out.
Header HeaderOf(const CsvRow& row, const TextLines& lines, FoundList& warnings) {
  if (row.fieldCount > kMaxColumns)
    RefuseFile(lines, row.start, "the header row has " + std::to_string(row.fieldCount) +
                                     " columns; at most " + std::to_string(kMaxColumns) + " are read");
  Header header;
  std::array<bool, kRecordFields + 1> seen{};
  bool numberSeen = false;
  bool typeSeen = false;
  std::vector<Refusal> refusals;
  for (const CsvField& cell : row.fields) {
    Column column;
    column.name = std::string(TrimBlanks(cell.text));
    column.field = FieldOfName(column.name);
    bool twice = false;
    if (column.field == 0) {
      bool& once = NameKey(column.name) == NameKey(kNumberColumn) ? numberSeen : typeSeen;
      twice = once;
      once = true;
    } else if (column.field > 0) {
      twice = seen[static_cast<std::size_t>(column.field)];
      seen[static_cast<std::size_t>(column.field)] = true;
    }
    if (twice) refusals.push_back({lines.PlaceOf(cell.start), "column \"" + cell.text + "\" is there twice"});
    if (column.field == -1 && !column.name.empty())
      warnings.Add(lines, cell.start, "column \"" + column.name + "\" is not read: the bank has no field for it");
    header.columns.push_back(std::move(column));
  }
  const bool anyKnown = numberSeen || typeSeen || std::find(seen.begin(), seen.end(), true) != seen.end();
  if (!anyKnown)
    RefuseFile(lines, row.start,
               "the first row is not the header row: it names none of the columns number, type, line 1 to line 4 "
               "(or question), A to E and answer, and a file to import begins with it");
  for (int f : {FIELD_LINE_1, FIELD_ANSWER})
    if (!seen[static_cast<std::size_t>(f)])
      refusals.push_back({lines.PlaceOf(row.start), std::string("the column \"") +
                                                        kFieldColumns[static_cast<std::size_t>(f - 1)] +
                                                        "\" is missing"});
  if (!refusals.empty()) throw ImportRefused(std::move(refusals));
  header.wrapQuestion = !seen[FIELD_LINE_1 + 1] && !seen[FIELD_LINE_1 + 2] && !seen[FIELD_LINE_1 + 3];
  return header;
}

// The name used in messages: field FIELD_CHOICE_A gives "choice A", while the question lines and
// the answer keep their column names.
std::string FieldName(int field) {
  const std::string name = kFieldColumns[static_cast<std::size_t>(field - 1)];
  return field >= FIELD_CHOICE_A && field < FIELD_ANSWER ? "choice " + name : name;
}

// What a spreadsheet takes for the start of a formula (OWASP's CSV injection).
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// True when the text, after any apostrophes, begins as a formula would: such
// a cell is written after one more apostrophe. A lone + or - (a true/false
// choice) computes nothing and stays as it is.
bool WrittenAfterAnApostrophe(std::string_view text) {
  if (text == "+" || text == "-") return false;
  const std::size_t first = text.find_first_not_of('\'');
  return first != std::string_view::npos && kFormulaStarts.find(text[first]) != std::string_view::npos;
}

// The cell of a field's text: shown as text by a spreadsheet, never run.
std::string CellOfField(std::string text) {
  if (WrittenAfterAnApostrophe(text)) text.insert(text.begin(), '\'');
  return text;
}

// The field's text of a cell, the apostrophe CellOfField adds taken off.
std::string_view FieldOfCell(std::string_view cell) {
  if (cell.size() > 1 && cell[0] == '\'' && WrittenAfterAnApostrophe(cell.substr(1))) cell.remove_prefix(1);
  return cell;
}

// Puts the CP437 value of one cell into `field`; false when it is refused.
bool SetFromCell(QuestionRecord& record, int field, const CsvField& cell, const CsvReader& reader,
                 const TextLines& lines, CodePage page, FoundList& refusals) {
  const std::size_t lineBreak = cell.text.find_first_of("\r\n");
  if (lineBreak != std::string::npos) {
    refusals.Add(lines, reader.OffsetOf(cell, lineBreak),
                 "a line break inside " + FieldName(field) + " (one field of a record is one line)");
    return false;
  }
  const std::string_view text = FieldOfCell(cell.text);
  Cp437Text value = ConvertToCodePage(text, page);
  if (!value.ok()) {
    refusals.Add(lines, reader.OffsetOf(cell, cell.text.size() - text.size() + value.badByte), value.reason);
    return false;
  }
  const std::string_view kept = TrimTrailingBlanks(value.bytes);
  const auto width = static_cast<std::size_t>(QuestionRecord::FieldWidth(field));
  if (kept.size() > width) {
    refusals.Add(lines, cell.start, FieldName(field) + " is " + std::to_string(kept.size()) +
                                        " characters long; it holds " + std::to_string(width));
    return false;
  }
  record.SetField(field, kept);
  return true;
}

// Puts the question text of one cell into lines 1 to 4, wrapped at word
// boundaries as GIFT import wraps it; a line break in the cell starts a new
// line. False when it is refused.
bool SetQuestionFromCell(QuestionRecord& record, const CsvField& cell, const CsvReader& reader,
                         const TextLines& lines, CodePage page, FoundList& refusals) {
  std::vector<std::string> wrapped;
  // A question a spreadsheet would run as a formula comes after an apostrophe, as any cell.
  const std::string_view text = FieldOfCell(cell.text);
  const std::size_t guard = cell.text.size() - text.size();
  for (std::size_t from = 0;;) {
    const std::size_t lineBreak = text.find_first_of("\r\n", from);
    const Cp437Text value = ConvertToCodePage(text.substr(from, lineBreak - from), page);
    if (!value.ok()) {
      refusals.Add(lines, reader.OffsetOf(cell, guard + from + value.badByte), value.reason);
      return false;
    }
    for (std::string& line : WrappedQuestionLine(value.bytes)) wrapped.push_back(std::move(line));
    if (lineBreak == std::string_view::npos) break;
    from = text.compare(lineBreak, 2, "\r\n") == 0 ? lineBreak + 2 : lineBreak + 1;
  }
  while (!wrapped.empty() && wrapped.back().empty()) wrapped.pop_back();
  if (wrapped.size() > static_cast<std::size_t>(kQuestionLines)) {
    refusals.Add(lines, cell.start, kTooLongQuestion);
    return false;
  }
  for (std::size_t k = 0; k < wrapped.size(); ++k) record.SetField(FIELD_LINE_1 + static_cast<int>(k), wrapped[k]);
  return true;
}

}  // namespace

std::string QuestionsToCsv(const std::vector<QuestionRecord>& records, CodePage page) {
  std::vector<std::string> header = {kNumberColumn, kTypeColumn};
  for (const char* name : kFieldColumns) header.emplace_back(name);
  std::string text = CsvRowText(header);
  long number = 0;
  for (const QuestionRecord& record : records) {
    std::vector<std::string> row = {std::to_string(++number), TypeName(ClassifyRecord(record))};
    for (int field = 1; field <= kRecordFields; ++field) row.push_back(CellOfField(FieldUtf8(record, field, page)));
    text += CsvRowText(row);
  }
  return text;
}

ImportedQuestions ReadCsvQuestions(std::string_view text, CodePage page) {
  const TextLines lines(text);
  CsvReader reader(text, CsvSeparatorOf(text));
  ImportedQuestions read;
  CsvRow row;
  bool any = false;
  while ((any = reader.Next(row, kMaxColumns + 1)) && row.Blank()) {
  }
  if (!any) RefuseFile(lines, 0, "the file has no header row");
  if (row.brokenAt != std::string::npos) RefuseFile(lines, row.brokenAt, row.brokenReason);
  Header header = HeaderOf(row, lines, read.warnings);
  std::vector<Column>& columns = header.columns;

  while (reader.Next(row, columns.size())) {
    if (row.Blank()) continue;  // an empty line, or a row of separators alone
    MeetQuestion(read, lines, row.start);
    const std::size_t refusedBefore = static_cast<std::size_t>(read.refusals.Count());
    if (row.brokenAt != std::string::npos) read.refusals.Add(lines, row.brokenAt, row.brokenReason);
    if (row.fieldCount < columns.size() || !row.unkeptBlank) {
      read.refusals.Add(lines, row.start, "this row has " + std::to_string(row.fieldCount) +
                                              " fields; the header has " + std::to_string(columns.size()));
    } else {
      QuestionRecord record;
      for (std::size_t k = 0; k < columns.size(); ++k) {
        Column& column = columns[k];
        const CsvField& cell = row.fields[k];
        if (column.field == FIELD_LINE_1 && header.wrapQuestion) {
          SetQuestionFromCell(record, cell, reader, lines, page, read.refusals);
        } else if (column.field > 0) {
          SetFromCell(record, column.field, cell, reader, lines, page, read.refusals);
        } else if (column.field == -1 && column.name.empty() && !column.warned && !TrimBlanks(cell.text).empty()) {
          column.warned = true;
          read.warnings.Add(lines, cell.start, "column " + std::to_string(k + 1) +
                                                   " has no name in the header row: its values are not read");
        }
      }
      if (static_cast<std::size_t>(read.refusals.Count()) == refusedBefore) {
        read.Keep(record);
        continue;
      }
    }
    ++read.leftOut;
  }
  return read;
}

std::vector<QuestionRecord> QuestionsFromCsv(std::string_view bytes, CodePage page) {
  const std::string text = DecodedText(bytes, "");
  return AllOrNothing(ReadCsvQuestions(text, page));
}

}  // namespace kwz
