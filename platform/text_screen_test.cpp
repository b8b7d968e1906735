/*
 * Checks the text screen on a headless backend: the blank state it starts in, single-cell writes,
 * cursor clamping, window blanking and clipping, line breaks that scroll, and a rectangle copied
 * out and back in. Each test builds its own screen and reads the results through At, RowText and
 * the cursor getters, so no terminal is involved.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/test_screen.h"

namespace platform {
namespace {

using testing::Put;

TEST(TextScreenTest, StartsBlankInLightGreyWithTheCursorHomeAndVisible) {
  const auto screen = OpenHeadlessScreen(25);
  EXPECT_EQ(screen->rows(), 25);
  EXPECT_EQ(screen->cursorColumn(), 1);
  EXPECT_EQ(screen->cursorRow(), 1);
  EXPECT_TRUE(screen->cursorVisible());
  // The four corners of a 25-row screen must each be a space in attribute 0x07.
  for (const auto& [column, row] : {std::pair{1, 1}, {80, 1}, {1, 25}, {80, 25}}) {
    EXPECT_EQ(screen->At(column, row).ch, ' ');
    EXPECT_EQ(screen->At(column, row).attr, 0x07);
  }
}

TEST(TextScreenTest, WriteCellSetsOneCellAndLeavesTheCursor) {
  const auto screen = OpenHeadlessScreen(25);
  screen->SetCursor(5, 6);
  screen->WriteCell(80, 25, 'Z', 0x1F);
  // A byte above 0x7F is stored as it is given.
  screen->WriteCell(1, 1, 0xFE, 14);
  EXPECT_EQ(screen->At(80, 25).ch, 'Z');
  EXPECT_EQ(screen->At(80, 25).attr, 0x1F);
  EXPECT_EQ(screen->At(1, 1).ch, 0xFE);
  EXPECT_EQ(screen->At(1, 1).attr, 14);
  EXPECT_EQ(screen->At(79, 25).ch, ' ');
  EXPECT_EQ(screen->cursorColumn(), 5);
  EXPECT_EQ(screen->cursorRow(), 6);

  // Off the screen: nothing is written, and a read there sees a blank.
  screen->WriteCell(81, 1, 'X', 14);
  screen->WriteCell(1, 26, 'X', 14);
  screen->WriteCell(0, 1, 'X', 14);
  // Column 81 of row 1 would fall on the same flat index as column 1 of row 2 (0 * 80 + 80 = 1 *
  // 80 + 0), so these checks show the off-screen write did not wrap into row 2.
  EXPECT_EQ(screen->At(81, 1).ch, ' ');
  EXPECT_EQ(screen->At(1, 2).ch, ' ');
  EXPECT_EQ(screen->RowText(2), std::string(80, ' '));
}

TEST(TextScreenTest, SetCursorClampsToTheScreen) {
  struct Case {
    int column, row, wantColumn, wantRow;
  };
  // Each case is on a 43-row screen. (-5, 20) keeps row 20 and (40, 100) keeps column 40, because
  // each axis is clamped apart from the other.
  const Case cases[] = {
      {1, 1, 1, 1}, {80, 43, 80, 43}, {81, 44, 80, 43}, {0, 0, 1, 1}, {-5, 20, 1, 20}, {40, 100, 40, 43},
  };
  const auto screen = OpenHeadlessScreen(43);
  for (const Case& c : cases) {
    screen->SetCursor(c.column, c.row);
    EXPECT_EQ(screen->cursorColumn(), c.wantColumn) << "SetCursor(" << c.column << ", " << c.row << ")";
    EXPECT_EQ(screen->cursorRow(), c.wantRow) << "SetCursor(" << c.column << ", " << c.row << ")";
  }
}

TEST(TextScreenTest, ClearWindowBlanksExactlyTheWindowInItsAttribute) {
  const auto screen = OpenHeadlessScreen(25);
  // Every cell starts as 'x' in 0x1E, so any cell blanked outside the window shows up.
  for (int row = 1; row <= 25; ++row) Put(*screen, 1, row, std::string(80, 'x'), 0x1E);
  screen->SetCursor(33, 12);
  screen->ClearWindow(3, 10, 5, 20, 0x70);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool inside = row >= 3 && row <= 5 && column >= 10 && column <= 20;
      const Cell& cell = screen->At(column, row);
      EXPECT_EQ(cell.ch, inside ? ' ' : 'x') << "column " << column << " row " << row;
      EXPECT_EQ(cell.attr, inside ? 0x70 : 0x1E) << "column " << column << " row " << row;
    }
  }
  // Blanking a window must not move the cursor.
  EXPECT_EQ(screen->cursorColumn(), 33);
  EXPECT_EQ(screen->cursorRow(), 12);
}

TEST(TextScreenTest, ClearWindowClipsToTheScreenAndIgnoresAnEmptyWindow) {
  const auto screen = OpenHeadlessScreen(25);
  for (int row = 1; row <= 25; ++row) Put(*screen, 1, row, std::string(80, 'x'), 0x1E);
  // With top 6 below bottom 5, the window is empty and neither row changes.
  screen->ClearWindow(6, 1, 5, 80, 0x07);  // top below bottom
  EXPECT_EQ(screen->RowText(5), std::string(80, 'x'));
  EXPECT_EQ(screen->RowText(6), std::string(80, 'x'));
  // The 50-row clear of a DESQview start on a 25-row screen.
  screen->ClearWindow(1, 1, 50, 80, 0x07);
  // Rows 26 to 50 are clipped away, and rows 1 to 25 are all blanked.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(screen->RowText(row), std::string(80, ' ')) << "row " << row;
}

TEST(TextScreenTest, LineBreakGoesToColumnOneOfTheNextRow) {
  const auto screen = OpenHeadlessScreen(25);
  screen->SetCursor(40, 7);
  screen->LineBreak();
  EXPECT_EQ(screen->cursorColumn(), 1);
  EXPECT_EQ(screen->cursorRow(), 8);
}

TEST(TextScreenTest, LineBreakOnTheLastRowScrollsTheWholeScreenUpOneRow) {
  const auto screen = OpenHeadlessScreen(25);
  for (int row = 1; row <= 25; ++row) {
    // Each row's attribute is its own number, so the test can tell which row ended up where.
    Put(*screen, 1, row, "row " + std::to_string(row), static_cast<std::uint8_t>(row));
  }
  screen->SetCursor(12, 25);
  screen->LineBreak();
  for (int row = 1; row <= 24; ++row) {
    const std::string want = "row " + std::to_string(row + 1);
    // Taking one cell past the label checks that the blank after it came along with it, such as
    // the space after "row 10" when it moves onto row 9.
    EXPECT_EQ(screen->RowText(row).substr(0, want.size() + 1), want + " ") << "row " << row;
    EXPECT_EQ(screen->At(1, row).attr, row + 1) << "row " << row;
  }
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(screen->At(column, 25).ch, ' ') << "column " << column;
    // The new last row is light grey on black, not the attribute of the row that scrolled off.
    EXPECT_EQ(screen->At(column, 25).attr, 0x07) << "column " << column;
  }
  EXPECT_EQ(screen->cursorColumn(), 1);
  // After the scroll the cursor stays on the last row, at column 1.
  EXPECT_EQ(screen->cursorRow(), 25);
}

// --- Code page 437 -----------------------------------------------------------

TEST(TextScreenTest, ARectangleCopiedOutComesBackExactly) {
  auto screen = OpenHeadlessScreen(25);
  Put(*screen, 10, 3, "abcd", 0x1F);
  Put(*screen, 10, 4, "efgh", 0x70);
  // Two rows of four cells, saved row by row: index 4 is the first cell of the second row, 'e'.
  const std::vector<Cell> saved = screen->CopyOut(3, 10, 4, 13);
  ASSERT_EQ(saved.size(), 8u);
  EXPECT_EQ(saved[4].ch, 'e');
  EXPECT_EQ(saved[4].attr, 0x70);
  screen->ClearWindow(1, 1, 25, 80, 0x07);
  // Offset 19 of RowText is column 20, where the copy was put.
  screen->CopyIn(5, 20, 6, 23, saved);  // one row moved is a copy to another place
  EXPECT_EQ(screen->RowText(5).substr(19, 4), "abcd");
  EXPECT_EQ(screen->RowText(6).substr(19, 4), "efgh");
  EXPECT_EQ(screen->At(20, 6).attr, 0x70);
  // Column 24 is outside the four copied columns, so it stays blank.
  EXPECT_EQ(screen->At(24, 5).ch, ' ');
}

}  // namespace
}  // namespace platform
