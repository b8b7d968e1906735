/*
 * Tests the two line backends and the choice between them by driving a TextScreen through rows,
 * prompts and clears, then comparing every byte that reaches a pipe or a pseudo-terminal. The
 * plain-backend tests check trimmed UTF-8 lines, and that a reader which went away does not stop
 * the run. The terminal-backend tests check SGR colours, the BeforeInput/AfterInput handling of a
 * question line, and what a dumb terminal gets. The OpenLineScreen tests put a pipe or a
 * pseudo-terminal on standard output, so isatty picks the backend. Each screen lives in its own
 * block, so its destructor's Restore output is written before the bytes are compared.
 */
#include "platform/line_backends.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "platform/ctrl_break.h"
#include "platform/process.h"
#include "platform/terminal_session.h"
#include "platform/test_dir.h"
#include "platform/test_screen.h"
#include "platform/test_terminal.h"

namespace platform {
namespace {

using testing::FdSwap;
using testing::Pipe;
using testing::PseudoTerminal;
using testing::Put;
using testing::ScopedEnv;

TEST(PlainBackendTest, WritesEndedRowsAsTrimmedUtf8AndNothingElse) {
  Pipe out;
  {
    // The screen is destroyed at the closing brace, flushing its writer, before out.Bytes() reads
    // the pipe.
    TextScreen screen(25, MakePlainLineBackend(out.writer()));
    screen.SetCursorVisible(false);
    screen.ClearWindow(1, 1, 25, 80, 0x07);
    // The CP437 bytes 0xFE here and 0x1B below come out as the UTF-8 glyphs in the expected text,
    // so an ESC in screen data never reaches the reader as a control byte.
    Put(screen, 1, 1, " \xFE  Create file area headers.", 14);
    screen.LineBreak();
    screen.LineBreak();  // an empty row
    Put(screen, 1, 3, "Area \x1B[2J name", 11);
    screen.WriteCell(80, 3, 0xFF, 11);  // trailing no-break space: a blank too
    screen.LineBreak();
    Put(screen, 1, 4, "Do you want? (Y/[N])", 15);
    screen.SetCursor(22, 4);
    // The plain backend's BeforeInput only flushes, so the question and the typed 'y' are written
    // together when LineBreak ends row 4.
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
    // 27 rows on a 25-row screen: rows 25 to 27 are each ended on the last row, and RowEnded
    // writes each one before the scroll replaces it, so all 27 lines appear in order.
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
  // SIGPIPE is ignored here as the terminal session does, so writing to the closed pipe fails with
  // EPIPE instead of killing the test; the old action is put back at the end.
  sigaction(SIGPIPE, &ignore, &saved);
  {
    Pipe out;
    out.CloseReader();
    TextScreen screen(25, MakePlainLineBackend(out.writer()));
    for (int row = 1; row <= 30; ++row) {
      Put(screen, 1, screen.cursorRow(), "still running", 0x07);
      screen.LineBreak();
    }
    // After 30 line breaks the cursor is on row 25: the screen keeps scrolling though every write
    // fails.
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
  // An empty NO_COLOR leaves colour on, while any other value, "no" included, turns it off;
  // TERM=dumb turns off controls and colour with them; an unset TERM gets both.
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
  // The trailing reset and cursor-show bytes are Restore's, written when the screen is destroyed.
  EXPECT_EQ(out.Bytes(),
            "\x1B[0;93mYellow\x1B[0;97mWhite\x1B[0m\r\n"
            "\x1B[0m\x1B[?25h");  // restored when the screen goes
}

TEST(TerminalBackendTest, NoColorPrintsTheGlyphsWithoutColour) {
  Pipe out;
  {
    // Features of no colour but with controls, so the cursor sequences remain.
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{false, true}));
    Put(screen, 1, 1, "Yellow", 14);
    Put(screen, 7, 1, "White\x1B\xC4", 15);
    screen.LineBreak();
  }
  // No SGR at all, yet Restore still shows the cursor because controls are on.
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
  // Each attribute gets its own pipe and screen, so the bytes are just its SGR, the cell, the
  // row's reset and the destructor's restore.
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
    // The three blanks have a black background and are dropped, while the blue-background blanks
    // of row 2 are kept because their background would show.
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
    // cursorShown_ already matches, so no sequence is sent a second time.
    screen.SetCursorVisible(false);  // no change, nothing sent
    screen.ClearWindow(1, 1, 25, 80, 0x07);
    screen.ClearWindow(19, 1, 25, 80, 0x07);  // a band: the terminal keeps its lines
    Put(screen, 1, 1, "Mavikline", 15);
    screen.LineBreak();
    // This show sequence is sent by CursorVisible; Restore sends its own again after the reset.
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
    // BeforeInput prints "Delete?" and moves to column 9 without ending the row; AfterInput(true)
    // records row 3 as echoed, so its LineBreak prints nothing and "Next" follows at once.
    screen.BeforeInput();
    screen.AfterInput(true);
    screen.WriteCell(9, 3, 'y', 0x07);
    screen.LineBreak();
    Put(screen, 1, 4, "Next", 15);
    screen.LineBreak();
  }
  // No 'y' and no CR LF for row 3: the terminal's own echo supplied them.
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
    // The second BeforeInput starts with CR and clears to the end of the row after the text, so it
    // overwrites the first copy.
    screen.BeforeInput();  // shown again: over itself, not beside itself
    // Without an echo the line stays open, and LineBreak reprints the whole row, answer included,
    // over the question, then clears the rest.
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
    // The destructor's Restore finds the line open and ends it with CR LF before showing the
    // cursor, so a shell prompt starts on a line of its own.
    screen.BeforeInput();
  }
  EXPECT_EQ(out.Bytes(), "Delete?\x1B[9G\r\n\x1B[?25h");
}

