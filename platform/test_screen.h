// Helpers for tests of the text screen and of the programs drawn on it:
// cells written and read back as CP437 text and attributes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace platform::testing {

/// Writes `text` from `column` on `row`, one cell per byte, in `attr`.
inline void Put(TextScreen& screen, int column, int row, std::string_view text, std::uint8_t attr) {
  for (const char ch : text) screen.WriteCell(column++, row, static_cast<std::uint8_t>(ch), attr);
}

/// The CP437 bytes of `length` cells from a column on a row.
inline std::string CellText(const TextScreen& screen, int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(screen.At(column + i, row).ch);
  return text;
}

/// The CP437 bytes of a whole row, trailing blanks dropped.
inline std::string RowBytes(const TextScreen& screen, int row) {
  std::string text = CellText(screen, 1, row, kScreenColumns);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

/// The column of the first cell from `column` on whose attribute differs from
/// `attr`, or 0 when all `length` cells have it.
inline int FirstOtherAttr(const TextScreen& screen, int column, int row, int length, std::uint8_t attr) {
  for (int i = 0; i < length; ++i) {
    if (screen.At(column + i, row).attr != attr) return column + i;
  }
  return 0;
}

/// Whether rows from `first` to `last` hold nothing but light grey blanks.
inline bool RowsBlank(const TextScreen& screen, int first, int last) {
  for (int row = first; row <= last; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      if (cell.ch != ' ' || cell.attr != 0x07) return false;
    }
  }
  return true;
}

/// Every row as text, for failure messages.
inline std::string Dump(const TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= screen.rows(); ++row) text += screen.RowText(row) + "|\n";
  return text;
}

/// True when `text` stands at the position in one attribute; otherwise a
/// failure message says what is there.
inline ::testing::AssertionResult TextAt(const TextScreen& screen, int column, int row,
                                         std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Cell& cell = screen.At(column + static_cast<int>(i), row);
    if (cell.ch != static_cast<std::uint8_t>(text[i]) || cell.attr != attr) {
      char where[96];
      std::snprintf(where, sizeof where, "column %d row %d: byte %02X attr %02X, expected %02X attr %02X",
                    column + static_cast<int>(i), row, cell.ch, cell.attr, static_cast<std::uint8_t>(text[i]), attr);
      return ::testing::AssertionFailure() << where << "; the row reads \"" << screen.RowText(row) << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

/// True when the cells from `column` to `lastColumn` of a row are blanks in `attr`.
inline ::testing::AssertionResult BlankAt(const TextScreen& screen, int column, int lastColumn, int row,
                                          std::uint8_t attr) {
  return TextAt(screen, column, row, std::string(static_cast<std::size_t>(lastColumn - column + 1), ' '), attr);
}

}  // namespace platform::testing
