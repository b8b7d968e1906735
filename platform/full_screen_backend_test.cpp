/*
 * Checks the bytes the full-screen backend writes at each key wait, on resize, on hand-over and on
 * leaving, by reading them from a pipe or a pseudo-terminal after each call. The fixture builds a
 * 25-row TextScreen over a backend writing to its pipe. `Written` drains whatever a flush has put
 * there, so each check sees only the bytes sent since the previous one. The OpenFullScreen tests
 * swap standard input and output for a pseudo-terminal or a pipe, with TERM, NO_COLOR and
 * MAVIK_NO_MOUSE set per case.
 */
#include "platform/full_screen_backend.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/ctrl_break.h"
#include "platform/line_backends.h"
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

// What entering the alternate screen and clearing it sends.
constexpr std::string_view kEnter = "\x1B[?1049h\x1B[0m\x1B[H\x1B[2J";
// What leaving it sends.
constexpr std::string_view kLeave = "\x1B[0m\x1B[?25h\x1B[?1049l";

// The two sets differ only in their first member; the no-colour tests expect reverse video instead
// of SGR colours.
constexpr TerminalFeatures kColour{true, true};
constexpr TerminalFeatures kNoColour{false, true};

// What the backend wrote since the last call; it writes whole flushes, so
// no waiting is needed.
std::string Written(const Pipe& out) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    // A zero timeout makes poll report only bytes already in the pipe, so an empty pipe returns ""
    // at once instead of blocking.
    pollfd ready{out.reader(), POLLIN, 0};
    if (poll(&ready, 1, 0) <= 0) break;
    const ssize_t got = read(out.reader(), buffer, sizeof buffer);
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string all;
  for (const std::string_view part : parts) all += part;
  return all;
}

class FullScreenBackendTest : public ::testing::Test {
 protected:
  void Open(TerminalFeatures features) {
    screen_ = std::make_unique<TextScreen>(25, MakeTerminalFullScreenBackend(out_.writer(), features));
  }
  // Destroying the screen destroys its backend, whose Restore leaves the alternate screen before
  // the pipe closes.
  void TearDown() override { screen_.reset(); }

  Pipe out_;
  std::unique_ptr<TextScreen> screen_;
};

TEST_F(FullScreenBackendTest, NothingIsSentBeforeTheFirstWaitForAKey) {
  Open(kColour);
  Put(*screen_, 1, 1, "Hi", 0x1F);
  screen_->LineBreak();
  screen_->ClearWindow(1, 1, 25, 80, 0x07);
  // Changes are only recorded until BeforeInput; RowEnded and Cleared just note the screen.
  EXPECT_EQ(Written(out_), "");
}

TEST_F(FullScreenBackendTest, TheFirstWaitEntersTheAlternateScreenAndDrawsWhatIsNotBlank) {
  Open(kColour);
  Put(*screen_, 1, 1, "Hi", 0x1F);
  Put(*screen_, 79, 25, "Z", 0x0E);
  screen_->SetCursor(5, 3);
  screen_->BeforeInput();
  // The cleared terminal already shows blanks in attribute 0x07, so only "Hi" and "Z" are sent,
  // and the jump to the cursor ends the draw.
  EXPECT_EQ(Written(out_), Concat({kEnter, "\x1B[0;97;44mHi\x1B[25;79H\x1B[0;93mZ\x1B[3;5H"}));
}

