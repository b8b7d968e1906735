// The video memory and its cursor. Everything here acts on cells only; what
// the world sees is the backend's business.
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/cp437.h"

namespace platform {

namespace {

// Used when the constructor gets zero or fewer rows: TextScreen(0, ...) has 25 rows.
constexpr int kDefaultRows = 25;
// The attribute the BIOS gives rows it blanks by scrolling: light grey on black.
constexpr std::uint8_t kBlankAttr = 0x07;

// A read outside the screen sees a blank, as on a screen with no such cell.
constexpr Cell kOutside{};

// Does nothing on every call, so a screen with it keeps only its cells. It stands in whenever a
// null backend is passed to the constructor or to ReplaceBackend. AfterInput and KeepRowsOnExit
// keep the base class's empty versions.
class HeadlessBackend final : public ScreenBackend {
 public:
  void RowEnded(const TextScreen& /*screen*/, int /*row*/) override {}
  void BeforeInput(const TextScreen& /*screen*/) override {}
  void Cleared(const TextScreen& /*screen*/) override {}
  void CursorVisible(bool /*visible*/) override {}
  void Restore() override {}
};

}  // namespace

// cells_ is sized from rows_, which works only because rows_ is declared before cells_ in the
// class and so is set first.
TextScreen::TextScreen(int rows, std::unique_ptr<ScreenBackend> backend)
    : rows_(rows > 0 ? rows : kDefaultRows),
      cells_(static_cast<std::size_t>(rows_) * kScreenColumns),
      backend_(backend ? std::move(backend) : std::make_unique<HeadlessBackend>()) {}

// Restore goes to whichever backend is current at the end, after any ReplaceBackend.
TextScreen::~TextScreen() { backend_->Restore(); }

const Cell& TextScreen::At(int column, int row) const {
  if (column < 1 || column > kScreenColumns || row < 1 || row > rows_) return kOutside;
  // Cells lie row by row from 0: column 3 of row 2 is at 1 * 80 + 2 = 82.
  return cells_[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)];
}

void TextScreen::SetCursor(int column, int row) {
  // Each coordinate is clamped on its own: (81, 44) on a 43-row screen gives (80, 43).
  cursorColumn_ = std::clamp(column, 1, kScreenColumns);
  cursorRow_ = std::clamp(row, 1, rows_);
}

void TextScreen::WriteCell(int column, int row, std::uint8_t ch, std::uint8_t attr) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > rows_) return;
  cells_[static_cast<std::size_t>(row - 1) * kScreenColumns + (column - 1)] = Cell{ch, attr};
}

void TextScreen::ClearWindow(int top, int left, int bottom, int right, std::uint8_t attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, rows_);
  right = std::min(right, kScreenColumns);
  // An inverted or wholly off-screen window, such as top 6 over bottom 5, writes nothing and tells
  // the backend nothing.
  if (top > bottom || left > right) return;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) WriteCell(column, row, ' ', attr);
  }
  // The test is on the clipped bounds, so a 50-row clear on a 25-row screen also counts as
  // clearing the whole screen.
  if (top == 1 && left == 1 && bottom == rows_ && right == kScreenColumns) backend_->Cleared(*this);
}

void TextScreen::LineBreak() {
  // The backend is told while the cursor is still on the ended row and before any scroll, so it
  // reads that row as it stands.
  backend_->RowEnded(*this, cursorRow_);
  cursorColumn_ = 1;
  if (cursorRow_ < rows_) {
    ++cursorRow_;
  } else {
    ScrollUp();
  }
}

void TextScreen::ScrollUp() {
  // Row 2 moves to row 1 and so on, and the last row is blanked in kBlankAttr rather than in any
  // row's attribute. The cursor is not moved, so LineBreak leaves it on the last row.
  std::copy(cells_.begin() + kScreenColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenColumns, cells_.end(), Cell{' ', kBlankAttr});
}

void TextScreen::SetCursorVisible(bool visible) {
  cursorVisible_ = visible;
  backend_->CursorVisible(visible);
}

void TextScreen::BeforeInput() { backend_->BeforeInput(*this); }

void TextScreen::AfterInput(bool terminalEchoed) { backend_->AfterInput(*this, terminalEchoed); }

std::string TextScreen::RowText(int row) const {
  std::string text;
  if (row < 1 || row > rows_) return text;
  // A row outside the screen gives an empty string. Otherwise each of the 80 cells is turned into
  // its glyph through Cp437Glyph, blanks included.
  for (int column = 1; column <= kScreenColumns; ++column) text += Cp437Glyph(At(column, row).ch);
  return text;
}

std::vector<Cell> TextScreen::CopyOut(int top, int left, int bottom, int right) const {
  std::vector<Cell> cells;
  // Nothing is clipped here: cells off the screen come from At as blanks, so rows 3–4 by columns
  // 10–13 always give 2 × 4 = 8 cells.
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) cells.push_back(At(column, row));
  }
  return cells;
}

void TextScreen::CopyIn(int top, int left, int bottom, int right, const std::vector<Cell>& cells) {
  std::size_t next = 0;
  for (int row = top; row <= bottom; ++row) {
    // Stops once the cells run out, and ignores any cells left over. A cell aimed off the screen
    // is dropped by WriteCell but still used up, so the cells after it keep their places.
    for (int column = left; column <= right && next < cells.size(); ++column, ++next) {
      WriteCell(column, row, cells[next].ch, cells[next].attr);
    }
  }
}

void TextScreen::KeepRowsOnExit(int firstRow, int lastRow) { backend_->KeepRowsOnExit(*this, firstRow, lastRow); }

void TextScreen::ReplaceBackend(std::unique_ptr<ScreenBackend> backend) {
  // The old backend gives the terminal back before the new one takes its place.
  backend_->Restore();
  backend_ = backend ? std::move(backend) : std::make_unique<HeadlessBackend>();
}

std::unique_ptr<TextScreen> OpenHeadlessScreen(int rows) {
  return std::make_unique<TextScreen>(rows, std::make_unique<HeadlessBackend>());
}

}  // namespace platform
