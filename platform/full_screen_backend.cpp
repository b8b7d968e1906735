// The full-screen programs' terminal: the alternate screen, drawn from a
// shadow copy of what the terminal shows, so a key wait sends only the cells
// that changed since the last one.
#include "platform/full_screen_backend.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal_session.h"

namespace platform {

namespace {

// For a signal that ends the process before any destructor can run: plain
// attributes, the cursor shown, the main screen back.
constexpr const char* kLeaveFullScreen = "\x1B[0m\x1B[?25h\x1B[?1049l";

// Longest stretch of unchanged cells sent again rather than jumped over.
constexpr std::size_t kMaxBridgeBytes = 12;

class FullScreenBackend final : public ScreenBackend {
 public:
  FullScreenBackend(int fd, TerminalFeatures features) : out_(fd), colour_(features.colour), mouse_(features.mouse) {
    // Taken back after a hand-over, the next draw enters the alternate
    // screen again and draws everything.
    changeKey_ = Terminal().Push([this] { Restore(); }, [this] { ForgetTerminal(); });
    // A resize ends the keyboard's wait, and its next BeforeInput redraws.
    Terminal().WatchResizes();
  }
  ~FullScreenBackend() override {
    Restore();
    Terminal().Release(changeKey_);
  }
  FullScreenBackend(const FullScreenBackend&) = delete;
  FullScreenBackend& operator=(const FullScreenBackend&) = delete;

  void RowEnded(const TextScreen& screen, int /*row*/) override { screen_ = &screen; }
  void BeforeInput(const TextScreen& screen) override {
    screen_ = &screen;
    Draw(screen);
  }
  void Cleared(const TextScreen& screen) override { screen_ = &screen; }
  void CursorVisible(bool /*visible*/) override {}
  void KeepRowsOnExit(const TextScreen& screen, int firstRow, int lastRow) override {
    screen_ = &screen;
    keepFirst_ = firstRow;
    keepLast_ = lastRow;
  }
  void Restore() override;

 private:
  void Draw(const TextScreen& screen);
  // Enters the alternate screen (and mouse reporting) unless it is there.
  void Activate();
  // Only a notice of the size needed, centred in a window that is too small.
  void DrawSizeNotice(const TextScreen& screen, const TerminalSize& size);
  void MoveTo(int column, int row);
  void SetLook(std::uint8_t attr);
  bool SameBackground(std::uint8_t a, std::uint8_t b) const;
  bool LooksSame(const Cell& a, const Cell& b) const;
  // Whether a cell shown as it is can be sent again in the terminal's
  // current attributes without changing its look.
  bool RewritesAsItIs(const Cell& cell) const;
  // Whether the unchanged cells from `column` to the next changed one are
  // cheaper to send again than a jump over them.
  bool Bridges(const TextScreen& screen, int column, int row) const;
  Cell& ShownAt(int column, int row) {
    return shown_[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)];
  }
  const Cell& ShownAt(int column, int row) const {
    return shown_[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)];
  }
  std::string SgrFor(std::uint8_t attr) const;
  void WriteKeptRows(const TextScreen& screen);
  // Nothing is known of what the terminal shows: the next draw starts afresh.
  void ForgetTerminal();

  FdWriter out_;
  bool colour_ = true;
  bool mouse_ = false;  ///< mouse reporting wanted while the screen is shown
  int changeKey_ = 0;  ///< the terminal session's key of this backend's change
  int mouseKey_ = -1;  ///< the session's key of mouse reporting, -1 when off
  // The screen's corner on a bigger terminal: the cells left of and above it.
  int columnOffset_ = 0;
  int rowOffset_ = 0;
  // The size notice is shown instead of the screen.
  bool noticeShown_ = false;
  // The screen of the latest call; it owns this backend, so it outlives it.
  const TextScreen* screen_ = nullptr;
  // On the alternate screen, drawn at least once.
  bool active_ = false;
  // What the terminal shows, row by row; sized at the first draw.
  std::vector<Cell> shown_;
  int shownRows_ = 0;
  // The terminal's cursor (0 when not known) and attributes ("" when not known).
  int terminalColumn_ = 0;
  int terminalRow_ = 0;
  std::string terminalSgr_;
  int terminalAttr_ = -1;  ///< the attribute terminalSgr_ was set for, -1 when not known
  bool cursorShown_ = true;
  int keepFirst_ = 0;
  int keepLast_ = -1;
};

std::string FullScreenBackend::SgrFor(std::uint8_t attr) const {
  if (colour_) return Sgr(attr);
  // No colours: a bar (a field, a selection) stays visible in reverse video.
  return (attr & 0x70) != 0 ? "\x1B[0;7m" : std::string(kResetAttributes);
}

