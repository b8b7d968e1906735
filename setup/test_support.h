// Helpers for the setup program's unit tests: a temporary drive C:, screen
// cells read back as CP437 text and attributes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_path.h"
#include "platform/test_dir.h"
#include "platform/test_keyboard.h"
#include "platform/text_screen.h"

namespace setup::testing {

/// A temporary directory mapped as drive C: for the life of the object.
class TempDrive {
 public:
  TempDrive() : drives_("MAVIK_DRIVES", ("C=" + dir_.path()).c_str()) { platform::ReloadDriveMap(); }
  ~TempDrive() { platform::ReloadDriveMap(); }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  /// The host path of a name on the drive ("RA/FILES.RA").
  std::string Host(std::string_view relative) const { return dir_ / relative; }
  void MakeDir(std::string_view relative) const { platform::testing::MakeDirectory(Host(relative)); }
  void Write(std::string_view relative, std::string_view bytes) const {
    platform::testing::WriteBytes(Host(relative), bytes);
  }
  std::string Read(std::string_view relative) const { return platform::testing::ReadBytes(Host(relative)); }
  bool Exists(std::string_view relative) const { return access(Host(relative).c_str(), F_OK) == 0; }

 private:
  platform::testing::TempDir dir_;
  platform::testing::ScopedEnv drives_;
};

/// The CP437 bytes of `length` cells of a row from a column.
inline std::string Cells(const platform::TextScreen& screen, int column, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(screen.At(column + i, row).ch);
  return text;
}

/// True when `text` stands at the position in one attribute; otherwise a
/// failure message says what is there.
inline ::testing::AssertionResult TextAt(const platform::TextScreen& screen, int column, int row,
                                         std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const platform::Cell& cell = screen.At(column + static_cast<int>(i), row);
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
inline ::testing::AssertionResult BlankAt(const platform::TextScreen& screen, int column, int lastColumn, int row,
                                          std::uint8_t attr) {
  return TextAt(screen, column, row, std::string(static_cast<std::size_t>(lastColumn - column + 1), ' '), attr);
}

}  // namespace setup::testing
