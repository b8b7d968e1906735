#include "platform/text_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ctrl_break.h"
#include "platform/process.h"
#include "platform/test_terminal.h"

namespace platform {
namespace {

using testing::FdSwap;
using testing::Pipe;
using testing::PseudoTerminal;

// Writes `text` from `column` on `row`, one cell per byte.
void Put(TextScreen& screen, int column, int row, std::string_view text, std::uint8_t attr) {
  for (const char ch : text) screen.WriteCell(column++, row, static_cast<std::uint8_t>(ch), attr);
}

/// Sets or unsets an environment variable until destroyed.
class EnvSwap {
 public:
  EnvSwap(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) saved_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvSwap() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvSwap(const EnvSwap&) = delete;
  EnvSwap& operator=(const EnvSwap&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// --- The video memory ------------------------------------------------------

TEST(TextScreenTest, StartsBlankInLightGreyWithTheCursorHomeAndVisible) {
  const auto screen = OpenHeadlessScreen(25);
  EXPECT_EQ(screen->rows(), 25);
  EXPECT_EQ(screen->cursorColumn(), 1);
  EXPECT_EQ(screen->cursorRow(), 1);
  EXPECT_TRUE(screen->cursorVisible());
  for (const auto& [column, row] : {std::pair{1, 1}, {80, 1}, {1, 25}, {80, 25}}) {
    EXPECT_EQ(screen->At(column, row).ch, ' ');
    EXPECT_EQ(screen->At(column, row).attr, 0x07);
  }
}

TEST(TextScreenTest, WriteCellSetsOneCellAndLeavesTheCursor) {
  const auto screen = OpenHeadlessScreen(25);
  screen->SetCursor(5, 6);
  screen->WriteCell(80, 25, 'Z', 0x1F);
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
  EXPECT_EQ(screen->At(81, 1).ch, ' ');
  EXPECT_EQ(screen->At(1, 2).ch, ' ');
  EXPECT_EQ(screen->RowText(2), std::string(80, ' '));
}

TEST(TextScreenTest, SetCursorClampsToTheScreen) {
  struct Case {
    int column, row, wantColumn, wantRow;
  };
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
  EXPECT_EQ(screen->cursorColumn(), 33);
  EXPECT_EQ(screen->cursorRow(), 12);
}

TEST(TextScreenTest, ClearWindowClipsToTheScreenAndIgnoresAnEmptyWindow) {
  const auto screen = OpenHeadlessScreen(25);
  for (int row = 1; row <= 25; ++row) Put(*screen, 1, row, std::string(80, 'x'), 0x1E);
  screen->ClearWindow(6, 1, 5, 80, 0x07);  // top below bottom
  EXPECT_EQ(screen->RowText(5), std::string(80, 'x'));
  EXPECT_EQ(screen->RowText(6), std::string(80, 'x'));
  // The 50-row clear of a DESQview start on a 25-row screen.
  screen->ClearWindow(1, 1, 50, 80, 0x07);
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
    Put(*screen, 1, row, "row " + std::to_string(row), static_cast<std::uint8_t>(row));
  }
  screen->SetCursor(12, 25);
  screen->LineBreak();
  for (int row = 1; row <= 24; ++row) {
    const std::string want = "row " + std::to_string(row + 1);
    EXPECT_EQ(screen->RowText(row).substr(0, want.size() + 1), want + " ") << "row " << row;
    EXPECT_EQ(screen->At(1, row).attr, row + 1) << "row " << row;
  }
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(screen->At(column, 25).ch, ' ') << "column " << column;
    EXPECT_EQ(screen->At(column, 25).attr, 0x07) << "column " << column;
  }
  EXPECT_EQ(screen->cursorColumn(), 1);
  EXPECT_EQ(screen->cursorRow(), 25);
}

// --- Code page 437 -----------------------------------------------------------

TEST(TextScreenTest, ARectangleCopiedOutComesBackExactly) {
  auto screen = OpenHeadlessScreen(25);
  Put(*screen, 10, 3, "abcd", 0x1F);
  Put(*screen, 10, 4, "efgh", 0x70);
  const std::vector<Cell> saved = screen->CopyOut(3, 10, 4, 13);
  ASSERT_EQ(saved.size(), 8u);
  EXPECT_EQ(saved[4].ch, 'e');
  EXPECT_EQ(saved[4].attr, 0x70);
  screen->ClearWindow(1, 1, 25, 80, 0x07);
  screen->CopyIn(5, 20, 6, 23, saved);  // one row moved is a copy to another place
  EXPECT_EQ(screen->RowText(5).substr(19, 4), "abcd");
  EXPECT_EQ(screen->RowText(6).substr(19, 4), "efgh");
  EXPECT_EQ(screen->At(20, 6).attr, 0x70);
  EXPECT_EQ(screen->At(24, 5).ch, ' ');
}

TEST(Cp437Test, BytesShowAsTheirPcGlyphs) {
  struct Case {
    std::uint8_t ch;
    const char* glyph;
  };
  const Case cases[] = {
      {0x00, " "},  {0x01, "☺"}, {0x02, "☻"},  {0x07, "•"},  {0x08, "◘"}, {0x09, "○"}, {0x0A, "◙"},
      {0x0D, "♪"},  {0x10, "►"}, {0x11, "◄"},  {0x1A, "→"},  {0x1B, "←"}, {0x1F, "▼"}, {' ', " "},
      {'A', "A"},   {'~', "~"},  {0x7F, "⌂"},  {0x80, "Ç"},  {0x9E, "₧"}, {0xB0, "░"}, {0xB3, "│"},
      {0xC4, "─"},  {0xC9, "╔"}, {0xCD, "═"},  {0xDA, "┌"},  {0xDB, "█"}, {0xE1, "ß"}, {0xE6, "µ"},
      {0xF9, "∙"},  {0xFA, "·"}, {0xFE, "■"},  {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_STREQ(Cp437Glyph(c.ch), c.glyph) << "byte " << int{c.ch};
}

TEST(Cp437Test, NoByteReachesTheTerminalAsAControlCode) {
  std::set<std::string> seen;
  for (int ch = 0; ch < 256; ++ch) {
    const std::string glyph = Cp437Glyph(static_cast<std::uint8_t>(ch));
    ASSERT_FALSE(glyph.empty()) << "byte " << ch;
    for (const char byte : glyph) {
      const auto b = static_cast<unsigned char>(byte);
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "byte " << ch << " gives control byte " << int{b};
    }
    // One glyph per byte; NUL and blank are the only two that look the same.
    if (ch != 0) {
      EXPECT_TRUE(seen.insert(glyph).second) << "byte " << ch << " repeats " << glyph;
    }
  }
}

TEST(Cp437Test, RowTextShowsEveryCellAsItsGlyph) {
  const auto screen = OpenHeadlessScreen(25);
  Put(*screen, 1, 2, "\xFE Area \x1B[31m\xC4", 14);
  EXPECT_EQ(screen->RowText(2), "■ Area ←[31m─" + std::string(67, ' '));
  EXPECT_EQ(Cp437ToUtf8("\x1B[2J\xC9\xCD\xBB"), "←[2J╔═╗");
}

// --- Line backends -----------------------------------------------------------

TEST(PlainBackendTest, WritesEndedRowsAsTrimmedUtf8AndNothingElse) {
  Pipe out;
  {
    TextScreen screen(25, MakePlainLineBackend(out.writer()));
    screen.SetCursorVisible(false);
    screen.ClearWindow(1, 1, 25, 80, 0x07);
    Put(screen, 1, 1, " \xFE  Create file area headers.", 14);
    screen.LineBreak();
    screen.LineBreak();  // an empty row
    Put(screen, 1, 3, "Area \x1B[2J name", 11);
    screen.WriteCell(80, 3, 0xFF, 11);  // trailing no-break space: a blank too
    screen.LineBreak();
    Put(screen, 1, 4, "Do you want? (Y/[N])", 15);
    screen.SetCursor(22, 4);
    screen.BeforeInput();
    screen.AfterInput(true);
    screen.WriteCell(22, 4, 'y', 0x07);
    screen.LineBreak();
    screen.SetCursorVisible(true);
  }
  EXPECT_EQ(out.Bytes(),
            " ■  Create file area headers.\n"
            "\n"
            "Area ←[2J name\n"
            "Do you want? (Y/[N]) y\n");
}

TEST(PlainBackendTest, ARowEndedOnTheLastRowIsWrittenBeforeTheScreenScrolls) {
  Pipe out;
  {
    TextScreen screen(25, MakePlainLineBackend(out.writer()));
    for (int row = 1; row <= 27; ++row) {
      Put(screen, 1, screen.cursorRow(), "line " + std::to_string(row), 0x07);
      screen.LineBreak();
    }
  }
  std::string want;
  for (int row = 1; row <= 27; ++row) want += "line " + std::to_string(row) + "\n";
  EXPECT_EQ(out.Bytes(), want);
}

TEST(PlainBackendTest, AReaderThatWentAwayDoesNotEndTheRun) {
  struct sigaction ignore {};
  struct sigaction saved {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &saved);
  {
    Pipe out;
    out.CloseReader();
    TextScreen screen(25, MakePlainLineBackend(out.writer()));
    for (int row = 1; row <= 30; ++row) {
      Put(screen, 1, screen.cursorRow(), "still running", 0x07);
      screen.LineBreak();
    }
    EXPECT_EQ(screen.cursorRow(), 25);
  }
  sigaction(SIGPIPE, &saved, nullptr);
}

TEST(TerminalBackendTest, FeaturesFollowNoColorAndTerm) {
  struct Case {
    const char* noColor;
    const char* term;
    bool colour, controls;
  };
  const Case cases[] = {
      {nullptr, nullptr, true, true},  {nullptr, "xterm-256color", true, true}, {"1", "xterm", false, true},
      {"", "xterm", true, true},       {"no", "screen", false, true},          {nullptr, "dumb", false, false},
      {"1", "dumb", false, false},
  };
  for (const Case& c : cases) {
    const TerminalFeatures features = TerminalFeaturesFor(c.noColor, c.term);
    const std::string input = std::string("NO_COLOR=") + (c.noColor ? c.noColor : "(unset)") +
                              " TERM=" + (c.term ? c.term : "(unset)");
    EXPECT_EQ(features.colour, c.colour) << input;
    EXPECT_EQ(features.controls, c.controls) << input;
  }
}

TEST(TerminalBackendTest, ARowIsPrintedInItsColoursThenResetAndEnded) {
  Pipe out;
  {
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{}));
    Put(screen, 1, 1, "Yellow", 14);
    Put(screen, 7, 1, "White", 15);
    screen.LineBreak();
  }
  EXPECT_EQ(out.Bytes(),
            "\x1B[0;93mYellow\x1B[0;97mWhite\x1B[0m\r\n"
            "\x1B[0m\x1B[?25h");  // restored when the screen goes
}

TEST(TerminalBackendTest, NoColorPrintsTheGlyphsWithoutColour) {
  Pipe out;
  {
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{false, true}));
    Put(screen, 1, 1, "Yellow", 14);
    Put(screen, 7, 1, "White\x1B\xC4", 15);
    screen.LineBreak();
  }
  EXPECT_EQ(out.Bytes(), "YellowWhite←─\r\n\x1B[?25h");
}