bool FullScreenBackend::SameBackground(std::uint8_t a, std::uint8_t b) const {
  return colour_ ? ((a ^ b) & 0x70) == 0 : ((a & 0x70) != 0) == ((b & 0x70) != 0);
}

bool FullScreenBackend::LooksSame(const Cell& a, const Cell& b) const {
  const bool sameBackground = SameBackground(a.attr, b.attr);
  if (IsBlankGlyph(a.ch) && IsBlankGlyph(b.ch)) return sameBackground;
  if (a.ch != b.ch) return false;
  return colour_ ? a.attr == b.attr : sameBackground;
}

bool FullScreenBackend::RewritesAsItIs(const Cell& cell) const {
  if (SgrFor(cell.attr) == terminalSgr_) return true;
  return IsBlankGlyph(cell.ch) && terminalAttr_ >= 0 && SameBackground(cell.attr, static_cast<std::uint8_t>(terminalAttr_));
}

bool FullScreenBackend::Bridges(const TextScreen& screen, int column, int row) const {
  // Unchanged cells cost their glyphs' bytes, a jump over them the cursor
  // movement; the cheaper one is sent.
  std::size_t gapBytes = 0;
  for (int next = column; next <= kScreenColumns && gapBytes < kMaxBridgeBytes; ++next) {
    const Cell& cell = screen.At(next, row);
    if (!LooksSame(cell, ShownAt(next, row))) return gapBytes < CursorTo(next, row).size();
    if (!RewritesAsItIs(cell)) return false;
    gapBytes += IsBlankGlyph(cell.ch) ? 1 : std::strlen(Cp437Glyph(cell.ch));
  }
  return false;
}

void FullScreenBackend::MoveTo(int column, int row) {
  if (column == terminalColumn_ && row == terminalRow_) return;
  out_.Write(CursorTo(columnOffset_ + column, rowOffset_ + row));
  terminalColumn_ = column;
  terminalRow_ = row;
}

void FullScreenBackend::SetLook(std::uint8_t attr) {
  std::string wanted = SgrFor(attr);
  terminalAttr_ = attr;
  if (wanted == terminalSgr_) return;
  out_.Write(wanted);
  terminalSgr_ = std::move(wanted);
}

void FullScreenBackend::Activate() {
  if (active_) return;
  out_.Write(kEnterAlternateScreen);
  Terminal().SetEmergencyBytes(changeKey_, kLeaveFullScreen);
  active_ = true;
  cursorShown_ = true;
  if (mouse_ && mouseKey_ < 0) mouseKey_ = Terminal().ClaimMouseReporting();
}

void FullScreenBackend::DrawSizeNotice(const TextScreen& screen, const TerminalSize& size) {
  char text[96];
  std::snprintf(text, sizeof text, "Mavikline needs %dx%d; this window is %dx%d", kScreenColumns, screen.rows(),
                size.columns, size.rows);
  const std::string notice = std::string(text).substr(0, static_cast<std::size_t>(size.columns));
  out_.Write(kResetAttributes);
  out_.Write(kClearScreen);
  out_.Write(CursorTo((size.columns - static_cast<int>(notice.size())) / 2 + 1, (size.rows + 1) / 2));
  out_.Write(notice);
  if (cursorShown_) out_.Write(kHideCursor);
  cursorShown_ = false;
  // What the terminal shows is nothing of the screen's.
  terminalSgr_ = kResetAttributes;
  terminalAttr_ = 0x07;
  terminalColumn_ = 0;
  terminalRow_ = 0;
  noticeShown_ = true;
  Terminal().SetScreenPlace({.fits = false});
  out_.Flush();
}