TEST_F(FullScreenBackendTest, LaterWaitsSendOnlyTheCellsThatChanged) {
  Open(kColour);
  Put(*screen_, 79, 25, "Z", 0x0E);
  screen_->SetCursor(5, 3);
  screen_->BeforeInput();
  ASSERT_EQ(Written(out_), Concat({kEnter, "\x1B[25;79H\x1B[0;93mZ\x1B[3;5H"}));

  struct Case {
    const char* what;
    std::function<void(TextScreen&)> change;
    std::string sent;
  };
  // The cases run in order on one screen, and each expects only what differs from the state the
  // earlier cases left.
  const Case cases[] = {
      {"nothing changed", [](TextScreen&) {}, ""},
      {"one cell in the attribute already set", [](TextScreen& s) { Put(s, 40, 12, "X", 0x0E); },
       "\x1B[12;40HX\x1B[3;5H"},
      {"one cell in another attribute", [](TextScreen& s) { Put(s, 40, 12, "X", 0x0A); },
       "\x1B[12;40H\x1B[0;92mX\x1B[3;5H"},
      {"the same cell written again as it was", [](TextScreen& s) { Put(s, 40, 12, "X", 0x0A); }, ""},
      {"two runs on one row: one attribute change",
       [](TextScreen& s) {
         Put(s, 10, 5, "abc", 0x07);
         Put(s, 20, 5, "d", 0x07);
       },
       "\x1B[5;10H\x1B[0mabc\x1B[5;20Hd\x1B[3;5H"},
      {"a run over two attributes",
       [](TextScreen& s) {
         // Adjacent cells need no cursor move between them, only a new SGR where the attribute
         // changes.
         Put(s, 1, 6, "ab", 0x1F);
         Put(s, 3, 6, "cd", 0x0C);
       },
       "\x1B[6;1H\x1B[0;97;44mab\x1B[0;91mcd\x1B[3;5H"},
      {"a blank in another foreground looks the same", [](TextScreen& s) { Put(s, 30, 8, " ", 0x0E); }, ""},
      {"a blank on another background shows", [](TextScreen& s) { Put(s, 1, 2, " ", 0x70); },
       "\x1B[2;1H\x1B[0;30;47m \x1B[3;5H"},
      {"blink bit: the dim background", [](TextScreen& s) { Put(s, 1, 2, "b", 0xCE); },
       "\x1B[2;1H\x1B[0;93;41mb\x1B[3;5H"},
      {"a control byte from a file is its glyph", [](TextScreen& s) { Put(s, 2, 2, "\x1B\x0D", 0x07); },
       "\x1B[2;2H\x1B[0m←♪\x1B[3;5H"},
      {"box drawing", [](TextScreen& s) { Put(s, 1, 9, "\xC9\xCD\xBB", 0x0B); }, "\x1B[9;1H\x1B[0;96m╔═╗\x1B[3;5H"},
      {"the cursor hidden", [](TextScreen& s) { s.SetCursorVisible(false); }, "\x1B[?25l"},
      {"the cursor moved while hidden", [](TextScreen& s) { s.SetCursor(7, 7); }, ""},
      {"the cursor shown again", [](TextScreen& s) { s.SetCursorVisible(true); }, "\x1B[7;7H\x1B[?25h"},
      {"the last cell, then the cursor beside it",
       [](TextScreen& s) {
         // Writing column 80 leaves the cursor's place unknown, so the jump to column 79 is sent
         // even though it is next door.
         Put(s, 80, 25, "!", 0x0E);
         s.SetCursor(79, 25);
       },
       "\x1B[25;80H\x1B[0;93m!\x1B[25;79H"},
      {"the screen cleared", [](TextScreen& s) { s.ClearWindow(1, 1, 25, 80, 0x07); },
       "\x1B[2;1H\x1B[0m   \x1B[5;10H   \x1B[5;20H \x1B[6;1H    \x1B[9;1H   \x1B[12;40H \x1B[25;79H  "
       "\x1B[25;79H"},
      {"a word with a blank in it is one run", [](TextScreen& s) { Put(s, 1, 10, "to be", 0x0E); },
       "\x1B[10;1H\x1B[0;93mto be\x1B[25;79H"},
      {"a short unchanged stretch is sent again rather than jumped",
       [](TextScreen& s) {
         // After "ab" the cursor is at column 3; columns 3 and 4 cost 2 bytes as blanks against 7
         // for "\x1B[11;5H", so they are sent again.
         Put(s, 1, 11, "ab", 0x0E);
         Put(s, 5, 11, "c", 0x0E);
       },
       "\x1B[11;1Hab  c\x1B[25;79H"},
      {"a long one is jumped",
       [](TextScreen& s) {
         // From column 3 the blanks add up to the 12-byte limit before a changed cell is found, so
         // Bridges gives up and the jump is sent.
         Put(s, 1, 12, "ab", 0x0E);
         Put(s, 30, 12, "c", 0x0E);
       },
       "\x1B[12;1Hab\x1B[12;30Hc\x1B[25;79H"},
  };
  for (const Case& c : cases) {
    c.change(*screen_);
    screen_->BeforeInput();
    EXPECT_EQ(Written(out_), c.sent) << c.what;
  }
}