TEST(TerminalBackendTest, BiosAttributesBecomeAnsiColours) {
  struct Case {
    std::uint8_t attr;
    const char* sgr;
  };
  const Case cases[] = {
      {0x07, ""},                // plain text in the terminal's own colours
      {0x01, "\x1B[0;34m"},      // blue: BIOS bit 0 is ANSI bit 2
      {0x02, "\x1B[0;32m"},      // green
      {0x03, "\x1B[0;36m"},      // cyan
      {0x04, "\x1B[0;31m"},      // red
      {0x06, "\x1B[0;33m"},      // brown
      {0x08, "\x1B[0;90m"},      // dark grey
      {0x09, "\x1B[0;94m"},      // light blue
      {0x0A, "\x1B[0;92m"},      // light green
      {0x0B, "\x1B[0;96m"},      // light cyan
      {0x0C, "\x1B[0;91m"},      // light red
      {0x0D, "\x1B[0;95m"},      // light magenta
      {0x0E, "\x1B[0;93m"},      // yellow
      {0x0F, "\x1B[0;97m"},      // white
      {0x1F, "\x1B[0;97;44m"},   // white on blue
      {0x70, "\x1B[0;30;47m"},   // black on light grey
      {0x4E, "\x1B[0;93;41m"},   // yellow on red
      {0x17, "\x1B[0;37;44m"},   // light grey on blue
      {0x8C, "\x1B[0;91m"},      // the blink bit is not shown
  };
  for (const Case& c : cases) {
    Pipe out;
    {
      TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{}));
      screen.WriteCell(1, 1, 'X', c.attr);
      screen.LineBreak();
    }
    EXPECT_EQ(out.Bytes(), std::string(c.sgr) + "X\x1B[0m\r\n\x1B[0m\x1B[?25h") << "attribute " << int{c.attr};
  }
}

