#include "interchange/csv_questions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "bank/classification.h"
#include "interchange/csv_table.h"
#include "interchange/exchange_text.h"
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

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return TrimTrailingBlanks(text.substr(start));
}

constexpr std::size_t kMaxColumns = 256;

// A column of the file: the field it goes to (0 for number and type, which
// are not read, -1 for a column the bank has no field for) and its name.
struct Column {
  int field = -1;
  std::string name;
  bool warned = false;  // a value in a column without a name was named once
};

[[noreturn]] void RefuseFile(const TextLines& lines, std::size_t offset, std::string reason) {
  throw ImportRefused({Refusal{lines.PlaceOf(offset), std::move(reason)}});
}

// The columns of the header row; what is wrong with it refuses the file,
// since no row can be read without it.
std::vector<Column> ColumnsOfHeader(const CsvRow& header, const TextLines& lines, FoundList& warnings) {
  if (header.fieldCount > kMaxColumns)
    RefuseFile(lines, header.start, "the header row has " + std::to_string(header.fieldCount) +
                                        " columns; at most " + std::to_string(kMaxColumns) + " are read");
  std::vector<Column> columns;
  std::array<bool, kRecordFields + 1> seen{};
  bool numberSeen = false;
  bool typeSeen = false;
  std::vector<Refusal> refusals;
  for (const CsvField& cell : header.fields) {
    Column column;
    column.name = std::string(TrimBlanks(cell.text));
    // Header names are read in either case.
    const std::string name = UpperAscii(column.name);
    bool twice = false;
    const bool isNumber = name == UpperAscii(kNumberColumn);
    if (isNumber || name == UpperAscii(kTypeColumn)) {
      bool& once = isNumber ? numberSeen : typeSeen;
      twice = once;
      column.field = 0;
      once = true;
    }
    for (int f = 1; f <= kRecordFields && column.field == -1; ++f) {
      if (name != UpperAscii(kFieldColumns[static_cast<std::size_t>(f - 1)])) continue;
      twice = seen[static_cast<std::size_t>(f)];
      column.field = f;
      seen[static_cast<std::size_t>(f)] = true;
    }
    if (twice) refusals.push_back({lines.PlaceOf(cell.start), "column \"" + cell.text + "\" is there twice"});
    if (column.field == -1 && !name.empty())
      warnings.Add(lines, cell.start, "column \"" + column.name + "\" is not read: the bank has no field for it");
    columns.push_back(std::move(column));
  }
  const bool anyKnown = numberSeen || typeSeen || std::find(seen.begin(), seen.end(), true) != seen.end();
  if (!anyKnown)
    RefuseFile(lines, header.start,
               "the first row is not the header row: it names none of the columns number, type, line 1 to line 4, "
               "A to E and answer, and a file to import begins with it");
  for (int f = 1; f <= kRecordFields; ++f)
    if (!seen[static_cast<std::size_t>(f)])
      refusals.push_back({lines.PlaceOf(header.start), std::string("the column \"") +
                                                           kFieldColumns[static_cast<std::size_t>(f - 1)] +
                                                           "\" is missing"});
  if (!refusals.empty()) throw ImportRefused(std::move(refusals));
  return columns;
}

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
                 const TextLines& lines, FoundList& refusals) {
  const std::size_t lineBreak = cell.text.find_first_of("\r\n");
  if (lineBreak != std::string::npos) {
    refusals.Add(lines, reader.OffsetOf(cell, lineBreak),
                 "a line break inside " + FieldName(field) + " (one field of a record is one line)");
    return false;
  }
  const std::string_view text = FieldOfCell(cell.text);
  Cp437Text value = ConvertToCp437(text);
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

}  // namespace

std::string QuestionsToCsv(const std::vector<QuestionRecord>& records) {
  std::vector<std::string> header = {kNumberColumn, kTypeColumn};
  for (const char* name : kFieldColumns) header.emplace_back(name);
  std::string text = CsvRowText(header);
  long number = 0;
  for (const QuestionRecord& record : records) {
    std::vector<std::string> row = {std::to_string(++number), TypeName(ClassifyRecord(record))};
    for (int field = 1; field <= kRecordFields; ++field) row.push_back(CellOfField(FieldUtf8(record, field)));
    text += CsvRowText(row);
  }
  return text;
}

ImportedQuestions ReadCsvQuestions(std::string_view text) {
  const TextLines lines(text);
  CsvReader reader(text, CsvSeparatorOf(text));
  ImportedQuestions read;
  CsvRow row;
  bool any = false;
  while ((any = reader.Next(row, kMaxColumns + 1)) && row.Blank()) {
  }
  if (!any) RefuseFile(lines, 0, "the file has no header row");
  if (row.brokenAt != std::string::npos) RefuseFile(lines, row.brokenAt, row.brokenReason);
  std::vector<Column> columns = ColumnsOfHeader(row, lines, read.warnings);

  while (reader.Next(row, columns.size())) {
    if (row.Blank()) continue;  // an empty line, or a row of separators alone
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
        if (column.field > 0) {
          SetFromCell(record, column.field, cell, reader, lines, read.refusals);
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

std::vector<QuestionRecord> QuestionsFromCsv(std::string_view bytes) {
  const std::string text = DecodedText(bytes, "");
  return AllOrNothing(ReadCsvQuestions(text));
}

}  // namespace kwz
