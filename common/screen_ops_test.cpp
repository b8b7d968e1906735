/*
 * Tests of the screen operations on a headless text screen. Most tests first fill every cell with
 * a marker character and colour, so each check can tell blanked or written cells from those a call
 * left alone. The tests cover how rows are chosen from the terminal height, how PutText clips and
 * where it leaves the cursor, how pieces of a line chain after the cursor, scrolling on a line
 * break, the row bands the clear calls blank, cursor visibility, and the Ctrl-Break check done
 * before each line break. Each case opens its own screen, so no case sees another's writes.
 */
#include "common/screen_ops.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "platform/ctrl_break.h"

namespace common {
namespace {

// Fills every cell with 'x' in yellow on blue, so what a call blanks or
// writes stands out from what it leaves.
void FillScreen(platform::TextScreen& screen) {
  for (int row = 1; row <= screen.rows(); ++row) {
    for (int column = 1; column <= platform::kScreenColumns; ++column) screen.WriteCell(column, row, 'x', 0x1E);
  }
}

// A blanked cell is a space in light grey, the attribute ClearScreen and ClearRows blank with, so
// a cell that only holds a space in another colour does not count as blank.
bool RowIsBlank(const platform::TextScreen& screen, int row) {
  for (int column = 1; column <= platform::kScreenColumns; ++column) {
    const platform::Cell& cell = screen.At(column, row);
    if (cell.ch != ' ' || cell.attr != colour::kLightGrey) return false;
  }
  return true;
}

// The counterpart of RowIsBlank: the row must still hold FillScreen's 'x' in 0x1E in every column.
bool RowIsUntouched(const platform::TextScreen& screen, int row) {
  for (int column = 1; column <= platform::kScreenColumns; ++column) {
    const platform::Cell& cell = screen.At(column, row);
    if (cell.ch != 'x' || cell.attr != 0x1E) return false;
  }
  return true;
}

TEST(ScreenOpsTest, ScreenRowsFollowTheTerminalHeight) {
  struct Case {
    int terminalRows, screenRows;
  };
  // 0 is what a pipe or a file reports.
  const Case cases[] = {{0, 25}, {24, 25}, {25, 25}, {42, 25}, {43, 43}, {49, 43}, {50, 50}, {60, 50}};
  // The cases sit on both sides of each threshold: 42 still gives 25, 43 and 49 give 43, and 50 or
  // more gives 50.
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenRowsForHeight(c.terminalRows), c.screenRows) << "terminal of " << c.terminalRows << " rows";
  }
}

TEST(ScreenOpsTest, PutTextWritesFromTheColumnAndLeavesTheCursorOnTheLastCharacter) {
  struct Case {
    int column, row;
    std::string text;
    int firstWritten, lastWritten;  // columns, 0 when nothing is written
    int cursorColumn, cursorRow;
  };
  // The cursor stands at column 7 of row 2 before each call.
  const Case cases[] = {
      {1, 1, "Mavikline v2.1", 1, 14, 14, 1},
      {5, 25, " \xFE  ", 5, 8, 8, 25},          // trailing blanks are written too
      {80, 3, "A", 80, 80, 80, 3},
      {78, 4, "hello", 78, 80, 80, 4},          // no wrap: past column 80 is dropped
      {10, 5, "", 0, 0, 7, 2},                  // nothing written, the cursor stays
      {81, 6, "late", 0, 0, 7, 2},
      {1, 26, "below the screen", 0, 0, 7, 2},
      {3, 7, "\x1B[2J", 3, 6, 6, 7},            // control bytes are cells like any other
  };
  // Every case starts from a fresh filled screen with the cursor at column 7 of row 2, so a case
  // that writes nothing can be seen to leave the cursor there.
  for (const Case& c : cases) {
    const auto screen = platform::OpenHeadlessScreen(25);
    FillScreen(*screen);
    screen->SetCursor(7, 2);
    PutText(*screen, c.column, c.row, c.text, colour::kYellow);
    const std::string input = "PutText(" + std::to_string(c.column) + ", " + std::to_string(c.row) + ", \"" +
                              platform::Cp437ToUtf8(c.text) + "\")";
    EXPECT_EQ(CursorColumn(*screen), c.cursorColumn) << input;
    EXPECT_EQ(CursorRow(*screen), c.cursorRow) << input;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const platform::Cell& cell = screen->At(column, row);
        // A cell counts as written only on the case's row and between firstWritten and
        // lastWritten; for {78, 4, "hello"} that is columns 78 to 80 holding 'h', 'e' and 'l',
        // with "lo" dropped.
        const bool written = c.firstWritten != 0 && row == c.row && column >= c.firstWritten &&
                             column <= c.lastWritten;
        if (written) {
          // The character index is the column less the start column; column 80 of the "hello" case
          // reads text[2], 'l'.
          EXPECT_EQ(cell.ch, static_cast<std::uint8_t>(c.text[column - c.column])) << input << " column " << column;
          EXPECT_EQ(cell.attr, colour::kYellow) << input << " column " << column;
        } else {
          EXPECT_TRUE(cell.ch == 'x' && cell.attr == 0x1E) << input << " changed column " << column << " row " << row;
        }
      }
    }
  }
}

