// The BIOS video calls of the programs, on the text screen.
#include "common/screen_ops.h"

#include "platform/ctrl_break.h"
#include "platform/terminal_session.h"

namespace common {

namespace {

// Light grey on black: what the BIOS scroll call blanks with (BH = 07h).
constexpr std::uint8_t kBlank = colour::kLightGrey;
// The band ClearRows blanks always ends on the last row of a 25-row screen.
constexpr int kClearRowsBottom = 25;

}  // namespace

int ScreenRowsForHeight(int terminalRows) {
  if (terminalRows >= 50) return 50;
  if (terminalRows >= 43) return 43;
  return 25;
}

int DetectScreenRows() { return ScreenRowsForHeight(platform::TerminalRows()); }

bool CheckDesqview() { return false; }

void ClearScreen(platform::TextScreen& screen, int rows) {
  const int bottom = rows == 50 ? 50 : rows == 43 ? 43 : 25;
  screen.ClearWindow(1, 1, bottom, platform::kScreenColumns, kBlank);
}

void ClearRows(platform::TextScreen& screen, int firstRow) {
  screen.ClearWindow(firstRow, 1, kClearRowsBottom, platform::kScreenColumns, kBlank);
}

void HideCursor(platform::TextScreen& screen) { screen.SetCursorVisible(false); }

void ShowCursor(platform::TextScreen& screen) { screen.SetCursorVisible(true); }

void SetCursor(platform::TextScreen& screen, int column, int row) { screen.SetCursor(column, row); }

int CursorColumn(const platform::TextScreen& screen) { return screen.cursorColumn(); }

int CursorRow(const platform::TextScreen& screen) { return screen.cursorRow(); }

void PutText(platform::TextScreen& screen, int column, int row, std::string_view text, std::uint8_t attr) {
  if (row < 1 || row > screen.rows()) return;
  int lastWritten = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int at = column + static_cast<int>(i);
    if (at > platform::kScreenColumns) break;
    if (at < 1) continue;
    screen.WriteCell(at, row, static_cast<std::uint8_t>(text[i]), attr);
    lastWritten = at;
  }
  // The BIOS cursor was set to each character before it was written, so it
  // rests on the last one; nothing written, nothing moved.
  if (lastWritten != 0) screen.SetCursor(lastWritten, row);
}

void PutTextAfter(platform::TextScreen& screen, std::string_view text, std::uint8_t attr) {
  PutText(screen, screen.cursorColumn() + 1, screen.cursorRow(), text, attr);
}

void PutTextLine(platform::TextScreen& screen, std::string_view text, std::uint8_t attr) {
  PutText(screen, 1, screen.cursorRow(), text, attr);
}

void WriteText(platform::TextScreen& screen, std::string_view text, std::uint8_t attr) {
  const int row = screen.cursorRow();
  int column = screen.cursorColumn();
  for (const char ch : text) {
    if (column > platform::kScreenColumns) break;
    screen.WriteCell(column, row, static_cast<std::uint8_t>(ch), attr);
    ++column;
  }
  screen.SetCursor(column, row);  // clamped to column 80 at the right edge
}

void LineBreak(platform::TextScreen& screen) {
  // A line break is DOS console output, and DOS checks for Ctrl-Break there.
  platform::BreakCheck();
  screen.LineBreak();
}

void ReleaseTimeSlice() {}

}  // namespace common
