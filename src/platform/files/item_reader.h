#pragma once
// The items of a sequential input file, read as the program's own files are
// written: numbers and quoted or bare strings separated by commas or line
// ends, and whole lines. The file is read whole when opened; failures name it.
#include <cstddef>
#include <filesystem>
#include <string>

namespace kwz {

class ItemReader {
 public:
  // `fileNumber` and `path` name the file in the failures.
  ItemReader(std::string bytes, int fileNumber, std::filesystem::path path);

  // The next item as a number; an item that is no number is failure 72
  // (the file is damaged), an end of file 62.
  double ReadNumber();
  std::string ReadLine();
  std::string ReadQuotedItem();
  bool AtEnd() const { return position_ >= data_.size(); }
  // True when nothing but blanks and line ends is left.
  bool OnlyBlanksLeft() const;
  std::size_t Size() const { return data_.size(); }

 private:
  void SkipBlanks(bool lineEndsToo);
  void PassDelimiter();
  [[noreturn]] void FailPastEnd() const;

  std::string data_;
  std::size_t position_ = 0;
  int fileNumber_ = 0;
  std::filesystem::path path_;
};

}  // namespace kwz
