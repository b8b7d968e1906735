// mavikvu's run state: the configuration it read, the header list, the
// selected header and the screen and keyboard it works on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_clock.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace viewer {

/// Most header files the list takes.
inline constexpr int kMaxHeaders = 90;
/// The last row the viewer draws on, whatever the screen's height.
inline constexpr int kLastRow = 25;
/// Where both key lines write ESC (columns 77 to 79 of the last row).
inline constexpr int kEscHintColumn = 77;

/// True for a click on the key line's ESC.
inline bool ClickOnEscHint(const platform::MouseEvent& mouse) {
  return mouse.ClickIn(kEscHintColumn, kEscHintColumn + 2, kLastRow);
}

/// One header file found beside the configuration.
struct HeaderEntry {
  std::string path;         ///< directory prefix and the name as on disk: what is opened
  std::string shownPath;    ///< directory prefix and the DOS name: what messages show
  std::string displayName;  ///< the DOS name without its extension, at most 8 columns
};

/// Where the viewer reads the date and time (tests pin them).
struct ViewerClock {
  std::function<platform::DosDate()> date = platform::GetDate;
  std::function<platform::DosTime()> time = platform::GetTime;
};

/// One run of the viewer: what every part of it reads and sets.
struct ViewerRun {
  platform::TextScreen* screen = nullptr;
  platform::Keyboard* keyboard = nullptr;
  ViewerClock clock;
  int screenRows = 25;
  bool desqviewPresent = false;
  std::string configPath = "mavik.cfg";
  std::string directoryPrefix;
  std::string sysopName;
  std::string bbsName;
  std::vector<HeaderEntry> headerList;
  int currentHeader = 0;
  int headerLines = 0;
  int titleVariableLine = 0;
  /// The selected file's lines as the last check read them, each with its newline if it had one.
  std::vector<std::string> templateLines;
};

/// Writes `text` at a column and row in a colour, as the viewer writes all
/// its text (cursor set, then console output in that colour).
void WriteAt(ViewerRun& run, int column, int row, std::string_view text, std::uint8_t colour);

/// Shows a failure message in light red from row 4 on (one row per line),
/// keeps it for the normal screen, shows the cursor and ends with exit code 0.
[[noreturn]] void FailViewer(ViewerRun& run, const std::vector<std::string>& lines);

/// Shows a message as FailViewer does, with `hint` on the key line, until a
/// key is pressed; the caller then draws its screen again.
void ShowUntilKey(ViewerRun& run, const std::vector<std::string>& lines, std::string_view hint);

/// Shows why the selected header cannot be used, as FailViewer does, until
/// a key is pressed; the caller then shows the list again.
void RefuseHeader(ViewerRun& run, const std::vector<std::string>& lines);

/// Clears the screen, puts the cursor in the top left corner, shows it and
/// ends with exit code 0: Esc in the list.
[[noreturn]] void QuitViewer(ViewerRun& run);

/// The next key (ReadKey): Tab, Ins, Del, PgUp and PgDn come back as kNoKey.
std::uint16_t ReadKey(ViewerRun& run);

/// The code ReadKey gives for keys that nothing acts on.
inline constexpr std::uint16_t kNoKey = 0xFFFE;

/// True for a letter key typed with or without Shift; `upper` is its capital.
inline bool IsLetterKey(std::uint16_t code, char upper) {
  const std::uint8_t ch = platform::KeyCharacter(code);
  return ch == static_cast<std::uint8_t>(upper) || ch == static_cast<std::uint8_t>(upper - 'A' + 'a');
}

}  // namespace viewer