TEST_F(FullScreenBackendTest, WithoutColourBarsAreReverseVideoAndNoColourIsSent) {
  Open(kNoColour);
  Put(*screen_, 1, 1, "Bar", 0x70);
  Put(*screen_, 10, 1, "   ", 0x70);
  Put(*screen_, 1, 2, "Fld", 0x1F);
  Put(*screen_, 1, 3, "Txt", 0x0E);
  Put(*screen_, 1, 4, "   ", 0x0E);
  screen_->SetCursorVisible(false);
  screen_->BeforeInput();
  // The blanks at column 10 are jumped to: blanks on the plain background cannot be rewritten in
  // the reverse-video SGR without showing.
  EXPECT_EQ(Written(out_), Concat({kEnter, "\x1B[0;7mBar\x1B[1;10H   \x1B[2;1HFld\x1B[3;1H\x1B[0mTxt\x1B[?25l"}));
  // A colour change alone does not show without colours.
  Put(*screen_, 1, 3, "Txt", 0x0C);
  // Both keep whether the background is non-zero (0x1F and 0x70 both are), so without colour
  // neither cell changes its look.
  Put(*screen_, 1, 2, "Fld", 0x70);
  screen_->BeforeInput();
  EXPECT_EQ(Written(out_), "");
}

TEST_F(FullScreenBackendTest, AResizeDrawsEverythingAgain) {
  Open(kColour);
  Put(*screen_, 1, 1, "Title", 0x0F);
  Put(*screen_, 3, 20, "x", 0x07);
  screen_->SetCursorVisible(false);
  screen_->BeforeInput();
  ASSERT_EQ(Written(out_), Concat({kEnter, "\x1B[0;97mTitle\x1B[20;3H\x1B[0mx\x1B[?25l"}));
  // The backend asked the terminal session to watch resizes; the next BeforeInput takes the redraw
  // request, clears and draws everything.
  raise(SIGWINCH);
  screen_->BeforeInput();
  // The cursor was already hidden before the resize, so no hide sequence is repeated.
  EXPECT_EQ(Written(out_), "\x1B[0m\x1B[H\x1B[2J\x1B[0;97mTitle\x1B[20;3H\x1B[0mx");
  screen_->BeforeInput();
  EXPECT_EQ(Written(out_), "");
}

TEST_F(FullScreenBackendTest, AFullScreenReplacingAnotherStillRedrawsOnResize) {
  Open(kColour);
  Put(*screen_, 1, 1, "A", 0x07);
  screen_->SetCursorVisible(false);
  screen_->BeforeInput();
  ASSERT_EQ(Written(out_), Concat({kEnter, "A\x1B[?25l"}));
  Pipe second;
  // The old backend's destructor restores, leaving the alternate screen on the first pipe.
  screen_->ReplaceBackend(MakeTerminalFullScreenBackend(second.writer(), kColour));
  EXPECT_EQ(Written(out_), kLeave);
  screen_->BeforeInput();
  // A new backend knows nothing of the terminal, so it enters and draws the whole screen again.
  EXPECT_EQ(Written(second), Concat({kEnter, "A\x1B[?25l"}));
  raise(SIGWINCH);
  screen_->BeforeInput();
  EXPECT_EQ(Written(second), "\x1B[0m\x1B[H\x1B[2JA");
  // Its destructor releases its entry in the terminal session, which the next resize must not
  // reach.
  screen_.reset();
  // The last backend gone, a resize asks nothing of anyone.
  raise(SIGWINCH);
}

TEST_F(FullScreenBackendTest, LeavingShowsTheKeptRowsOnTheNormalScreenOnce) {
  struct Case {
    TerminalFeatures features;
    std::string kept;
  };
  // With colour the row's trailing blanks on a coloured background are kept; without colour they
  // are dropped.
  const Case cases[] = {
      {kColour, "\x1B[0;91mConfiguration file not found:\x1B[0m\r\n\x1B[0;97;44m C:\\RA\\MAVIK.CFG  \x1B[0m\r\n"},
      {kNoColour, "Configuration file not found:\r\n C:\\RA\\MAVIK.CFG\r\n"},
  };
  for (const Case& c : cases) {
    Pipe out;
    auto screen = std::make_unique<TextScreen>(25, MakeTerminalFullScreenBackend(out.writer(), c.features));
    Put(*screen, 1, 1, "Mavikline", 0x0F);
    screen->SetCursorVisible(false);
    screen->BeforeInput();
    Written(out);
    Put(*screen, 1, 22, "Configuration file not found:", 0x0C);
    Put(*screen, 1, 23, " C:\\RA\\MAVIK.CFG  ", 0x1F);
    screen->KeepRowsOnExit(22, 23);
    // The first RestoreAll draws the last state, leaves the alternate screen and prints the kept
    // rows; Restore then clears the kept range.
    Terminal().RestoreAll();  // as RunMain does on every way out
    // The second RestoreAll and the destructor find nothing to repeat, so the bytes after kLeave
    // are the kept rows only once.
    Terminal().RestoreAll();
    screen.reset();
    const std::string bytes = Written(out);
    // The last state is drawn, then left, then the message is printed again.
    const std::size_t leave = bytes.find(kLeave);
    ASSERT_NE(leave, std::string::npos) << bytes;
    EXPECT_NE(bytes.substr(0, leave).find("Configuration file not found:"), std::string::npos);
    EXPECT_EQ(bytes.substr(leave), Concat({kLeave, c.kept}));
  }
}

