/*
 * Tests the change list of the process's one terminal session and its effect on a pseudo-terminal.
 * Changes pushed with undo and redo closures are checked in order at a release, at the end of a
 * run, at a hand-over and its take-back, and around an outside part that throws. Raw modes and
 * mouse reporting are read back from the slave side along with the bytes written to it. Signal
 * tests fork a child in its own process group with standard output on the pseudo-terminal, let a
 * break or a stop reach it, and inspect from the parent what it left behind.
 */
#include "platform/terminal_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/ctrl_break.h"
#include "platform/process.h"
#include "platform/test_terminal.h"

namespace platform {
namespace {

using testing::FdSwap;
using testing::Pipe;
using testing::PseudoTerminal;

// The same sequences the session writes, so the pseudo-terminal's output can be compared byte for
// byte.
constexpr std::string_view kMouseOn = "\x1B[?1000h\x1B[?1002h\x1B[?1006h";
constexpr std::string_view kMouseOff = "\x1B[?1006l\x1B[?1002l\x1B[?1000l";

// Raw here means canonical mode and echo both off, two of the bits ClaimRawInput clears; a failing
// tcgetattr counts as not raw.
bool IsRaw(int fd) {
  termios modes{};
  return tcgetattr(fd, &modes) == 0 && (modes.c_lflag & (ICANON | ECHO)) == 0;
}

// Runs `child` in a forked process with standard output on `terminal` and
// gives its wait status; the child's exit code is 0 when `child` returns
// true. The child has a process group of its own, as a shell's job does, so
// a stop signal stops it.
int InChild(const PseudoTerminal& terminal, const std::function<bool()>& child,
            const std::function<void(pid_t)>& meanwhile = {}) {
  // Flushed before the fork so that stdio output buffered in the parent is not written a second
  // time by the child.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    dup2(terminal.slave(), STDOUT_FILENO);
    // _exit skips the atexit handlers and static destructors that the child shares with the test
    // process.
    _exit(child() ? 0 : 1);
  }
  // meanwhile runs before the final waitpid, so it can see the child stopped and continue it; a
  // plain waitpid does not return for a stopped child.
  if (meanwhile) meanwhile(pid);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// Standard input on a pseudo-terminal in the cooked modes a shell leaves, so
// the session has a terminal to change. Standard output goes there only
// where a test says so, and failures are printed after.
class TerminalSessionTest : public ::testing::Test {
 protected:
  PseudoTerminal terminal_{25, 80, false};
  FdSwap stdin_{STDIN_FILENO, terminal_.slave()};
};

// Pushed in the order screen, keyboard, failing, released; the undos must run latest first, each
// at most once, and a throwing undo must not stop the rest.
TEST(TerminalChangesTest, UndoneTheLatestFirstAtTheEndOfARunAndOnceWhenReleased) {
  std::string order;
  const int screen = Terminal().Push([&] { order += "screen;"; });
  const int keyboard = Terminal().Push([&] { order += "keyboard;"; });
  const int failing = Terminal().Push([] { throw std::runtime_error("terminal gone"); });
  const int released = Terminal().Push([&] { order += "released;"; });
  Terminal().Release(released);
  EXPECT_EQ(order, "released;") << "its owner gave the part back";
  order.clear();
  EXPECT_EQ(RunMain([] { EndRun(1); }), 1);
  EXPECT_EQ(order, "keyboard;screen;") << "a failing undo does not stop the others";
  order.clear();
  // Screen and keyboard ran at the end of the run yet stay registered, so this release runs
  // screen's undo again.
  Terminal().Release(screen);
  Terminal().Release(failing);
  EXPECT_EQ(order, "screen;");
  order.clear();
  Terminal().RestoreAll();
  EXPECT_EQ(order, "keyboard;");
  Terminal().Release(keyboard);
  order.clear();
  Terminal().RestoreAll();
  EXPECT_EQ(order, "");
}

TEST(TerminalChangesTest, AHandOverUndoesEverythingAndATakeBackRedoesItAndAsksForARedraw) {
  std::string order;
  const int screen = Terminal().Push([&] { order += "-screen;"; }, [&] { order += "+screen;"; });
  const int modes = Terminal().Push([&] { order += "-modes;"; }, [&] { order += "+modes;"; });
  // Clears a redraw request left by earlier code, so the checks below see only this take-back's.
  Terminal().TakeRedrawRequest();
  Terminal().HandOver();
  Terminal().HandOver();  // already handed over: nothing undone twice
  EXPECT_TRUE(Terminal().handedOver());
  EXPECT_EQ(order, "-modes;-screen;");
  // A hand-over alone asks for no redraw; only TakeBack sets the flag.
  EXPECT_FALSE(Terminal().TakeRedrawRequest());
  order.clear();
  Terminal().TakeBack();
  EXPECT_FALSE(Terminal().handedOver());
  EXPECT_EQ(order, "+screen;+modes;");
  EXPECT_TRUE(Terminal().TakeRedrawRequest());
  EXPECT_FALSE(Terminal().TakeRedrawRequest()) << "one redraw per take-back";
  // Outside (an editor), the terminal is handed over; it comes back even
  // when the outside part fails.
  order.clear();
  EXPECT_THROW(Terminal().RunHandedOver([&] {
    EXPECT_TRUE(Terminal().handedOver());
    order += "editor;";
    throw std::runtime_error("no editor");
  }),
               std::runtime_error);
  // The take-back runs in a destructor while the exception unwinds, so the redos follow "editor;"
  // and the throw still reaches EXPECT_THROW.
  EXPECT_EQ(order, "-modes;-screen;editor;+screen;+modes;");
  EXPECT_FALSE(Terminal().handedOver());
  Terminal().Release(modes);
  Terminal().Release(screen);
}

TEST_F(TerminalSessionTest, RawInputAndMouseReportingAreGivenBackAndTakenAgain) {
  termios cooked{};
  ASSERT_EQ(tcgetattr(terminal_.slave(), &cooked), 0);
  termios claimed{}, handedOver{}, takenBack{}, released{};
  std::string claimedBytes, handedOverBytes, takenBackBytes, releasedBytes;
  {
    // Standard output is on the pseudo-terminal only inside this block, so the mouse bytes land
    // where Bytes() reads them.
    FdSwap stdout_(STDOUT_FILENO, terminal_.slave());
    const std::optional<int> raw = Terminal().ClaimRawInput();
    ASSERT_TRUE(raw);
    const int mouse = Terminal().ClaimMouseReporting();
    tcgetattr(terminal_.slave(), &claimed);
    // Each expectation below holds only that step's sequence, so each read sees just the bytes
    // since the previous one.
    claimedBytes = terminal_.Bytes();
    Terminal().HandOver();
    tcgetattr(terminal_.slave(), &handedOver);
    handedOverBytes = terminal_.Bytes();
    Terminal().TakeBack();
    tcgetattr(terminal_.slave(), &takenBack);
    takenBackBytes = terminal_.Bytes();
    Terminal().Release(mouse);
    Terminal().Release(*raw);
    tcgetattr(terminal_.slave(), &released);
    releasedBytes = terminal_.Bytes();
  }
  EXPECT_EQ(claimed.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(claimed.c_cc[VSUSP], _POSIX_VDISABLE) << "Ctrl-Z is a key";
  EXPECT_NE(claimed.c_lflag & ISIG, 0u) << "Ctrl-C is still the break";
  EXPECT_EQ(claimedBytes, kMouseOn);
  // Only the flag words that ClaimRawInput clears bits in are compared with the cooked modes.
  EXPECT_EQ(handedOver.c_lflag, cooked.c_lflag);
  EXPECT_EQ(handedOver.c_iflag, cooked.c_iflag);
  EXPECT_EQ(handedOverBytes, kMouseOff);
  EXPECT_EQ(takenBack.c_lflag, claimed.c_lflag);
  EXPECT_EQ(takenBackBytes, kMouseOn);
  EXPECT_EQ(released.c_lflag, cooked.c_lflag);
  EXPECT_EQ(releasedBytes, kMouseOff);
}

// A pipe fails isatty, so nothing is pushed and no change is left registered for later tests.
TEST(TerminalInputTest, NoRawInputWithoutATerminal) {
  Pipe input;
  FdSwap stdin_(STDIN_FILENO, input.reader());
  EXPECT_FALSE(Terminal().ClaimRawInput());
}

// With no break handler, OnBreakSignal runs the emergency undo and then the signal's default
// action. Latest first means mouse off, then the raw change's saved modes (no bytes), then the
// screen's literal.
TEST_F(TerminalSessionTest, BeforeAHandlerABreakSignalUndoesEveryChangeAndEndsTheProcess) {
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    const int status = InChild(terminal_, [signalNumber] {
      Terminal().InstallSignals();
      const int screen = Terminal().Push([] {});
      Terminal().SetEmergencyBytes(screen, "\x1B[0m\x1B[?25h");
      Terminal().ClaimRawInput();
      Terminal().ClaimMouseReporting();
      raise(signalNumber);
      return false;  // not reached when the signal ends the process
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << signalNumber;
    EXPECT_EQ(terminal_.Bytes(), std::string(kMouseOn) + std::string(kMouseOff) + "\x1B[0m\x1B[?25h")
        << "the latest change first";
    EXPECT_FALSE(IsRaw(terminal_.slave())) << signalNumber;
  }
}

// SIGTSTP from outside runs OnStop, which undoes through the emergency slots before stopping, and
// the next wait takes the terminal back; StopProcess runs the undos itself before raising.
TEST_F(TerminalSessionTest, AStopGivesTheTerminalBackAndTheContinueTakesItAgain) {
  struct Case {
    const char* what;
    std::function<void()> stop;
  };
  const Case cases[] = {
      {"SIGTSTP from outside", [] {
         raise(SIGTSTP);
         // The next wait for input takes the terminal back.
         Terminal().WaitForInput(0);
       }},
      {"StopProcess (Ctrl-Z)", [] { Terminal().StopProcess(); }},
  };
  for (const Case& c : cases) {
    std::string whileStopped;
    bool rawWhileStopped = true;
    const int status = InChild(
        terminal_,
        [&c] {
          Terminal().InstallSignals();
          Terminal().TakeRedrawRequest();
          const int mouse = Terminal().ClaimMouseReporting();
          const std::optional<int> raw = Terminal().ClaimRawInput();
          if (!raw) return false;
          c.stop();
          // The redraw request shows that TakeBack ran, since it was cleared before the claims.
          const bool ok = IsRaw(STDIN_FILENO) && Terminal().TakeRedrawRequest();
          Terminal().Release(*raw);
          Terminal().Release(mouse);
          return ok;
        },
        [&](pid_t child) {
          int status = 0;
          // WUNTRACED makes waitpid report the stop, not only the exit.
          waitpid(child, &status, WUNTRACED);
          EXPECT_TRUE(WIFSTOPPED(status)) << c.what;
          rawWhileStopped = IsRaw(terminal_.slave());
          whileStopped = terminal_.Bytes();
          kill(child, SIGCONT);
        });
    EXPECT_FALSE(rawWhileStopped) << c.what;
    EXPECT_EQ(whileStopped, std::string(kMouseOn) + std::string(kMouseOff)) << c.what;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": raw again and redrawn";
    // The bytes since the parent's read while stopped: the redo's mouse on at the take-back and
    // the release's mouse off.
    EXPECT_EQ(terminal_.Bytes(), std::string(kMouseOn) + std::string(kMouseOff)) << c.what;
    EXPECT_FALSE(IsRaw(terminal_.slave())) << c.what;
  }
}

TEST_F(TerminalSessionTest, TheSizeIsTheTerminalsAndNothingWithoutOne) {
  // Rows first, then columns, as the checks below read them back.
  terminal_.Resize(43, 132);
  std::optional<TerminalSize> size;
  int rows = 0;
  {
    FdSwap stdout_(STDOUT_FILENO, terminal_.slave());
    size = Terminal().Size();
    rows = TerminalRows();
  }
  ASSERT_TRUE(size);
  EXPECT_EQ(size->columns, 132);
  EXPECT_EQ(size->rows, 43);
  EXPECT_EQ(rows, 43);
  // With standard output on a pipe, isatty fails before the ioctl, so Size gives nullopt and
  // TerminalRows 0.
  Pipe out;
  FdSwap notATerminal(STDOUT_FILENO, out.writer());
  EXPECT_FALSE(Terminal().Size());
  EXPECT_EQ(TerminalRows(), 0);
}

}  // namespace
}  // namespace platform