TEST(TerminalBackendTest, TrailingBlanksAreDroppedUnlessTheirBackgroundShows) {
  Pipe out;
  {
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{}));
    Put(screen, 1, 1, "ab   ", 0x0B);
    screen.LineBreak();
    Put(screen, 1, 2, "c", 0x07);
    Put(screen, 2, 2, "  ", 0x1F);
    screen.LineBreak();
  }
  EXPECT_EQ(out.Bytes(),
            "\x1B[0;96mab\x1B[0m\r\n"
            "c\x1B[0;97;44m  \x1B[0m\r\n"
            "\x1B[0m\x1B[?25h");
}

TEST(TerminalBackendTest, ClearingTheScreenClearsTheTerminalAndTheCursorShapeIsSent) {
  Pipe out;
  {
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{}));
    screen.SetCursorVisible(false);
    screen.SetCursorVisible(false);  // no change, nothing sent
    screen.ClearWindow(1, 1, 25, 80, 0x07);
    screen.ClearWindow(19, 1, 25, 80, 0x07);  // a band: the terminal keeps its lines
    Put(screen, 1, 1, "Mavikline", 15);
    screen.LineBreak();
    screen.SetCursorVisible(true);
  }
  EXPECT_EQ(out.Bytes(),
            "\x1B[?25l\x1B[H\x1B[2J"
            "\x1B[0;97mMavikline\x1B[0m\r\n"
            "\x1B[?25h"
            "\x1B[0m\x1B[?25h");
}

