// The BIOS keyboard on a terminal: standard input in raw mode, read when
// ppoll() says a byte is there, decoded into BIOS key codes.
#include "platform/terminal_keyboard.h"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/ctrl_break.h"
#include "platform/key_decoder.h"
#include "platform/process.h"
#include "platform/text_screen.h"

namespace platform {

namespace {

// Signals that end a key wait: the breaks, and a resize to redraw.
constexpr int kWaitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};

/// Holds the wait signals back while the screen is shown, so one that comes
/// meanwhile is not lost before the wait: ppoll() lets it in and returns.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : kWaitSignals) sigaddset(&held, signalNumber);
    pthread_sigmask(SIG_BLOCK, &held, &saved_);
    waitMask_ = saved_;
    for (const int signalNumber : kWaitSignals) sigdelset(&waitMask_, signalNumber);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  /// The mask during the wait: the wait signals let in whatever was held before.
  const sigset_t* waitMask() const { return &waitMask_; }

 private:
  sigset_t saved_{};
  sigset_t waitMask_{};
};

// The modes standard input had before the first keyboard opened, for the
// signal handler that ends the process before the program's break handler
// is installed.
termios firstFoundModes{};
int openKeyboards = 0;

class TerminalKeyboard final : public Keyboard {
 public:
  explicit TerminalKeyboard(const termios& found) : found_(found) {
    if (openKeyboards++ == 0) {
      firstFoundModes = found;
      SetEmergencyTerminalMode(STDIN_FILENO, &firstFoundModes);
    }
    restoreKey_ = AddTerminalRestore([this] { PutModesBack(); });
  }
  ~TerminalKeyboard() override {
    PutModesBack();
    RemoveTerminalRestore(restoreKey_);
    if (--openKeyboards == 0) SetEmergencyTerminalMode(-1, nullptr);
  }
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  std::uint16_t ReadKey(TextScreen& screen) override;
  MouseEvent LastMouse() const override { return decoder_.mouse(); }

 private:
  void PutModesBack() const { tcsetattr(STDIN_FILENO, TCSANOW, &found_); }
  [[noreturn]] void InputEnded();

  // The modes this keyboard found (raw ones when another keyboard is open):
  // keyboards opened inside one another give them back in turn.
  termios found_{};
  KeyDecoder decoder_;
  int restoreKey_ = 0;
  bool ended_ = false;
};

std::uint16_t TerminalKeyboard::ReadKey(TextScreen& screen) {
  for (;;) {
    if (const auto code = decoder_.Next()) return *code;
    if (ended_) InputEnded();
    // A break that came while the program was busy is acted on before the wait.
    BreakCheck();
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    int got = 0;
    {
      HeldSignals held;
      // Shown again after every interruption, so a resize (SIGWINCH) is redrawn.
      screen.BeforeInput();
      const int delayMs = EscDelayMs();
      const timespec escDelay{delayMs / 1000, (delayMs % 1000) * 1000000L};
      got = ppoll(&ready, 1, decoder_.Waiting() ? &escDelay : nullptr, held.waitMask());
    }
    if (got < 0) {
      if (errno != EINTR) ended_ = true;
      continue;
    }
    if (got == 0) {
      // Nothing followed within the Esc delay: a lone Esc is the Esc key.
      decoder_.Timeout();
      continue;
    }
    // One byte at a time: what follows the key stays in the terminal for
    // the next reader (a keyboard opened later, or line input in cooked mode).
    char byte = 0;
    const ssize_t length = read(STDIN_FILENO, &byte, 1);
    if (length > 0) {
      decoder_.Feed(std::string_view(&byte, 1));
    } else if (length == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      // End of input, or EIO: the terminal went away.
      decoder_.Timeout();
      ended_ = true;
    }
  }
}

void TerminalKeyboard::InputEnded() {
  // No key will ever come: the program takes its own way out, as on Ctrl-C.
  RaiseBreak();
  BreakCheck();
  // No handler ended the run (none is installed yet, or the handler itself
  // waits for a key): end the process as the hangup of its terminal would,
  // rather than wait for nothing.
  RestoreTerminal();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

}  // namespace

std::unique_ptr<Keyboard> OpenTerminalKeyboard() {
  termios found{};
  if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &found) != 0) return nullptr;
  termios raw = found;
  // Keys one by one, not echoed; no flow control (Ctrl-S and Ctrl-Q are keys);
  // Enter as CR. Ctrl-C still raises SIGINT, the break; Ctrl-\ and Ctrl-Z are
  // plain keys, since a core dump or a stop would leave the terminal raw.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return nullptr;
  return std::make_unique<TerminalKeyboard>(found);
}

}  // namespace platform
