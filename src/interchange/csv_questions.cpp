#include "interchange/csv_questions.h"

#include <array>
#include <optional>
#include <utility>

#include "bank/classification.h"
#include "interchange/csv_table.h"
#include "interchange/exchange_text.h"
#include "interchange/question_exchange.h"
#include "platform/base/cp437.h"

namespace kwz {
namespace {

constexpr const char* kNumberColumn = "number";
constexpr const char* kTypeColumn = "type";
// The header names of the ten fields, in record order.
constexpr std::array<const char*, kRecordFields> kFieldColumns = {
    "line 1", "line 2", "line 3", "line 4", "A", "B", "C", "D", "E", "answer"};

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return TrimTrailingBlanks(text.substr(start));
}

// The field each column of the file goes to: 1-10, or 0 for number and type.
std::vector<int> ColumnsOfHeader(const CsvRow& header, std::vector<Refusal>& refusals) {
  std::vector<int> columns;
  std::array<bool, kRecordFields + 1> seen{};
  bool numberSeen = false;
  bool typeSeen = false;
  for (const CsvField& cell : header.fields) {
    const std::string name = LowerAscii(TrimBlanks(cell.text));
    int field = -1;
    if (name == kNumberColumn || name == kTypeColumn) {
      bool& once = name == kNumberColumn ? numberSeen : typeSeen;
      field = once ? -2 : 0;
      once = true;
    }
    for (int f = 1; f <= kRecordFields && field == -1; ++f) {
      if (name != LowerAscii(kFieldColumns[static_cast<std::size_t>(f - 1)])) continue;
      field = seen[static_cast<std::size_t>(f)] ? -2 : f;
      seen[static_cast<std::size_t>(f)] = true;
    }
    if (field == -1)
      refusals.push_back({cell.place, "unknown column \"" + cell.text + "\" (the columns are number, type, line 1 to "
                                      "line 4, A to E and answer)"});
    if (field == -2) refusals.push_back({cell.place, "column \"" + cell.text + "\" is there twice"});
    columns.push_back(field);
  }
  for (int f = 1; f <= kRecordFields; ++f)
    if (!seen[static_cast<std::size_t>(f)])
      refusals.push_back({header.fields.empty() ? TextPlace{header.line, 1} : header.fields.front().place,
                          std::string("the column \"") + kFieldColumns[static_cast<std::size_t>(f - 1)] +
                              "\" is missing"});
  return columns;
}

std::string FieldName(int field) {
  const std::string name = kFieldColumns[static_cast<std::size_t>(field - 1)];
  return field >= FIELD_CHOICE_A && field < FIELD_ANSWER ? "choice " + name : name;
}

// The CP437 value of one cell for `field`, or the refusal of it.
std::optional<Refusal> SetFromCell(QuestionRecord& record, int field, const CsvField& cell) {
  const std::size_t lineBreak = cell.text.find_first_of("\r\n");
  if (lineBreak != std::string::npos)
    return Refusal{cell.PlaceOf(lineBreak), "a line break inside " + FieldName(field) +
                                                " (one field of a record is one line)"};
  Cp437Text value = ConvertToCp437(cell.text);
  if (!value.ok()) return Refusal{cell.PlaceOf(value.badByte), value.reason};
  const std::string_view kept = TrimTrailingBlanks(value.bytes);
  const auto width = static_cast<std::size_t>(QuestionRecord::FieldWidth(field));
  if (kept.size() > width)
    return Refusal{cell.place, FieldName(field) + " is " + std::to_string(kept.size()) +
                                   " characters long; it holds " + std::to_string(width)};
  record.SetField(field, kept);
  return std::nullopt;
}

}  // namespace

std::string QuestionsToCsv(const std::vector<QuestionRecord>& records) {
  std::vector<std::string> header = {kNumberColumn, kTypeColumn};
  for (const char* name : kFieldColumns) header.emplace_back(name);
  std::string text = CsvRowText(header);
  long number = 0;
  for (const QuestionRecord& record : records) {
    std::vector<std::string> row = {std::to_string(++number), TypeName(ClassifyRecord(record))};
    for (int field = 1; field <= kRecordFields; ++field) row.push_back(FieldUtf8(record, field));
    text += CsvRowText(row);
  }
  return text;
}

std::vector<QuestionRecord> QuestionsFromCsv(std::string_view text) {
  const std::vector<CsvRow> rows = ReadCsv(text);
  std::vector<Refusal> refusals;
  std::size_t first = 0;
  while (first < rows.size() && rows[first].emptyLine) ++first;
  if (first == rows.size()) throw ImportRefused({Refusal{TextPlace{}, "the file has no header row"}});
  const std::vector<int> columns = ColumnsOfHeader(rows[first], refusals);
  if (!refusals.empty()) throw ImportRefused(std::move(refusals));

  std::vector<QuestionRecord> records;
  for (std::size_t r = first + 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (row.emptyLine) continue;
    if (row.fields.size() != columns.size()) {
      refusals.push_back({TextPlace{row.line, 1}, "this row has " + std::to_string(row.fields.size()) +
                                                      " fields; the header has " + std::to_string(columns.size())});
      continue;
    }
    QuestionRecord record;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if (columns[k] == 0) continue;
      if (auto refused = SetFromCell(record, columns[k], row.fields[k])) {
        refusals.push_back(std::move(*refused));
        break;  // one refusal a row: the rest of it is read again once it is mended
      }
    }
    records.push_back(record);
  }
  if (!refusals.empty()) throw ImportRefused(std::move(refusals));
  return records;
}

}  // namespace kwz