TEST(TerminalBackendTest, AQuestionIsShownBeforeInputAndNotRepeatedAfterTheTerminalEchoedTheAnswer) {
  Pipe out;
  {
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{}));
    screen.SetCursorVisible(false);
    Put(screen, 1, 3, "Delete?", 15);
    screen.SetCursor(9, 3);
    screen.SetCursorVisible(true);
    screen.BeforeInput();
    screen.AfterInput(true);
    screen.WriteCell(9, 3, 'y', 0x07);
    screen.LineBreak();
    Put(screen, 1, 4, "Next", 15);
    screen.LineBreak();
  }
  EXPECT_EQ(out.Bytes(),
            "\x1B[?25l\x1B[?25h"
            "\x1B[0;97mDelete?\x1B[0m\x1B[9G"
            "\x1B[0;97mNext\x1B[0m\r\n"
            "\x1B[0m\x1B[?25h");
}

TEST(TerminalBackendTest, AnAnswerTheTerminalDidNotEchoIsPrintedOverTheQuestionLine) {
  Pipe out;
  {
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{}));
    Put(screen, 1, 3, "Delete?", 15);
    screen.SetCursor(9, 3);
    screen.BeforeInput();
    screen.BeforeInput();  // shown again: over itself, not beside itself
    screen.AfterInput(false);
    screen.WriteCell(9, 3, 'y', 0x07);
    screen.LineBreak();
  }
  EXPECT_EQ(out.Bytes(),
            "\x1B[0;97mDelete?\x1B[0m\x1B[9G"
            "\r\x1B[0;97mDelete?\x1B[0m\x1B[K\x1B[9G"
            "\r\x1B[0;97mDelete?\x1B[0m y\x1B[0m\x1B[K\r\n"
            "\x1B[0m\x1B[?25h");
}

TEST(TerminalBackendTest, ALineLeftOpenAtInputIsEndedWhenTheTerminalIsRestored) {
  Pipe out;
  {
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{false, true}));
    Put(screen, 1, 1, "Delete?", 15);
    screen.SetCursor(9, 1);
    screen.BeforeInput();
  }
  EXPECT_EQ(out.Bytes(), "Delete?\x1B[9G\r\n\x1B[?25h");
}

