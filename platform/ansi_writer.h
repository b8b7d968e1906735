// What the two terminal backends send: buffered writes to a descriptor, the
// SGR sequences of BIOS attributes, cursor moves and rows of cells as
// glyphs. Internal to platform/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class TextScreen;

/// Plain attributes: the terminal's own colours.
inline constexpr std::string_view kResetAttributes = "\x1B[0m";
inline constexpr std::string_view kShowCursor = "\x1B[?25h";
inline constexpr std::string_view kHideCursor = "\x1B[?25l";
/// Home, then the whole screen blank.
inline constexpr std::string_view kClearScreen = "\x1B[H\x1B[2J";
/// Blanks the rest of the cursor's row.
inline constexpr std::string_view kClearToEndOfRow = "\x1B[K";
inline constexpr std::string_view kEnterAlternateScreen = "\x1B[?1049h";
inline constexpr std::string_view kLeaveAlternateScreen = "\x1B[?1049l";

/// What may be sent to a terminal besides text.
struct TerminalFeatures {
  bool colour = true;    ///< SGR colours
  bool controls = true;  ///< clearing, cursor column and cursor shape
  bool mouse = false;    ///< mouse reporting while a full screen is shown
};

/// NO_COLOR (set and not empty) turns colour off; TERM=dumb turns every
/// escape sequence off. Arguments are the variables' values or null.
TerminalFeatures TerminalFeaturesFor(const char* noColor, const char* term);

/// Collects output and writes it to a descriptor in whole pieces. A write
/// that fails for good (the reader went away) stops all later ones.
class FdWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) {
    if (!broken_) buffer_.append(bytes);
  }
  void Flush();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string buffer_;
  bool broken_ = false;
};

/// Cells that look blank whatever their foreground: NUL, space and the PC's
/// no-break space.
inline bool IsBlankGlyph(std::uint8_t ch) { return ch == 0x00 || ch == ' ' || ch == 0xFF; }

/// BIOS colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4.
constexpr int AnsiColour(int bios) { return ((bios & 1) << 2) | (bios & 2) | ((bios & 4) >> 2); }

/// The SGR sequence that sets a BIOS attribute, from the terminal's reset state.
std::string Sgr(std::uint8_t attr);

/// Moves the cursor to a 1-based column and row.
std::string CursorTo(int column, int row);

/// Moves the cursor to a 1-based column of its row.
std::string CursorToColumn(int column);

/// The last column of a row that shows anything: a glyph, or with colour a
/// blank on a coloured background (a bar the user sees); 0 for none.
int LastShownColumn(const TextScreen& screen, int row, bool colour);

/// Writes columns 1 to `lastColumn` of a row as glyphs, starting from plain
/// attributes, with an SGR sequence wherever the colour changes when
/// `colour` is on. True when it leaves attributes other than plain ones.
bool WriteRowCells(FdWriter& out, const TextScreen& screen, int row, int lastColumn, bool colour);

}  // namespace platform
