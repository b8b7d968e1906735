/*
 * Tests line and key input from a pipe that is put on standard input, echoing onto a headless
 * 25-row screen or onto a terminal backend writing into a second pipe. The tests cover cutting a
 * line end, echoing at the cursor while keeping each cell's attribute, empty and unterminated
 * lines, and cutting long lines. They also check the exact bytes a terminal gets for a prompt and
 * its answer, and a Ctrl-C that arrives while input is awaited.
 */
#include "platform/console_input.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/ctrl_break.h"
#include "platform/line_backends.h"
#include "platform/process.h"
#include "platform/terminal_session.h"
#include "platform/test_screen.h"
#include "platform/test_terminal.h"

namespace platform {
namespace {

using testing::FdSwap;
using testing::Pipe;
using testing::Put;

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
  // Only "yes" is taken by the first read: bytes are read one at a time, so "no\n" stays in the
  // pipe for the second call, and the '\r' is stripped.
  Feed("yes\r\nno\n");
  EndInput();
  screen_->WriteCell(12, 4, ' ', 0x1E);  // echo keeps the attribute already on a cell
  screen_->SetCursor(10, 4);
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  EXPECT_EQ(line, "yes");
  EXPECT_EQ(screen_->RowText(4).substr(0, 14), "         yes  ");
  // Column 10 was never written, so the echo keeps the screen's default attribute 0x07 there.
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
  // Starting from "stale" shows the line is cleared even when input has ended.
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
  // From column 70 the echo fits 80 - 70 + 1 = 11 characters, then stops at column 81.
  screen_->SetCursor(70, 1);
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  // Of 300 bytes, 255 are kept and 45 are read and dropped up to the '\n', so the next call
  // answers "second".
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
  // The default TerminalFeatures turn colour and controls on, so the expected bytes carry SGR and
  // cursor sequences.
  screen_ = std::make_unique<TextScreen>(25, MakeTerminalLineBackend(out.writer(), TerminalFeatures{}));
  Feed("n\n");
  Put(*screen_, 1, 1, "Delete? (Y/[N])", 15);
  screen_->SetCursor(17, 1);
  std::string line;
  ASSERT_TRUE(ReadConsoleLine(*screen_, line));
  screen_.reset();
  // Attribute 15 gives SGR 97 and the cursor is moved to column 17; since standard input is not a
  // terminal, the row is drawn again from '\r' with the answer before the line end, and the last
  // reset and show-cursor come when the screen is destroyed.
  EXPECT_EQ(out.Bytes(),
            "\x1B[0;97mDelete? (Y/[N])\x1B[0m\x1B[17G"
            "\r\x1B[0;97mDelete? (Y/[N])\x1B[0m n\x1B[0m\x1B[K\r\n"
            "\x1B[0m\x1B[?25h");
}

struct BreakSeen {};

TEST_F(ConsoleInputTest, ABreakWhileWaitingRunsTheBreakHandler) {
  // InstallSignals replaces these three handlers for the whole process, so they are saved here and
  // put back afterwards.
  struct sigaction saved[3] = {};
  sigaction(SIGINT, nullptr, &saved[0]);
  sigaction(SIGTERM, nullptr, &saved[1]);
  sigaction(SIGHUP, nullptr, &saved[2]);
  Terminal().InstallSignals();
  SetBreakHandler([] { throw BreakSeen{}; });

  // No input comes: only the signal can end the wait.
  const pthread_t reader = pthread_self();
  // The writer end stays open and nothing is fed, so only this SIGINT sent to the reading thread
  // can end the wait.
  std::thread breaker([reader] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(reader, SIGINT);
  });
  std::string line;
  bool handled = false;
  try {
    // The interrupted wait runs BreakCheck, whose handler throws BreakSeen out of ReadConsoleLine.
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
  // The break came before any byte, so nothing was echoed and the cursor stays on row 1.
  EXPECT_EQ(screen_->cursorRow(), 1);
}

}  // namespace
}  // namespace platform