TEST(TerminalBackendTest, ADumbTerminalGetsNoEscapeSequenceAtAll) {
  Pipe out;
  {
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeaturesFor(nullptr, "dumb")));
    screen.SetCursorVisible(false);
    screen.ClearWindow(1, 1, 25, 80, 0x07);
    Put(screen, 1, 1, "Banner", 15);
    screen.LineBreak();
    Put(screen, 1, 2, "Delete? (Y/N)", 15);
    screen.SetCursor(15, 2);
    screen.BeforeInput();
    screen.AfterInput(false);
    screen.WriteCell(15, 2, 'n', 0x07);
    screen.LineBreak();
    // The cursor inside the text: backspaces take the terminal's cursor back.
    Put(screen, 1, 3, "Name: [    ]", 15);
    screen.SetCursor(8, 3);
    screen.BeforeInput();
  }
  EXPECT_EQ(out.Bytes(),
            "Banner\r\n"
            "Delete? (Y/N) "
            "\rDelete? (Y/N) n\r\n"
            "Name: [    ]\b\b\b\b\b"
            "\r\n");
}

// --- Console line input --------------------------------------------------------

/// Standard input from a pipe the test writes into.
class ConsoleInputTest : public ::testing::Test {
 protected:
  void Feed(std::string_view bytes) {
    ASSERT_EQ(write(input_.writer(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() { input_.CloseWriter(); }

  Pipe input_;
  FdSwap stdin_{STDIN_FILENO, input_.reader()};
  std::unique_ptr<TextScreen> screen_ = OpenHeadlessScreen(25);
};

TEST_F(ConsoleInputTest, ALineIsReadWithoutItsLineEndAndEchoedAtTheCursor) {
  Feed("yes\r\nno\n");
  EndInput();
  screen_->WriteCell(12, 4, ' ', 0x1E);  // echo keeps the attribute already on a cell
  screen_->SetCursor(10, 4);
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, "yes");
  EXPECT_EQ(screen_->RowText(4).substr(0, 14), "         yes  ");
  EXPECT_EQ(screen_->At(10, 4).attr, 0x07);
  EXPECT_EQ(screen_->At(12, 4).attr, 0x1E);
  EXPECT_EQ(screen_->cursorColumn(), 1);
  EXPECT_EQ(screen_->cursorRow(), 5);

  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, "no");
  EXPECT_EQ(screen_->RowText(5).substr(0, 3), "no ");
  EXPECT_EQ(screen_->cursorRow(), 6);
}

TEST_F(ConsoleInputTest, AnEmptyLineIsALineAndTheEndOfInputIsNot) {
  Feed("\n");
  EndInput();
  std::string line = "stale";
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(screen_->cursorRow(), 2);
  EXPECT_FALSE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(screen_->cursorRow(), 2);  // nothing echoed at the end
}

TEST_F(ConsoleInputTest, ALastLineWithoutItsLineEndIsStillALine) {
  Feed("first\nY");
  EndInput();
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, "first");
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, "Y");
  EXPECT_FALSE(ReadConsoleLine(*screen_, line));
}

TEST_F(ConsoleInputTest, ALongLineIsCutAndItsRestDoesNotAnswerTheNextQuestion) {
  Feed(std::string(300, 'a') + "\nsecond\n");
  EndInput();
  screen_->SetCursor(70, 1);
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, std::string(255, 'a'));
  // The echo stops at the screen's edge and does not wrap onto the next row.
  EXPECT_EQ(screen_->RowText(1), std::string(69, ' ') + std::string(11, 'a'));
  EXPECT_EQ(screen_->RowText(2), std::string(80, ' '));
  EXPECT_EQ(screen_->cursorRow(), 2);
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, "second");
}

TEST_F(ConsoleInputTest, ATerminalThatDidNotEchoTheAnswerGetsTheWholeRow) {
  // Standard input is a pipe here, so nothing was echoed by a terminal.
  Pipe out;
  screen_ = std::make_unique<TextScreen>(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{}));
  Feed("n\n");
  Put(*screen_, 1, 1, "Delete? (Y/[N])", 15);
  screen_->SetCursor(17, 1);
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  screen_.reset();
  EXPECT_EQ(out.Bytes(),
            "\x1B[0;97mDelete? (Y/[N])\x1B[0m\x1B[17G"
            "\r\x1B[0;97mDelete? (Y/[N])\x1B[0m n\x1B[0m\x1B[K\r\n"
            "\x1B[0m\x1B[?25h");
}

struct BreakSeen {};

