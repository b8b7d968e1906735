// The PC text screen: 80 columns by `rows` rows of cells (a CP437 byte and an
// attribute byte) and a cursor, mirrored to the world by a backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr int kScreenColumns = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;  ///< BIOS attribute: foreground | background << 4
};

class TextScreen;

/// Mirrors the screen to a terminal, a pipe or nothing (tests).
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  /// A line break ended `row` (1-based): a line program prints it now.
  virtual void RowEnded(const TextScreen& screen, int row) = 0;
  /// The program is about to wait for input: show what stands on the cursor's row.
  virtual void BeforeInput(const TextScreen& screen) = 0;
  /// The whole screen was cleared.
  virtual void Cleared(const TextScreen& screen) = 0;
  /// Input was read. `terminalEchoed`: the terminal itself already shows the
  /// typed line and its Enter, so the cursor's row is on screen as it stands.
  virtual void AfterInput(const TextScreen& /*screen*/, bool /*terminalEchoed*/) {}
  virtual void CursorVisible(bool visible) = 0;
  /// Rows (1-based, inclusive) that hold a message the program ends with; a
  /// full-screen backend shows them again on the normal screen when it leaves.
  virtual void KeepRowsOnExit(const TextScreen& /*screen*/, int /*firstRow*/, int /*lastRow*/) {}
  /// Leave the terminal as it was found (cursor shown, attributes reset).
  virtual void Restore() = 0;
};

/// The video memory and the cursor, acted on exactly as the BIOS does.
class TextScreen {
 public:
  TextScreen(int rows, std::unique_ptr<ScreenBackend> backend);
  ~TextScreen();  ///< restores the terminal
  TextScreen(const TextScreen&) = delete;
  TextScreen& operator=(const TextScreen&) = delete;

  int rows() const { return rows_; }
  /// Cell at a 1-based column and row.
  const Cell& At(int column, int row) const;
  int cursorColumn() const { return cursorColumn_; }  ///< 1-based
  int cursorRow() const { return cursorRow_; }        ///< 1-based
  bool cursorVisible() const { return cursorVisible_; }

  /// BIOS 02h: moves the cursor (1-based, clamped to the screen).
  void SetCursor(int column, int row);
  /// BIOS 09h at a position: one character with an attribute; the cursor stays.
  void WriteCell(int column, int row, std::uint8_t ch, std::uint8_t attr);
  /// BIOS 06h with AL = 0: blanks a window (1-based, inclusive) in `attr`.
  /// Blanking rows 1 to rows() and columns 1 to 80 counts as clearing the screen.
  void ClearWindow(int top, int left, int bottom, int right, std::uint8_t attr);
  /// Console output of a line break: column 1 of the next row, scrolling the
  /// screen up one row on the last row. The backend sees the row first.
  void LineBreak();
  /// BIOS 01h: cursor shape visible or hidden.
  void SetCursorVisible(bool visible);
  /// Tells the backend the program waits for input now.
  void BeforeInput();
  /// Tells the backend input was read (see ScreenBackend::AfterInput).
  void AfterInput(bool terminalEchoed);

  /// A row as UTF-8 text (CP437 glyphs), trailing blanks kept; for tests and backends.
  std::string RowText(int row) const;

  /// The cells of a rectangle (1-based, inclusive), row by row: what a window
  /// saves of the screen under it. Cells outside the screen read as blanks.
  std::vector<Cell> CopyOut(int top, int left, int bottom, int right) const;
  /// Puts cells saved by CopyOut back into a rectangle of the same size.
  void CopyIn(int top, int left, int bottom, int right, const std::vector<Cell>& cells);

  /// Marks rows holding the message the program ends with (see ScreenBackend).
  void KeepRowsOnExit(int firstRow, int lastRow);
  /// Hands the screen to another backend: the old one gives the terminal
  /// back, the new one shows the screen as it stands at its next BeforeInput.
  void ReplaceBackend(std::unique_ptr<ScreenBackend> backend);

 private:
  void ScrollUp();

  int rows_;
  std::vector<Cell> cells_;
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  bool cursorVisible_ = true;
  std::unique_ptr<ScreenBackend> backend_;
};

/// A screen that draws nowhere; tests read its cells.
std::unique_ptr<TextScreen> OpenHeadlessScreen(int rows);

}  // namespace platform