void FullScreenBackend::Draw(const TextScreen& screen) {
  bool redraw = !active_ || Terminal().TakeRedrawRequest() || shownRows_ != screen.rows() || noticeShown_;
  Activate();
  // A terminal that does not tell its size is taken to be the screen's.
  const std::optional<TerminalSize> size = Terminal().Size();
  const bool known = size && size->columns > 0 && size->rows > 0;
  if (known && (size->columns < kScreenColumns || size->rows < screen.rows())) {
    if (redraw) DrawSizeNotice(screen, *size);
    return;
  }
  const int columnOffset = known ? (size->columns - kScreenColumns) / 2 : 0;
  const int rowOffset = known ? (size->rows - screen.rows()) / 2 : 0;
  if (columnOffset != columnOffset_ || rowOffset != rowOffset_) redraw = true;
  columnOffset_ = columnOffset;
  rowOffset_ = rowOffset;
  noticeShown_ = false;
  Terminal().SetScreenPlace({.columnOffset = columnOffset_, .rowOffset = rowOffset_, .fits = true});
  if (redraw) {
    // A cleared terminal shows every cell as a blank on the plain background.
    out_.Write(kResetAttributes);
    out_.Write(kClearScreen);
    terminalSgr_ = kResetAttributes;
    terminalAttr_ = 0x07;
    // The clear leaves the cursor in the terminal's corner, left of and
    // above the screen's when it is centred.
    terminalColumn_ = 1 - columnOffset_;
    terminalRow_ = 1 - rowOffset_;
    shownRows_ = screen.rows();
    shown_.assign(static_cast<std::size_t>(shownRows_) * kScreenColumns, Cell{' ', 0x07});
  }
  for (int row = 1; row <= shownRows_; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      Cell& shown = ShownAt(column, row);
      if (LooksSame(cell, shown)) {
        // Inside a run, a few unchanged cells are cheaper than a jump.
        if (column == terminalColumn_ && row == terminalRow_ && Bridges(screen, column, row)) {
          out_.Write(IsBlankGlyph(cell.ch) ? " " : Cp437Glyph(cell.ch));
          terminalColumn_ = column + 1;
        }
        continue;
      }
      MoveTo(column, row);
      SetLook(cell.attr);
      out_.Write(Cp437Glyph(cell.ch));
      shown = cell;
      // After the last column the terminal's cursor waits to wrap; its place
      // is not to be trusted.
      terminalColumn_ = column < kScreenColumns ? column + 1 : 0;
    }
  }
  if (screen.cursorVisible()) {
    MoveTo(screen.cursorColumn(), screen.cursorRow());
    if (!cursorShown_) out_.Write(kShowCursor);
    cursorShown_ = true;
  } else if (cursorShown_) {
    out_.Write(kHideCursor);
    cursorShown_ = false;
  }
  out_.Flush();
}

void FullScreenBackend::WriteKeptRows(const TextScreen& screen) {
  for (int row = std::max(keepFirst_, 1); row <= std::min(keepLast_, screen.rows()); ++row) {
    if (WriteRowCells(out_, screen, row, LastShownColumn(screen, row, colour_), colour_)) out_.Write(kResetAttributes);
    out_.Write("\r\n");
  }
}

void FullScreenBackend::ForgetTerminal() {
  active_ = false;
  noticeShown_ = false;
  terminalSgr_.clear();
  terminalAttr_ = -1;
  terminalColumn_ = 0;
  terminalRow_ = 0;
}

void FullScreenBackend::Restore() {
  if (active_) {
    // The last state, for a terminal that has no alternate screen to leave.
    if (screen_ != nullptr) Draw(*screen_);
    if (mouseKey_ >= 0) Terminal().Release(mouseKey_);
    mouseKey_ = -1;
    out_.Write(kLeaveFullScreen);
    Terminal().SetEmergencyBytes(changeKey_, nullptr);
    Terminal().SetScreenPlace({});
    ForgetTerminal();
  }
  if (screen_ != nullptr && keepFirst_ <= keepLast_) WriteKeptRows(*screen_);
  // Once only: a second Restore has no message to repeat.
  keepFirst_ = 0;
  keepLast_ = -1;
  out_.Flush();
}

}  // namespace

std::unique_ptr<ScreenBackend> MakeTerminalFullScreenBackend(int fd, TerminalFeatures features) {
  return std::make_unique<FullScreenBackend>(fd, features);
}

std::unique_ptr<ScreenBackend> MakeFullScreenBackend(int rows, std::string& problem, std::string_view program) {
  const std::string who = program.empty() ? std::string("This program") : std::string(program);
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    problem = who + " needs a terminal: its input and output must not be redirected.";
    return nullptr;
  }
  const char* noColor = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  TerminalFeatures features = TerminalFeaturesFor(noColor, term);
  // MAVIK_NO_MOUSE set and not empty: no mouse mode is asked for, and the
  // terminal's own selection works as everywhere.
  const char* noMouse = std::getenv("MAVIK_NO_MOUSE");
  features.mouse = noMouse == nullptr || *noMouse == '\0';
  if (!features.controls) {
    problem = who + " needs a terminal that can place the cursor; TERM is dumb.";
    return nullptr;
  }
  const std::optional<TerminalSize> size = Terminal().Size();
  // A terminal that does not tell its size (0x0) is given the benefit of the doubt.
  if (size && size->columns > 0 && size->rows > 0 && (size->columns < kScreenColumns || size->rows < rows)) {
    char text[160];
    std::snprintf(text, sizeof text, " needs a terminal of at least %dx%d characters; this one is %dx%d.",
                  kScreenColumns, rows, size->columns, size->rows);
    problem = who + text;
    return nullptr;
  }
  problem.clear();
  return MakeTerminalFullScreenBackend(STDOUT_FILENO, features);
}

std::unique_ptr<TextScreen> OpenFullScreen(int rows, std::string& problem, std::string_view program) {
  auto backend = MakeFullScreenBackend(rows, problem, program);
  if (!backend) return nullptr;
  return std::make_unique<TextScreen>(rows, std::move(backend));
}

}  // namespace platform