TEST(TerminalBackendTest, ADumbTerminalGetsNoEscapeSequenceAtAll) {
  Pipe out;
  {
    // A dumb terminal has neither colour nor controls: hiding the cursor and clearing emit
    // nothing, as no line is open yet.
    TextScreen screen(25, MakeTerminalLineBackend(out.writer(), TerminalFeaturesFor(nullptr, "dumb")));
    screen.SetCursorVisible(false);
    screen.ClearWindow(1, 1, 25, 80, 0x07);
    Put(screen, 1, 1, "Banner", 15);
    screen.LineBreak();
    Put(screen, 1, 2, "Delete? (Y/N)", 15);
    screen.SetCursor(15, 2);
    // With no cursor movement, width = max(13, 14, 0) = 14, so one blank is written and no
    // backspace.
    screen.BeforeInput();
    screen.AfterInput(false);
    screen.WriteCell(15, 2, 'n', 0x07);
    // The reprint is CR and the row through 'n' at column 15; openLineWidth_ 14 is not past 15, so
    // no blanks follow.
    screen.LineBreak();
    // The cursor inside the text: backspaces take the terminal's cursor back.
    Put(screen, 1, 3, "Name: [    ]", 15);
    screen.SetCursor(8, 3);
    // lastColumn 12 and column 8 give width = max(12, 7, 0) = 12: no blanks, and 12 - 7 = 5
    // backspaces leave the terminal's cursor on column 8.
    screen.BeforeInput();
  }
  // The last CR LF is Restore ending the open line; with controls off no cursor sequence follows.
  EXPECT_EQ(out.Bytes(),
            "Banner\r\n"
            "Delete? (Y/N) "
            "\rDelete? (Y/N) n\r\n"
            "Name: [    ]\b\b\b\b\b"
            "\r\n");
}

// --- Choosing the backend --------------------------------------------------------

TEST(OpenLineScreenTest, OutputThatIsNotATerminalGetsPlainLines) {
  Pipe out;
  ScopedEnv term("TERM", "xterm");
  {
    // With the pipe on standard output isatty is false, so OpenLineScreen picks the plain backend,
    // which writes nothing for the cursor or the clear.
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
  ScopedEnv noColor("NO_COLOR", nullptr);
  ScopedEnv term("TERM", "xterm");
  {
    FdSwap stdout_(STDOUT_FILENO, terminal.slave());
    EXPECT_EQ(TerminalRows(), 50);
    auto screen = OpenLineScreen(50);
    screen->SetCursorVisible(false);
    screen->ClearWindow(1, 1, 50, 80, 0x07);
    Put(*screen, 1, 1, "Mavikline v2.1", 15);
    screen->LineBreak();
    Terminal().RestoreAll();  // as RunMain does on every way out of a run
    screen.reset();
    Terminal().RestoreAll();  // the screen gave the terminal back: nothing more
  }
  // The restore bytes appear once, though RestoreAll runs twice and the screen is destroyed in
  // between: Restore returns at once while restored_ is set.
  EXPECT_EQ(terminal.Bytes(), "\x1B[?25l\x1B[H\x1B[2J\x1B[0;97mMavikline v2.1\x1B[0m\r\n\x1B[0m\x1B[?25h");
}

TEST(OpenLineScreenTest, NoColorOnATerminalKeepsTheControlsButDropsTheColours) {
  PseudoTerminal terminal(24);
  ScopedEnv noColor("NO_COLOR", "1");
  ScopedEnv term("TERM", "xterm");
  {
    FdSwap stdout_(STDOUT_FILENO, terminal.slave());
    EXPECT_EQ(TerminalRows(), 24);
    auto screen = OpenLineScreen(25);
    screen->SetCursorVisible(false);
    Put(*screen, 1, 1, "Mavikline v2.1", 15);
    screen->LineBreak();
    screen.reset();
  }
  // NO_COLOR keeps the cursor hide and show sequences but drops every SGR, the resets included.
  EXPECT_EQ(terminal.Bytes(), "\x1B[?25lMavikline v2.1\r\n\x1B[?25h");
}

TEST(OpenLineScreenTest, ABreakBeforeTheHandlerIsInstalledStillRestoresTheTerminal) {
  PseudoTerminal terminal(25);
  ScopedEnv noColor("NO_COLOR", nullptr);
  ScopedEnv term("TERM", "xterm");
  // The child dies by SIGINT, so no destructor runs; only the emergency bytes registered in
  // TakeTerminal can reset the pseudo-terminal.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(terminal.slave(), STDOUT_FILENO);
        auto screen = OpenLineScreen(25);
        screen->SetCursorVisible(false);
        Put(*screen, 1, 1, "Reading MAVIK.CFG", 14);
        screen->LineBreak();
        Terminal().InstallSignals();
        raise(SIGINT);
      },
      ::testing::KilledBySignal(SIGINT), "");
  // The reset and cursor show are the colour variant of the emergency bytes, since NO_COLOR is
  // unset.
  EXPECT_EQ(terminal.Bytes(), "\x1B[?25l\x1B[0;93mReading MAVIK.CFG\x1B[0m\r\n\x1B[0m\x1B[?25h");
}

}  // namespace
}  // namespace platform