TEST(ScreenOpsTest, PartsOfALineFollowOneAnother) {
  const auto screen = platform::OpenHeadlessScreen(25);
  SetCursor(*screen, 1, 4);
  PutTextLine(*screen, "   7 ", colour::kLightCyan);
  // PutTextLine left the cursor on column 5, the last blank of "   7 ", so "... " starts at column
  // 6 and fills 6 to 9, and "Games" then fills 10 to 14, leaving the cursor on 14.
  PutTextAfter(*screen, "... ", colour::kCyan);
  PutTextAfter(*screen, "Games", colour::kLightCyan);
  EXPECT_EQ(screen->RowText(4).substr(0, 15), "   7 ... Games ");
  EXPECT_EQ(screen->At(5, 4).attr, colour::kLightCyan);
  EXPECT_EQ(screen->At(6, 4).attr, colour::kCyan);
  EXPECT_EQ(screen->At(9, 4).attr, colour::kCyan);
  EXPECT_EQ(screen->At(10, 4).attr, colour::kLightCyan);
  EXPECT_EQ(CursorColumn(*screen), 14);
  EXPECT_EQ(CursorRow(*screen), 4);

  // A line written from column 1 of the cursor's row, wherever the cursor is.
  SetCursor(*screen, 40, 5);
  PutTextLine(*screen, "WARNING!! -> ", colour::kLightRed);
  EXPECT_EQ(screen->RowText(5).substr(0, 14), "WARNING!! ->  ");
  // The 13-character text ends on its trailing blank at column 13, where the cursor rests; column
  // 14 was never written and is blank already.
  EXPECT_EQ(CursorColumn(*screen), 13);
}

TEST(ScreenOpsTest, PutTextAndALineBreakOnTheLastRowScrollTheScreenUpOneRow) {
  const auto screen = platform::OpenHeadlessScreen(25);
  PutText(*screen, 1, 1, "top row", colour::kWhite);
  PutText(*screen, 1, 25, "last row", colour::kYellow);
  EXPECT_EQ(CursorRow(*screen), 25);  // PutText itself never scrolls
  EXPECT_EQ(screen->RowText(1).substr(0, 7), "top row");
  // The break on row 25 scrolls every row up by one: "last row" moves to row 24 with its yellow,
  // row 25 comes back blank, and "top row" is pushed off the top, so row 1 now holds the blank row
  // 2.
  LineBreak(*screen);
  EXPECT_EQ(screen->RowText(24).substr(0, 9), "last row ");
  EXPECT_EQ(screen->At(1, 24).attr, colour::kYellow);
  EXPECT_TRUE(RowIsBlank(*screen, 25));
  EXPECT_EQ(screen->RowText(1).substr(0, 7), "       ");
  EXPECT_EQ(CursorColumn(*screen), 1);
  EXPECT_EQ(CursorRow(*screen), 25);
}

TEST(ScreenOpsTest, ClearScreenBlanksTheRowsItIsGivenWithoutMovingTheCursor) {
  struct Case {
    int screenRows, rowsArgument, lastBlank;
  };
  const Case cases[] = {
      {25, 25, 25}, {43, 43, 43}, {50, 50, 50},
      {50, 25, 25},  // 25 rows of a 50-row screen, as the BIOS call would
      {25, 50, 25},  // the 50-row DESQview clear on a 25-row screen
      {43, 0, 25},   {50, 44, 25},
  };
  for (const Case& c : cases) {
    const auto screen = platform::OpenHeadlessScreen(c.screenRows);
    FillScreen(*screen);
    SetCursor(*screen, 17, 9);
    ClearScreen(*screen, c.rowsArgument);
    const std::string input =
        "ClearScreen(" + std::to_string(c.rowsArgument) + ") on " + std::to_string(c.screenRows) + " rows";
    for (int row = 1; row <= c.screenRows; ++row) {
      // Only rows up to lastBlank may be blank; a rows argument of 0 or 44 clears just 1 to 25,
      // because ClearScreen treats anything other than 43 or 50 as 25.
      if (row <= c.lastBlank) {
        EXPECT_TRUE(RowIsBlank(*screen, row)) << input << ": row " << row;
      } else {
        EXPECT_TRUE(RowIsUntouched(*screen, row)) << input << ": row " << row;
      }
    }
    EXPECT_EQ(CursorColumn(*screen), 17) << input;
    EXPECT_EQ(CursorRow(*screen), 9) << input;
  }
}

