// The PC text screen: 80 columns by `rows` rows of cells (a CP437 byte and an
// attribute byte) and a cursor, mirrored to the world by a backend.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

/// The UTF-8 glyph of a CP437 byte (box drawing, 254 a square, 1-31 and 127
/// their PC glyphs), so no byte from a file reaches the terminal raw.
const char* Cp437Glyph(std::uint8_t ch);

/// Converts CP437 text to UTF-8 glyphs.
std::string Cp437ToUtf8(std::string_view text);

/// Height of the terminal on standard output, 0 when it is not a terminal.
int TerminalRows();

/// What may be sent to a terminal besides text.
struct TerminalFeatures {
  bool colour = true;    ///< SGR colours
  bool controls = true;  ///< clearing, cursor column and cursor shape
};

/// NO_COLOR (set and not empty) turns colour off; TERM=dumb turns every
/// escape sequence off. Arguments are the variables' values or null.
TerminalFeatures TerminalFeaturesFor(const char* noColor, const char* term);

/// A line program's terminal backend writing to `fd`: a row when it ends,
/// colours as SGR.
std::unique_ptr<ScreenBackend> MakeTerminalLineBackend(int fd, TerminalFeatures features);

/// A line program's backend for output that is not a terminal: each ended row
/// as UTF-8 with trailing blanks trimmed, no escape sequences.
std::unique_ptr<ScreenBackend> MakePlainLineBackend(int fd);

/// A screen for a line program (`mavik`, `mavikdel`): SGR colours on a
/// terminal (plain when NO_COLOR is set or TERM=dumb), plain UTF-8 lines with
/// trailing blanks trimmed when standard output is not a terminal.
std::unique_ptr<TextScreen> OpenLineScreen(int rows);

/// A full-screen program's backend writing to `fd`: the alternate screen from
/// the first BeforeInput on, then at each BeforeInput only the cells that
/// changed; SGR colours (reverse video for bars without colour); a resize
/// (SIGWINCH) draws everything again. Restore leaves the alternate screen and
/// prints the rows marked by KeepRowsOnExit on the normal screen.
std::unique_ptr<ScreenBackend> MakeTerminalFullScreenBackend(int fd, TerminalFeatures features);

/// The full-screen terminal backend for `mavikcfg` and `mavikvu` on standard
/// output: the alternate screen, only changed cells sent, resizes redrawn.
/// Null, with `problem` saying why in one line, when standard input or output
/// is not a terminal, TERM is dumb, or the terminal is smaller than 80x`rows`.
/// `program` names the program in the problem text ("This program" if empty).
std::unique_ptr<ScreenBackend> MakeFullScreenBackend(int rows, std::string& problem, std::string_view program = {});

/// A screen drawn by MakeFullScreenBackend; null with `problem` set when the
/// terminal cannot hold one.
std::unique_ptr<TextScreen> OpenFullScreen(int rows, std::string& problem, std::string_view program = {});

/// A screen that draws nowhere; tests read its cells.
std::unique_ptr<TextScreen> OpenHeadlessScreen(int rows);

/// Reads one line from standard input (the DOS keyboard line input). Shows the
/// cursor's row first; the typed text and its line end are echoed onto the
/// screen as DOS would. False at the end of input.
bool ReadConsoleLine(TextScreen& screen, std::string& line);

}  // namespace platform
