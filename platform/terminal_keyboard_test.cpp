#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ctrl_break.h"
#include "platform/key_codes.h"
#include "platform/terminal_keyboard.h"
#include "platform/process.h"
#include "platform/terminal_session.h"
#include "platform/test_dir.h"
#include "platform/test_terminal.h"
#include "platform/text_screen.h"

namespace platform {
namespace {

using testing::FdSwap;
using testing::PseudoTerminal;
using testing::ScopedEnv;

struct BreakSeen {};

/// Counts the times the keyboard showed the screen before waiting; `onShow`
/// runs at each, with the count.
class CountingBackend final : public ScreenBackend {
 public:
  CountingBackend(std::atomic<int>& shows, std::function<void(int)>& onShow) : shows_(shows), onShow_(onShow) {}
  void RowEnded(const TextScreen& /*screen*/, int /*row*/) override {}
  void BeforeInput(const TextScreen& /*screen*/) override {
    const int shows = ++shows_;
    if (onShow_) onShow_(shows);
  }
  void Cleared(const TextScreen& /*screen*/) override {}
  void CursorVisible(bool /*visible*/) override {}
  void Restore() override {}

 private:
  std::atomic<int>& shows_;
  std::function<void(int)>& onShow_;
};

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// Standard input on a fresh pseudo-terminal in the cooked modes a shell leaves.
class TerminalKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(tcgetattr(terminal_.slave(), &cooked_), 0); }
  void TearDown() override {
    SetBreakHandler(nullptr);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) std::signal(signalNumber, SIG_DFL);
  }

  // Waits until the keyboard has read every byte typed so far.
  void WaitUntilRead() const {
    for (int i = 0; i < 500; ++i) {
      int unread = 0;
      ioctl(terminal_.slave(), FIONREAD, &unread);
      if (unread == 0) return;
      Sleep(2);
    }
  }

  // Waits until the terminal holds `count` bytes for its reader.
  void WaitUntilReceived(std::size_t count) const {
    for (int i = 0; i < 500; ++i) {
      int unread = 0;
      ioctl(terminal_.slave(), FIONREAD, &unread);
      if (unread >= static_cast<int>(count)) return;
      Sleep(2);
    }
    ADD_FAILURE() << "the terminal never held " << count << " bytes";
  }

  // `action` runs on another thread while this one waits for a key.
  std::uint16_t ReadKeyWhile(Keyboard& keyboard, const std::function<void()>& action) {
    std::thread helper(action);
    std::uint16_t code = 0;
    try {
      code = keyboard.ReadKey(*screen_);
    } catch (...) {
      helper.join();
      throw;
    }
    helper.join();
    return code;
  }

  PseudoTerminal terminal_{25, 80, false};
  FdSwap stdin_{STDIN_FILENO, terminal_.slave()};
  termios cooked_{};
  std::atomic<int> shows_{0};
  std::function<void(int)> onShow_;
  std::unique_ptr<TextScreen> screen_ =
      std::make_unique<TextScreen>(25, std::make_unique<CountingBackend>(shows_, onShow_));
};

TEST_F(TerminalKeyboardTest, RawWhileOpenAndTheFoundModesBackAfterwards) {
  {
    auto keyboard = OpenTerminalKeyboard();
    ASSERT_NE(keyboard, nullptr);
    termios raw{};
    ASSERT_EQ(tcgetattr(terminal_.slave(), &raw), 0);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u);  // Ctrl-C still breaks
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VINTR], cooked_.c_cc[VINTR]);
  }
  termios after{};
  ASSERT_EQ(tcgetattr(terminal_.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, cooked_.c_lflag);
  EXPECT_EQ(after.c_iflag, cooked_.c_iflag);
  EXPECT_EQ(after.c_cc[VMIN], cooked_.c_cc[VMIN]);
  EXPECT_EQ(after.c_cc[VSUSP], cooked_.c_cc[VSUSP]);
}

TEST_F(TerminalKeyboardTest, TheRunsTerminalRestorePutsTheModesBackAndTheScreensToo) {
  int screenRestores = 0;
  const int screen = Terminal().Push([&] { ++screenRestores; });
  auto keyboard = OpenTerminalKeyboard();
  ASSERT_NE(keyboard, nullptr);
  Terminal().RestoreAll();  // as RunMain does on every way out of a run
  termios after{};
  ASSERT_EQ(tcgetattr(terminal_.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, cooked_.c_lflag);
  EXPECT_EQ(screenRestores, 1);
  keyboard.reset();
  Terminal().Release(screen);
}

TEST_F(TerminalKeyboardTest, NoKeyboardWhenInputIsNoTerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    FdSwap input(STDIN_FILENO, fds[0]);
    EXPECT_EQ(OpenTerminalKeyboard(), nullptr);
  }
  close(fds[0]);
  close(fds[1]);
}