TEST_F(ConsoleInputTest, ABreakWhileWaitingRunsTheBreakHandler) {
  struct sigaction saved[3] = {};
  sigaction(SIGINT, nullptr, &saved[0]);
  sigaction(SIGTERM, nullptr, &saved[1]);
  sigaction(SIGHUP, nullptr, &saved[2]);
  InstallBreakSignals();
  SetBreakHandler([] { throw BreakSeen{}; });

  // No input comes: only the signal can end the wait.
  const pthread_t reader = pthread_self();
  std::thread breaker([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(reader, SIGINT);
  });
  std::string line;
  bool handled = false;
  try {
    ReadConsoleLine(*screen_, line);
  } catch (const BreakSeen&) {
    handled = true;
  }
  breaker.join();
  SetBreakHandler({});
  sigaction(SIGINT, &saved[0], nullptr);
  sigaction(SIGTERM, &saved[1], nullptr);
  sigaction(SIGHUP, &saved[2], nullptr);
  EXPECT_TRUE(handled);
  EXPECT_EQ(screen_->cursorRow(), 1);
}

// --- Choosing the backend --------------------------------------------------------

TEST(OpenLineScreenTest, OutputThatIsNotATerminalGetsPlainLines) {
  Pipe out;
  EnvSwap term("TERM", "xterm");
  {
    FdSwap stdout_(STDOUT_FILENO, out.writer());
    EXPECT_EQ(TerminalRows(), 0);
    auto screen = OpenLineScreen(25);
    screen->SetCursorVisible(false);
    screen->ClearWindow(1, 1, 25, 80, 0x07);
    Put(*screen, 1, 1, "Mavikline v2.1", 15);
    screen->LineBreak();
    screen.reset();
  }
  EXPECT_EQ(out.Bytes(), "Mavikline v2.1\n");
}

TEST(OpenLineScreenTest, ATerminalGetsColoursAndItsHeightIsKnown) {
  PseudoTerminal terminal(50);
  EnvSwap noColor("NO_COLOR", nullptr);
  EnvSwap term("TERM", "xterm");
  {
    FdSwap stdout_(STDOUT_FILENO, terminal.slave());
    EXPECT_EQ(TerminalRows(), 50);
    auto screen = OpenLineScreen(50);
    screen->SetCursorVisible(false);
    screen->ClearWindow(1, 1, 50, 80, 0x07);
    Put(*screen, 1, 1, "Mavikline v2.1", 15);
    screen->LineBreak();
    RestoreTerminal();  // as RunMain does on every way out of a run
    screen.reset();
    RestoreTerminal();  // the screen gave the terminal back: nothing more
  }
  EXPECT_EQ(terminal.Bytes(), "\x1B[?25l\x1B[H\x1B[2J\x1B[0;97mMavikline v2.1\x1B[0m\r\n\x1B[0m\x1B[?25h");
}

TEST(OpenLineScreenTest, NoColorOnATerminalKeepsTheControlsButDropsTheColours) {
  PseudoTerminal terminal(24);
  EnvSwap noColor("NO_COLOR", "1");
  EnvSwap term("TERM", "xterm");
  {
    FdSwap stdout_(STDOUT_FILENO, terminal.slave());
    EXPECT_EQ(TerminalRows(), 24);
    auto screen = OpenLineScreen(25);
    screen->SetCursorVisible(false);
    Put(*screen, 1, 1, "Mavikline v2.1", 15);
    screen->LineBreak();
    screen.reset();
  }
  EXPECT_EQ(terminal.Bytes(), "\x1B[?25lMavikline v2.1\r\n\x1B[?25h");
}

TEST(OpenLineScreenTest, ABreakBeforeTheHandlerIsInstalledStillRestoresTheTerminal) {
  PseudoTerminal terminal(25);
  EnvSwap noColor("NO_COLOR", nullptr);
  EnvSwap term("TERM", "xterm");
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(terminal.slave(), STDOUT_FILENO);
        auto screen = OpenLineScreen(25);
        screen->SetCursorVisible(false);
        Put(*screen, 1, 1, "Reading MAVIK.CFG", 14);
        screen->LineBreak();
        InstallBreakSignals();
        raise(SIGINT);
      },
      ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EQ(terminal.Bytes(), "\x1B[?25l\x1B[0;93mReading MAVIK.CFG\x1B[0m\r\n\x1B[0m\x1B[?25h");
}

}  // namespace
}  // namespace platform