TEST(ScreenOpsTest, ClearRowsBlanksFromTheFirstRowToRow25) {
  struct Case {
    int screenRows, firstRow;
  };
  const Case cases[] = {{25, 19}, {25, 4}, {50, 19}, {43, 1}};
  for (const Case& c : cases) {
    const auto screen = platform::OpenHeadlessScreen(c.screenRows);
    FillScreen(*screen);
    SetCursor(*screen, 3, 2);
    ClearRows(*screen, c.firstRow);
    const std::string input =
        "ClearRows(" + std::to_string(c.firstRow) + ") on " + std::to_string(c.screenRows) + " rows";
    for (int row = 1; row <= c.screenRows; ++row) {
      // The bottom of the band is row 25 even on a 43- or 50-row screen, so ClearRows(19) on 50
      // rows blanks 19 to 25 and leaves rows 26 to 50 filled.
      if (row >= c.firstRow && row <= 25) {
        EXPECT_TRUE(RowIsBlank(*screen, row)) << input << ": row " << row;
      } else {
        EXPECT_TRUE(RowIsUntouched(*screen, row)) << input << ": row " << row;
      }
    }
    EXPECT_EQ(CursorColumn(*screen), 3) << input;
    EXPECT_EQ(CursorRow(*screen), 2) << input;
  }
}

TEST(ScreenOpsTest, CursorCanBeHiddenAndShown) {
  const auto screen = platform::OpenHeadlessScreen(25);
  HideCursor(*screen);
  EXPECT_FALSE(screen->cursorVisible());
  ShowCursor(*screen);
  EXPECT_TRUE(screen->cursorVisible());
}

// Thrown by the break handler, so EXPECT_THROW proves the handler ran inside LineBreak and that
// the screen's own line break after it never happened.
struct BreakHandled {};

TEST(ScreenOpsTest, ALineBreakIsABreakCheck) {
  const auto screen = platform::OpenHeadlessScreen(25);
  PutText(*screen, 1, 3, "area line", colour::kLightCyan);
  platform::SetBreakHandler([] { throw BreakHandled{}; });
  platform::RaiseBreak();
  EXPECT_THROW(LineBreak(*screen), BreakHandled);
  platform::SetBreakHandler({});
  // The handler ran before the line break: the cursor is still on the row.
  EXPECT_EQ(CursorRow(*screen), 3);
  // The handled break is no longer pending, so the second LineBreak goes through and moves the
  // cursor from row 3 to row 4.
  EXPECT_FALSE(platform::BreakPending());
  LineBreak(*screen);
  EXPECT_EQ(CursorRow(*screen), 4);
}

TEST(ScreenOpsTest, WriteTextLeavesTheCursorAfterTheTextAndStopsAtColumn80) {
  auto screen = platform::OpenHeadlessScreen(25);
  SetCursor(*screen, 3, 5);
  WriteText(*screen, "ab", colour::kYellow);
  WriteText(*screen, "c", colour::kWhite);
  EXPECT_EQ(screen->RowText(5).substr(0, 6), "  abc ");
  EXPECT_EQ(screen->At(5, 5).attr, colour::kWhite);
  EXPECT_EQ(screen->At(4, 5).attr, colour::kYellow);
  // Three characters written from column 3 fill 3 to 5, and the cursor stops after them on column
  // 6.
  EXPECT_EQ(CursorColumn(*screen), 6);

  SetCursor(*screen, 79, 6);
  WriteText(*screen, "xyz", colour::kYellow);
  // From column 79, 'x' and 'y' take columns 79 and 80 and 'z' is dropped rather than wrapped into
  // row 7; the cursor stays clamped at column 80.
  EXPECT_EQ(screen->At(80, 6).ch, 'y');
  EXPECT_EQ(screen->At(1, 7).ch, ' ');
  EXPECT_EQ(CursorColumn(*screen), 80);
  EXPECT_EQ(CursorRow(*screen), 6);
}

}  // namespace
}  // namespace common