TEST_F(TerminalKeyboardTest, ALoneEscIsEscAndASplitSequenceIsOneKey) {
  ScopedEnv delay("ESCDELAY", nullptr);
  auto keyboard = OpenTerminalKeyboard();
  ASSERT_NE(keyboard, nullptr);
  // Esc, and a letter only after the delay: two keys.
  EXPECT_EQ(ReadKeyWhile(*keyboard,
                         [&] {
                           terminal_.Type("\x1B");
                           WaitUntilRead();
                           Sleep(100);
                           terminal_.Type("x");
                         }),
            key::kEsc);
  EXPECT_EQ(keyboard->ReadKey(*screen_), 0x2D78);
  // ESC and the letter together: Alt with the letter.
  terminal_.Type("\x1Bx");
  EXPECT_EQ(keyboard->ReadKey(*screen_), 0x2D00);
  // A sequence in two writes within the delay, then a key of its own.
  EXPECT_EQ(ReadKeyWhile(*keyboard,
                         [&] {
                           terminal_.Type("\x1B[1;");
                           WaitUntilRead();
                           Sleep(10);
                           terminal_.Type("5A");
                           Sleep(10);
                           terminal_.Type("q");
                         }),
            key::kUp);
  EXPECT_EQ(keyboard->ReadKey(*screen_), 0x1071);
}

TEST_F(TerminalKeyboardTest, KeysTypedAheadWaitForTheNextReader) {
  {
    auto keyboard = OpenTerminalKeyboard();
    ASSERT_NE(keyboard, nullptr);
    // Typed in raw mode, and all there before the first key is read.
    constexpr std::string_view kTyped = "\x1B[B\x1B[6~\r\x7F" "q";
    terminal_.Type(kTyped);
    WaitUntilReceived(kTyped.size());
    EXPECT_EQ(keyboard->ReadKey(*screen_), key::kDown);
  }
  {
    auto keyboard = OpenTerminalKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->ReadKey(*screen_), key::kPageDown);
    EXPECT_EQ(keyboard->ReadKey(*screen_), key::kEnter);
    EXPECT_EQ(keyboard->ReadKey(*screen_), key::kBackspace);
  }
  auto keyboard = OpenTerminalKeyboard();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->ReadKey(*screen_), 0x1071);
}

TEST_F(TerminalKeyboardTest, KeyboardsOpenedInsideOneAnotherGiveTheModesBackInTurn) {
  auto outer = OpenTerminalKeyboard();
  ASSERT_NE(outer, nullptr);
  termios raw{};
  ASSERT_EQ(tcgetattr(terminal_.slave(), &raw), 0);
  {
    auto inner = OpenTerminalKeyboard();
    ASSERT_NE(inner, nullptr);
  }
  termios now{};
  ASSERT_EQ(tcgetattr(terminal_.slave(), &now), 0);
  EXPECT_EQ(now.c_lflag, raw.c_lflag);  // the outer keyboard still reads keys
  {
    auto inner = OpenTerminalKeyboard();
    Terminal().RestoreAll();  // every way out of the run, with both open
    ASSERT_EQ(tcgetattr(terminal_.slave(), &now), 0);
    EXPECT_EQ(now.c_lflag, cooked_.c_lflag);
  }
  outer.reset();
  ASSERT_EQ(tcgetattr(terminal_.slave(), &now), 0);
  EXPECT_EQ(now.c_lflag, cooked_.c_lflag);
}

TEST_F(TerminalKeyboardTest, WaitingUsesNoProcessorTime) {
  auto keyboard = OpenTerminalKeyboard();
  ASSERT_NE(keyboard, nullptr);
  timespec before{};
  timespec after{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadKeyWhile(*keyboard,
                         [&] {
                           Sleep(2000);
                           terminal_.Type("z");
                         }),
            0x2C7A);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
  const auto waited = std::chrono::steady_clock::now() - started;
  const long cpuMicroseconds = (after.tv_sec - before.tv_sec) * 1000000L + (after.tv_nsec - before.tv_nsec) / 1000;
  EXPECT_GE(waited, std::chrono::milliseconds(1900));
  // Less than one scheduler tick (10 ms) over two seconds of waiting.
  EXPECT_LT(cpuMicroseconds, 10000) << cpuMicroseconds << " us of processor time";
  std::printf("[ measured ] %ld us of processor time while waiting 2 s for a key\n", cpuMicroseconds);
}