TEST_F(FullScreenBackendTest, AScreenNeverShownLeavesOnlyItsMessage) {
  Open(kColour);
  Put(*screen_, 1, 4, "No header files (*.HDR) found.", 0x0C);
  screen_->KeepRowsOnExit(4, 4);
  screen_.reset();
  // Never activated, Restore sends no enter or leave sequence, only the kept row on the normal
  // screen.
  EXPECT_EQ(Written(out_), "\x1B[0;91mNo header files (*.HDR) found.\x1B[0m\r\n");
}

TEST_F(FullScreenBackendTest, AReplacedLineScreenHandsOverTheTerminal) {
  Pipe lineOut;
  screen_ = std::make_unique<TextScreen>(25, MakeTerminalLineBackend(lineOut.writer(), kColour));
  Put(*screen_, 1, 1, "Creating MAVIK.CFG", 0x0E);
  screen_->LineBreak();
  screen_->ReplaceBackend(MakeTerminalFullScreenBackend(out_.writer(), kColour));
  // Taking over sends nothing until the first key wait.
  EXPECT_EQ(Written(out_), "");
  screen_->BeforeInput();
  EXPECT_EQ(Written(out_), Concat({kEnter, "\x1B[0;93mCreating MAVIK.CFG\x1B[2;1H"}));
  Terminal().RestoreAll();
  EXPECT_EQ(Written(out_), kLeave);
  // The line backend's output ends with its reset and cursor-show when the full-screen backend is
  // pushed over it.
  EXPECT_EQ(lineOut.Bytes(), "\x1B[0;93mCreating MAVIK.CFG\x1B[0m\r\n\x1B[0m\x1B[?25h");
}

TEST(OpenFullScreenTest, ATerminalTooSmallOrWithoutControlsGetsAOneLineProblem) {
  struct Case {
    int rows;
    unsigned short terminalRows;
    unsigned short terminalColumns;
    const char* term;
    bool inputIsTerminal;
    const char* program;
    const char* problem;  // "" when the screen opens
  };
  const Case cases[] = {
      {25, 20, 70, "xterm", true, "mavikvu",
       "mavikvu needs a terminal of at least 80x25 characters; this one is 70x20."},
      {25, 24, 80, "xterm", true, "mavikvu",
       "mavikvu needs a terminal of at least 80x25 characters; this one is 80x24."},
      {25, 25, 79, "xterm", true, "mavikcfg",
       "mavikcfg needs a terminal of at least 80x25 characters; this one is 79x25."},
      {50, 43, 80, "xterm", true, "mavikcfg",
       "mavikcfg needs a terminal of at least 80x50 characters; this one is 80x43."},
      {25, 25, 80, "dumb", true, "mavikvu", "mavikvu needs a terminal that can place the cursor; TERM is dumb."},
      {25, 25, 80, "xterm", false, "mavikvu", "mavikvu needs a terminal: its input and output must not be redirected."},
      {25, 10, 40, "xterm", true, "", "This program needs a terminal of at least 80x25 characters; this one is 40x10."},
      {25, 25, 80, "xterm", true, "mavikvu", ""},
      {43, 60, 132, "screen-256color", true, "mavikvu", ""},
  };
  for (const Case& c : cases) {
    PseudoTerminal terminal(c.terminalRows, c.terminalColumns);
    ScopedEnv term("TERM", c.term);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Starts non-empty so the cases that open a screen show that `problem` is cleared.
    std::string problem = "stale";
    {
      // The pipe's read end as standard input stands for redirected input.
      FdSwap input(STDIN_FILENO, c.inputIsTerminal ? terminal.slave() : fds[0]);
      FdSwap output(STDOUT_FILENO, terminal.slave());
      auto screen = OpenFullScreen(c.rows, problem, c.program);
      EXPECT_EQ(screen == nullptr, c.problem[0] != '\0') << c.problem;
      if (screen) {
        EXPECT_EQ(screen->rows(), c.rows);
      }
    }
    close(fds[0]);
    close(fds[1]);
    // The problem is checked after the swaps are undone, so the failure message text does not
    // depend on the swapped descriptors.
    EXPECT_EQ(problem, c.problem);
    // Refused or not, nothing is drawn before the program waits for a key.
    EXPECT_EQ(terminal.Bytes(), "") << c.problem;
  }
}

