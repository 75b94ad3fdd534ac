#include "platform/files/item_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/base/failure.h"
#include "platform/base/failure_words.h"

namespace kwz {

namespace {

// A number as the program writes one: a sign, digits with at most one
// point, and an exponent after E or D. Anything else where a number belongs
// (a word, a hexadecimal number, "inf", "nan", stray bytes) is damage.
bool IsNumberText(std::string_view item) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < item.size() && std::isdigit(static_cast<unsigned char>(item[i]))) ++i;
    return i - start;
  };
  if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < item.size() && item[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < item.size() && std::string_view("EeDd").find(item[i]) != std::string_view::npos) {
    ++i;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  return i == item.size();
}

}  // namespace

ItemReader::ItemReader(std::string bytes, int fileNumber, std::filesystem::path path)
    : data_(std::move(bytes)), fileNumber_(fileNumber), path_(std::move(path)) {}

void ItemReader::SkipBlanks(bool lineEndsToo) {
  while (position_ < data_.size()) {
    char c = data_[position_];
    if (c == ' ' || c == '\t' || (lineEndsToo && (c == '\r' || c == '\n')))
      ++position_;
    else
      break;
  }
}

// Passes the rest of an item up to and including its comma or line end.
void ItemReader::PassDelimiter() {
  while (position_ < data_.size()) {
    char c = data_[position_++];
    if (c == ',' || c == '\n') return;
    if (c == '\r') {
      if (position_ < data_.size() && data_[position_] == '\n') ++position_;
      return;
    }
  }
}

double ItemReader::ReadNumber() {
  SkipBlanks(true);
  if (position_ >= data_.size()) FailPastEnd();
  std::size_t end = data_.find_first_of(" \t,\r\n", position_);
  if (end == std::string::npos) end = data_.size();
  std::string item = data_.substr(position_, end - position_);
  position_ = end;
  SkipBlanks(false);
  PassDelimiter();
  if (!IsNumberText(item))
    Fail(FAIL_MEDIA_ERROR, FileFailureReason(FAIL_MEDIA_ERROR, FileKind(fileNumber_), path_.string()));
  std::replace(item.begin(), item.end(), 'D', 'E');
  std::replace(item.begin(), item.end(), 'd', 'e');
  return std::strtod(item.c_str(), nullptr);
}

std::string ItemReader::ReadLine() {
  if (position_ >= data_.size()) FailPastEnd();
  std::size_t end = data_.find_first_of("\r\n", position_);
  if (end == std::string::npos) end = data_.size();
  std::string line = data_.substr(position_, end - position_);
  position_ = end;
  if (position_ < data_.size() && data_[position_] == '\r') ++position_;
  if (position_ < data_.size() && data_[position_] == '\n') ++position_;
  return line;
}

std::string ItemReader::ReadQuotedItem() {
  SkipBlanks(true);
  if (position_ >= data_.size()) FailPastEnd();
  std::string item;
  if (data_[position_] == '"') {
    ++position_;
    // An unclosed quote ends at the line end, so a damaged line cannot swallow the next ones.
    std::size_t end = data_.find_first_of("\"\r\n", position_);
    if (end == std::string::npos) end = data_.size();
    item = data_.substr(position_, end - position_);
    position_ = end;
    if (position_ < data_.size() && data_[position_] == '"') ++position_;
    PassDelimiter();
  } else {
    std::size_t end = data_.find_first_of(",\r\n", position_);
    if (end == std::string::npos) end = data_.size();
    item = data_.substr(position_, end - position_);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
    position_ = end;
    PassDelimiter();
  }
  return item;
}

void ItemReader::FailPastEnd() const {
  Fail(FAIL_PAST_END, FileFailureReason(FAIL_PAST_END, FileKind(fileNumber_), path_.string()));
}

bool ItemReader::OnlyBlanksLeft() const {
  return data_.find_first_not_of(" \t\r\n", position_) == std::string::npos;
}

}  // namespace kwz
