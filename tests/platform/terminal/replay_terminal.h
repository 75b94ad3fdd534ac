/*
 * Feed takes the bytes in order and sends text to Glyph and Put, and escape sequences to Escape,
 * Control and, for colours, Rendition. They share one state, the cells, the pen, the cursor and a
 * held wrap, which lasts from one Feed to the next, so every show has to be fed, and in order. A
 * test then compares At, Row and Column with its model.
 */
#pragma once
// A small terminal for the writer's tests: it takes the bytes the writer
// sends to the recorded xterm and linux descriptions (cursor moves, colours,
// inserting and deleting characters, clearing, UTF-8 text) and keeps the
// cells they leave, as tmux does: erased and inserted cells get the
// background in force and the terminal's own ink. Anything it does not know
// fails the test that fed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/screen.h"
#include "platform/base/utf8.h"

namespace kwz::test {

class ReplayTerminal {
 public:
  struct Cell {
    char32_t glyph = U' ';
    int foreground = -1;  // -1: the terminal's own
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
  };

  // The loop has no step of its own: each branch must move i on, or Feed would never end. A
  // sequence must come whole within one call, as nothing of a cut one is kept for the next.
  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        i = Escape(bytes, i + 1);
      } else if (c == '\r') {
        column_ = 0, pending_ = false, ++i;
      } else if (c == '\n') {
        row_ = std::min(row_ + 1, kScreenRows - 1), ++i;
      } else if (c == '\b') {
        // A held wrap counts as standing past the last column, so a backspace uses it up and
        // column_ stays.
        if (pending_) {
          pending_ = false;
        } else if (column_ > 0) {
          --column_;
        }
        ++i;
      } else if (c == 0x0f) {
        ++i;  // back to the normal character set
      } else if (c < 0x20) {
        ADD_FAILURE() << "control byte " << int(c);
        ++i;
      } else {
        i = Glyph(bytes, i);
      }
    }
  }

  const Cell& At(int row, int column) const { return cells_[row * kScreenColumns + column]; }
  int Row() const { return row_; }
  int Column() const { return column_; }

 private:
  Cell Erased() const {
    Cell cell;
    cell.background = pen_.background;
    return cell;
  }

  void Put(char32_t glyph) {
    // The wrap held since the last column was filled happens now, before the glyph is placed.
    // Nothing scrolls: on the last row the cursor only returns to column 0.
    if (pending_) {
      pending_ = false;
      column_ = 0;
      if (row_ + 1 < kScreenRows) ++row_;
    }
    Cell cell = pen_;
    cell.glyph = glyph;
    cells_[row_ * kScreenColumns + column_] = cell;
    if (column_ + 1 < kScreenColumns) {
      ++column_;
    } else {
      pending_ = true;  // wraps late (xenl)
    }
  }

  std::size_t Glyph(const std::string& bytes, std::size_t i) {
    const Utf8Char glyph = DecodeUtf8At(bytes, i);
    if (glyph.length == 0) ADD_FAILURE() << "not UTF-8 at byte " << i;
    Put(glyph.code);
    return i + std::max<std::size_t>(glyph.length, 1);
  }

  // Takes the index after ESC and returns the one after the sequence. For ESC [ 4 ; 9 H the loop
  // gathers 4;9 and Control gets it with the final H.
  std::size_t Escape(const std::string& bytes, std::size_t i) {
    if (i >= bytes.size()) return i;
    if (bytes[i] == '(') return i + 2;  // a character set
    if (bytes[i] != '[') {
      ADD_FAILURE() << "escape " << bytes[i];
      return i + 1;
    }
    ++i;
    std::string parameters;
    while (i < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[i])) || bytes[i] == ';' ||
                                bytes[i] == '?' || bytes[i] == ' '))
      parameters += bytes[i++];
    if (i >= bytes.size()) return i;
    Control(parameters, bytes[i]);
    return i + 1;
  }

  // The added semicolon ends the last number, so the list has at least one entry. An empty place
  // gives -1: 4;9 becomes 4 and 9, and no parameters at all become a single -1.
  static std::vector<int> Numbers(const std::string& parameters) {
    std::vector<int> numbers;
    std::string number;
    for (char c : parameters + ";") {
      if (c == ';') {
        numbers.push_back(number.empty() ? -1 : std::stoi(number));
        number.clear();
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        number += c;
      }
    }
    return numbers;
  }

  void Control(const std::string& parameters, char final) {
    if (!parameters.empty() && (parameters[0] == '?' || parameters.back() == ' ')) return;  // modes, cursor shape
    const std::vector<int> n = Numbers(parameters);
    const int count = n[0] < 1 ? 1 : n[0];
    auto row = cells_.begin() + row_ * kScreenColumns;
    switch (final) {
      case 'H':
        row_ = std::max(n[0], 1) - 1;
        column_ = n.size() > 1 ? std::max(n[1], 1) - 1 : 0;
        break;
      case 'G':
        column_ = count - 1;
        break;
      case 'd':
        row_ = count - 1;
        break;
      case 'C':
        column_ = std::min(column_ + count, kScreenColumns - 1);
        break;
      case 'D':
        column_ = std::max(column_ - count, 0);
        break;
      case 'A':
        row_ = std::max(row_ - count, 0);
        break;
      case 'B':
        row_ = std::min(row_ + count, kScreenRows - 1);
        break;
      case '@':
        // Cells move towards the margin starting with the last, so that none is overwritten before
        // it is copied; those pushed past the margin are lost.
        std::move_backward(row + column_, row + kScreenColumns - count, row + kScreenColumns);
        std::fill(row + column_, row + column_ + count, Erased());
        break;
      case 'P':
        std::move(row + column_ + count, row + kScreenColumns, row + column_);
        std::fill(row + kScreenColumns - count, row + kScreenColumns, Erased());
        break;
      case 'J':
        // The parameter is not looked at: both recorded clears send the cursor home first, so the
        // whole screen goes either way.
        cells_.fill(Erased());
        break;
      case 'K':
        std::fill(row + column_, row + kScreenColumns, Erased());
        break;
      case 'X':
        std::fill(row + column_, row + std::min(column_ + count, kScreenColumns), Erased());
        break;
      case 'h':
      case 'l':
        // Put overwrites and never shifts, so insert mode would leave the wrong cells.
        if (n[0] == 4) ADD_FAILURE() << "insert mode is not kept by this terminal";
        return;
      case 'm':
        Rendition(n);
        break;
      default:
        ADD_FAILURE() << "control " << final;
    }
    pending_ = false;
  }

  // Numbers apply from left to right: 0;1;33 resets the pen, then sets bold and foreground 3. A
  // bright 93 gives 93 - 90 + 8 = 11, and the -1 of an empty list resets like 0.
  void Rendition(const std::vector<int>& numbers) {
    for (int p : numbers) {
      if (p <= 0) {
        pen_ = Cell{};
      } else if (p == 1) {
        pen_.bold = true;
      } else if (p == 5) {
        pen_.blink = true;
      } else if (p == 7) {
        pen_.reverse = true;
      } else if (p >= 30 && p <= 37) {
        pen_.foreground = p - 30;
      } else if (p >= 90 && p <= 97) {
        pen_.foreground = p - 90 + 8;
      } else if (p >= 40 && p <= 47) {
        pen_.background = p - 40;
      } else {
        ADD_FAILURE() << "rendition " << p;
      }
    }
  }

  std::array<Cell, kScreenCells> cells_{};
  Cell pen_;
  int row_ = 0, column_ = 0;
  bool pending_ = false;
};

}  // namespace kwz::test