TEST(OpenFullScreenTest, NoColorGivesReverseVideoAndMavikNoMouseKeepsTheMouseOff) {
  constexpr const char* kMouseOn = "\x1B[?1000h\x1B[?1002h\x1B[?1006h";
  constexpr const char* kMouseOff = "\x1B[?1006l\x1B[?1002l\x1B[?1000l";
  struct Case {
    const char* noColor;
    const char* noMouse;
    std::string drawn;
  };
  const Case cases[] = {
      {"1", "1", "\x1B[0;7mBar\x1B[2;1H\x1B[0mok"},
      {"", "yes", "\x1B[0;30;47mBar\x1B[2;1H\x1B[0;92mok"},
      {nullptr, "1", "\x1B[0;30;47mBar\x1B[2;1H\x1B[0;92mok"},
      {nullptr, "", "\x1B[0;30;47mBar\x1B[2;1H\x1B[0;92mok"},
      {nullptr, nullptr, "\x1B[0;30;47mBar\x1B[2;1H\x1B[0;92mok"},
  };
  for (const Case& c : cases) {
    PseudoTerminal terminal(25);
    ScopedEnv noColor("NO_COLOR", c.noColor);
    ScopedEnv noMouse("MAVIK_NO_MOUSE", c.noMouse);
    ScopedEnv term("TERM", "xterm-256color");
    {
      FdSwap input(STDIN_FILENO, terminal.slave());
      FdSwap output(STDOUT_FILENO, terminal.slave());
      std::string problem;
      auto screen = OpenFullScreen(25, problem, "mavikvu");
      ASSERT_NE(screen, nullptr) << problem;
      Put(*screen, 1, 1, "Bar", 0x70);
      Put(*screen, 1, 2, "ok", 0x0A);
      screen->SetCursorVisible(false);
      screen->BeforeInput();
    }
    // Mouse reporting comes with the full screen and goes before it.
    const bool mouse = c.noMouse == nullptr || *c.noMouse == '\0';
    // Both cases end with the cursor hidden and then kLeave, written when the screen is destroyed
    // at the end of the block.
    EXPECT_EQ(terminal.Bytes(), mouse ? Concat({kMouseOn, kEnter, c.drawn, "\x1B[?25l", kMouseOff, kLeave})
                                      : Concat({kEnter, c.drawn, "\x1B[?25l", kLeave}))
        << "NO_COLOR " << (c.noColor != nullptr ? c.noColor : "unset") << ", MAVIK_NO_MOUSE "
        << (c.noMouse != nullptr ? c.noMouse : "unset");
  }
}

TEST(OpenFullScreenTest, ASignalBeforeTheBreakHandlerLeavesTheAlternateScreen) {
  PseudoTerminal terminal(25);
  ScopedEnv noColor("NO_COLOR", nullptr);
  ScopedEnv term("TERM", "xterm");
  // Runs in a child that the signal kills, so no destructor runs and only the emergency bytes set
  // at activation can leave the screen.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(terminal.slave(), STDIN_FILENO);
        dup2(terminal.slave(), STDOUT_FILENO);
        // As the setup program starts: a line screen first, then the full screen.
        auto screen = OpenLineScreen(25);
        Put(*screen, 1, 1, "Reading MAVIK.CFG", 14);
        screen->LineBreak();
        std::string problem;
        screen->ReplaceBackend(MakeFullScreenBackend(25, problem));
        screen->BeforeInput();
        Terminal().InstallSignals();
        raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  const std::string bytes = terminal.Bytes();
  ASSERT_GE(bytes.size(), kLeave.size()) << bytes;
  // The bytes written from the signal handler must be the last ones the terminal received.
  EXPECT_EQ(bytes.substr(bytes.size() - kLeave.size()), kLeave) << bytes;
  // Checks the full screen was entered before the signal, so the leave sequence is not trivially
  // present.
  EXPECT_NE(bytes.find("\x1B[?1049h"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace platform
