// How a line program's screen reaches the world: a terminal gets each row as
// it ends, in colour; a pipe or a file gets plain UTF-8 lines.
#include "platform/line_backends.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal_session.h"

namespace platform {

namespace {

// Shown cursor and plain attributes, for a signal that ends the run before
// any destructor can run.
constexpr const char* kResetColourAndCursor = "\x1B[0m\x1B[?25h";
constexpr const char* kShowCursorOnly = "\x1B[?25h";

class TerminalLineBackend final : public ScreenBackend {
 public:
  TerminalLineBackend(int fd, TerminalFeatures features) : out_(fd), features_(features) {
    if (!features_.controls) features_.colour = false;
  }
  ~TerminalLineBackend() override {
    if (changeKey_ != 0) Terminal().Release(changeKey_);
  }
  TerminalLineBackend(const TerminalLineBackend&) = delete;
  TerminalLineBackend& operator=(const TerminalLineBackend&) = delete;

  /// Makes every way out of the run, a signal before the break handler
  /// included, leave the process's terminal as it was found.
  void TakeTerminal() {
    // Taken back after a hand-over, the terminal shows its cursor.
    changeKey_ = Terminal().Push([this] { Restore(); }, [this] { cursorShown_ = true; });
    if (features_.controls) {
      Terminal().SetEmergencyBytes(changeKey_, features_.colour ? kResetColourAndCursor : kShowCursorOnly);
    }
  }

  void RowEnded(const TextScreen& screen, int row) override;
  void BeforeInput(const TextScreen& screen) override;
  void AfterInput(const TextScreen& screen, bool terminalEchoed) override;
  void Cleared(const TextScreen& screen) override;
  void CursorVisible(bool visible) override;
  void Restore() override;

 private:
  // Columns 1 to `lastColumn` of a row, from plain attributes back to plain ones.
  void AppendCells(const TextScreen& screen, int row, int lastColumn);
  void Emit(std::string_view bytes) {
    out_.Write(bytes);
    restored_ = false;
  }

