// The screen operations every program draws with, on a platform::TextScreen.
// Positions are 1-based: columns 1-80, rows 1-screenRows.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text_screen.h"

namespace common {

/// PC text attributes used by the programs (foreground on black unless noted).
namespace colour {
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;
inline constexpr std::uint8_t kWhiteOnBlue = 0x1F;
inline constexpr std::uint8_t kBlackOnLightGrey = 0x70;
}  // namespace colour

/// 25, 43 or 50 rows from the terminal's height (50 or more gives 50, 43 to
/// 49 gives 43, anything else 25).
int DetectScreenRows();
/// 50 rows or more gives 50, 43 to 49 gives 43, else 25.
int ScreenRowsForHeight(int terminalRows);
/// DESQview is never present on this machine.
bool CheckDesqview();
/// Blanks rows 1 to 50, 1 to 43 or 1 to 25 (`rows` 50, 43, anything else).
void ClearScreen(platform::TextScreen& screen, int rows);
/// Blanks the band from `firstRow` to row 25.
void ClearRows(platform::TextScreen& screen, int firstRow);
void HideCursor(platform::TextScreen& screen);
void ShowCursor(platform::TextScreen& screen);
void SetCursor(platform::TextScreen& screen, int column, int row);
int CursorColumn(const platform::TextScreen& screen);
int CursorRow(const platform::TextScreen& screen);
/// Writes `text` from `column` to the right on `row` in one attribute; no wrap,
/// no scroll; the cursor ends on the last character written. Characters past
/// column 80 are dropped.
void PutText(platform::TextScreen& screen, int column, int row, std::string_view text,
             std::uint8_t attr);
/// Writes `text` right after the cursor (at CursorColumn + 1) on the cursor's row.
void PutTextAfter(platform::TextScreen& screen, std::string_view text, std::uint8_t attr);
/// Writes `text` at column 1 of the cursor's row.
void PutTextLine(platform::TextScreen& screen, std::string_view text, std::uint8_t attr);
/// A message line at column 1 of the cursor's row, then a line break. A line
/// longer than the screen goes on in rows of its own under the message's
/// text (after 13 blanks), so a long path is shown whole.
void PutMessageLine(platform::TextScreen& screen, std::string_view text, std::uint8_t attr);
/// Console output in the current colour: writes `text` at the cursor and
/// leaves the cursor after its last character (the full-screen programs'
/// way of writing). No wrap; characters past column 80 are dropped.
void WriteText(platform::TextScreen& screen, std::string_view text, std::uint8_t attr);
/// A line break as console output.
void LineBreak(platform::TextScreen& screen);
/// Key waits block on this machine; nothing to give up.
void ReleaseTimeSlice();

}  // namespace common