TEST_F(TerminalKeyboardTest, ABreakWhileWaitingRunsTheBreakHandler) {
  Terminal().InstallSignals();
  SetBreakHandler([] { throw BreakSeen{}; });
  auto keyboard = OpenTerminalKeyboard();
  ASSERT_NE(keyboard, nullptr);
  const pthread_t reader = pthread_self();
  EXPECT_THROW(ReadKeyWhile(*keyboard,
                            [reader] {
                              Sleep(100);
                              pthread_kill(reader, SIGINT);
                            }),
               BreakSeen);
}

TEST_F(TerminalKeyboardTest, AResizeWhileWaitingShowsTheScreenAgain) {
  // As the full-screen backend installs it: a flag, and no restart.
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
  auto keyboard = OpenTerminalKeyboard();
  ASSERT_NE(keyboard, nullptr);
  const pthread_t reader = pthread_self();
  std::atomic<int> showsBeforeKey{0};
  EXPECT_EQ(ReadKeyWhile(*keyboard,
                         [&] {
                           Sleep(100);
                           pthread_kill(reader, SIGWINCH);
                           Sleep(100);
                           showsBeforeKey = shows_.load();
                           terminal_.Type("k");
                         }),
            0x256B);
  EXPECT_EQ(showsBeforeKey.load(), 2);
}

TEST_F(TerminalKeyboardTest, ASignalWhileTheScreenIsDrawnEndsTheWaitThatFollows) {
  struct sigaction action {};
  action.sa_handler = [](int) {};
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
  Terminal().InstallSignals();
  SetBreakHandler([] { throw BreakSeen{}; });
  auto keyboard = OpenTerminalKeyboard();
  ASSERT_NE(keyboard, nullptr);
  for (const int signalNumber : {SIGWINCH, SIGINT}) {
    shows_ = 0;
    // The signal comes while the screen is being drawn for the first wait.
    onShow_ = [signalNumber](int shows) {
      if (shows == 1) pthread_kill(pthread_self(), signalNumber);
    };
    std::atomic<int> showsBeforeKey{0};
    bool broke = false;
    try {
      ReadKeyWhile(*keyboard, [&] {
        Sleep(300);
        showsBeforeKey = shows_.load();
        terminal_.Type("k");
      });
    } catch (const BreakSeen&) {
      broke = true;
    }
    if (signalNumber == SIGWINCH) {
      EXPECT_FALSE(broke);
      EXPECT_EQ(showsBeforeKey.load(), 2) << "the resize was not redrawn before the key";
    } else {
      EXPECT_TRUE(broke) << "the break waited for a key";
      Sleep(400);
      // The key typed meanwhile is still there for the next read.
      onShow_ = nullptr;
      EXPECT_EQ(keyboard->ReadKey(*screen_), 0x256B);
    }
  }
}

TEST_F(TerminalKeyboardTest, ATerminalThatWentAwayIsABreak) {
  Terminal().InstallSignals();
  SetBreakHandler([] { throw BreakSeen{}; });
  auto keyboard = OpenTerminalKeyboard();
  ASSERT_NE(keyboard, nullptr);
  terminal_.Type("a");
  EXPECT_EQ(keyboard->ReadKey(*screen_), 0x1E61);
  terminal_.CloseMaster();
  EXPECT_THROW(keyboard->ReadKey(*screen_), BreakSeen);
  // Asked again (the handler's own question), it does not wait for nothing.
  EXPECT_THROW(keyboard->ReadKey(*screen_), BreakSeen);
}

TEST_F(TerminalKeyboardTest, ATerminalThatWentAwayBeforeABreakHandlerEndsTheProcess) {
  EXPECT_EXIT(
      {
        // A terminal of the child's own: no other process holds its master.
        PseudoTerminal own(25, 80, false);
        dup2(own.slave(), STDIN_FILENO);
        auto keyboard = OpenTerminalKeyboard();
        own.CloseMaster();
        keyboard->ReadKey(*screen_);
        std::_Exit(0);  // not reached
      },
      ::testing::KilledBySignal(SIGHUP), "");
}

}  // namespace
}  // namespace platform