  FdWriter out_;
  TerminalFeatures features_;
  // BeforeInput left the terminal's cursor on a partly printed row.
  bool lineOpen_ = false;
  // Columns printed on that row; without escape sequences they are
  // overwritten with blanks when the row is printed again.
  int openLineWidth_ = 0;
  // The row that the terminal's own echo of the typed line and its Enter completed.
  int echoedRow_ = 0;
  bool cursorShown_ = true;
  bool restored_ = true;
  int changeKey_ = 0;  ///< the terminal session's key of this backend's change, 0 for none
};

void TerminalLineBackend::AppendCells(const TextScreen& screen, int row, int lastColumn) {
  restored_ = false;
  WriteRowCells(out_, screen, row, lastColumn, features_.colour);
  // Every printed row ends with a reset, so the next one starts in plain colours.
  if (features_.colour) Emit(kResetAttributes);
}

void TerminalLineBackend::RowEnded(const TextScreen& screen, int row) {
  if (row == echoedRow_) {
    // The question stands on the terminal from BeforeInput, the answer and
    // its Enter from the terminal's own echo, and the terminal's cursor is
    // already at the start of the next line. Printing the row again would
    // show the line twice; the screen's copy of it is the same text.
    echoedRow_ = 0;
    return;
  }
  echoedRow_ = 0;
  if (lineOpen_) Emit("\r");
  const int lastColumn = LastShownColumn(screen, row, features_.colour);
  AppendCells(screen, row, lastColumn);
  if (lineOpen_) {
    if (features_.controls) {
      Emit(kClearToEndOfRow);
    } else if (openLineWidth_ > lastColumn) {
      Emit(std::string(static_cast<std::size_t>(openLineWidth_ - lastColumn), ' '));
    }
  }
  Emit("\r\n");
  lineOpen_ = false;
  openLineWidth_ = 0;
  out_.Flush();
}

void TerminalLineBackend::BeforeInput(const TextScreen& screen) {
  const int row = screen.cursorRow();
  const int column = screen.cursorColumn();
  const int lastColumn = LastShownColumn(screen, row, features_.colour);
  if (lineOpen_) Emit("\r");
  AppendCells(screen, row, lastColumn);
  if (features_.controls) {
    if (lineOpen_) Emit(kClearToEndOfRow);
    Emit(CursorToColumn(column));
    CursorVisible(screen.cursorVisible());
    openLineWidth_ = lastColumn;
  } else {
    // No cursor movement: blanks take the cursor right, backspaces left.
    const int width = std::max({lastColumn, column - 1, lineOpen_ ? openLineWidth_ : 0});
    Emit(std::string(static_cast<std::size_t>(width - lastColumn), ' '));
    Emit(std::string(static_cast<std::size_t>(width - (column - 1)), '\b'));
    openLineWidth_ = width;
  }
  lineOpen_ = true;
  out_.Flush();
}

void TerminalLineBackend::AfterInput(const TextScreen& screen, bool terminalEchoed) {
  if (terminalEchoed && lineOpen_) {
    echoedRow_ = screen.cursorRow();
    lineOpen_ = false;
    openLineWidth_ = 0;
  }
}

void TerminalLineBackend::Cleared(const TextScreen& /*screen*/) {
  echoedRow_ = 0;
  if (features_.controls) {
    Emit(kClearScreen);
  } else if (lineOpen_) {
    // Nothing can be wiped; keep what the user answered and start afresh.
    Emit("\r\n");
  }
  lineOpen_ = false;
  openLineWidth_ = 0;
  out_.Flush();
}

void TerminalLineBackend::CursorVisible(bool visible) {
  if (!features_.controls || visible == cursorShown_) return;
  Emit(visible ? kShowCursor : kHideCursor);
  cursorShown_ = visible;
}

void TerminalLineBackend::Restore() {
  if (restored_) return;
  if (lineOpen_) Emit("\r\n");  // so the shell's prompt starts on a line of its own
  lineOpen_ = false;
  if (features_.colour) Emit(kResetAttributes);
  if (features_.controls) Emit(kShowCursor);
  cursorShown_ = true;
  out_.Flush();
  restored_ = true;
}

class PlainLineBackend final : public ScreenBackend {
 public:
  explicit PlainLineBackend(int fd) : out_(fd) {}

  void RowEnded(const TextScreen& screen, int row) override {
    WriteRowCells(out_, screen, row, LastShownColumn(screen, row, false), false);
    out_.Write("\n");
    out_.Flush();
  }
  // A question is written with its answer when the line ends, so a log shows
  // both on one line.
  void BeforeInput(const TextScreen& /*screen*/) override { out_.Flush(); }
  void Cleared(const TextScreen& /*screen*/) override {}
  void CursorVisible(bool /*visible*/) override {}
  void Restore() override { out_.Flush(); }

 private:
  FdWriter out_;
};

}  // namespace

std::unique_ptr<ScreenBackend> MakeTerminalLineBackend(int fd, TerminalFeatures features) {
  return std::make_unique<TerminalLineBackend>(fd, features);
}

std::unique_ptr<ScreenBackend> MakePlainLineBackend(int fd) { return std::make_unique<PlainLineBackend>(fd); }

std::unique_ptr<TextScreen> OpenLineScreen(int rows) {
  // A reader that goes away (`mavik | head`) makes writes fail with EPIPE
  // (the terminal session ignores SIGPIPE), and the screen stops writing.
  if (!isatty(STDOUT_FILENO)) return std::make_unique<TextScreen>(rows, MakePlainLineBackend(STDOUT_FILENO));
  auto backend = std::make_unique<TerminalLineBackend>(
      STDOUT_FILENO, TerminalFeaturesFor(std::getenv("NO_COLOR"), std::getenv("TERM")));
  backend->TakeTerminal();
  return std::make_unique<TextScreen>(rows, std::move(backend));
}

}  // namespace platform
