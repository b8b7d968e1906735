// The terminal session on a POSIX terminal: termios modes, the list of
// changes with its async-signal-safe emergency form, the signal handlers
// and the wait for input that signals end.
#include "platform/terminal_session.h"

#include <errno.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ctrl_break.h"

namespace platform {

namespace {

// Mouse reporting: button presses and releases (1000), motion with a button
// down (1002), coordinates as decimal numbers without a column limit (1006).
constexpr const char* kMouseOn = "\x1B[?1000h\x1B[?1002h\x1B[?1006h";
constexpr const char* kMouseOff = "\x1B[?1006l\x1B[?1002l\x1B[?1000l";

// The signals that end a wait for input.
constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kWaitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGCONT};

// What a signal handler may do about one change: write bytes, put modes
// back. Slots are written in normal context and published by `used`.
struct EmergencyStep {
  std::atomic<bool> used{false};
  std::atomic<long> sequence{0};
  std::atomic<const char*> bytes{nullptr};
  std::atomic<bool> hasModes{false};
  termios modes{};
};
static_assert(std::atomic<const char*>::is_always_lock_free);
static_assert(std::atomic<long>::is_always_lock_free);

constexpr int kMaxChanges = 32;
EmergencyStep emergencySteps[kMaxChanges];

std::atomic<bool> redrawRequested{false};
// Set between a hand-over and its take-back: the terminal is another
// program's (an editor's), so a stop leaves it as that program has it.
std::atomic<bool> terminalHandedOver{false};
std::atomic<bool> continued{false};

// The changes in the order they were made (normal context only).
struct Change {
  int key = 0;
  int slot = -1;
  std::function<void()> undo;
  std::function<void()> redo;
};

std::vector<Change>& Changes() {
  static std::vector<Change> changes;
  return changes;
}

long nextSequence = 0;

void WriteAll(int fd, const char* bytes) {
  std::size_t length = 0;
  while (bytes[length] != '\0') ++length;
  while (length > 0) {
    const ssize_t written = write(fd, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Every change undone the latest first, with async-signal-safe calls only.
void EmergencyUndo() {
  long below = LONG_MAX;
  for (;;) {
    int latest = -1;
    long latestSequence = -1;
    for (int slot = 0; slot < kMaxChanges; ++slot) {
      const EmergencyStep& step = emergencySteps[slot];
      if (!step.used.load()) continue;
      const long sequence = step.sequence.load();
      if (sequence < below && sequence > latestSequence) {
        latest = slot;
        latestSequence = sequence;
      }
    }
    if (latest < 0) return;
    below = latestSequence;
    const EmergencyStep& step = emergencySteps[latest];
    if (const char* bytes = step.bytes.load()) WriteAll(STDOUT_FILENO, bytes);
    if (step.hasModes.load()) tcsetattr(STDIN_FILENO, TCSANOW, &step.modes);
  }
}

void SetAction(int signalNumber, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (const int blocked : kWaitSignals) sigaddset(&action.sa_mask, blocked);
  action.sa_flags = flags;
  sigaction(signalNumber, &action, nullptr);
}

// Does what the signal's default action does, now, from its handler.
void DefaultAction(int signalNumber) {
  SetAction(signalNumber, SIG_DFL, 0);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  // Blocked while its handler runs; delivered as soon as it is let in.
  raise(signalNumber);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

extern "C" void OnBreakSignal(int signalNumber) {
  if (BreakHandlerInstalled()) {
    RaiseBreak();
    return;
  }
  // No program handler yet: nothing of the sysop's data is open, so do what
  // the signal would have done, but leave the terminal readable first.
  const int savedErrno = errno;
  EmergencyUndo();
  DefaultAction(signalNumber);
  errno = savedErrno;
}

extern "C" void OnResize(int /*signalNumber*/) { redrawRequested.store(true); }

extern "C" void OnContinue(int /*signalNumber*/) { continued.store(true); }

extern "C" void OnStop(int signalNumber) {
  const int savedErrno = errno;
  if (!terminalHandedOver.load()) EmergencyUndo();
  // Stops here; the rest runs once the process is continued.
  DefaultAction(signalNumber);
  SetAction(signalNumber, OnStop, SA_RESTART);
  continued.store(true);
  errno = savedErrno;
}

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

void RunEach(const std::vector<std::function<void()>>& steps) {
  for (const auto& step : steps) {
    if (!step) continue;
    try {
      step();
    } catch (...) {
      // Putting the terminal back is best effort; the run's end must still get out.
    }
  }
}

}  // namespace

TerminalSession& Terminal() {
  static TerminalSession session;
  return session;
}

void TerminalSession::InstallSignals() {
  // No SA_RESTART for the breaks: a blocking read or poll returns EINTR, so
  // the waiting code reaches its break check instead of sleeping on.
  for (const int signalNumber : kBreakSignals) SetAction(signalNumber, OnBreakSignal, 0);
  // A resize or a continue only wakes a wait for input (poll is never
  // restarted); file calls carry on.
  WatchResizes();
  SetAction(SIGCONT, OnContinue, SA_RESTART);
  SetAction(SIGTSTP, OnStop, SA_RESTART);
  SetAction(SIGPIPE, SIG_IGN, 0);
}

void TerminalSession::WatchResizes() { SetAction(SIGWINCH, OnResize, SA_RESTART); }

int TerminalSession::Push(std::function<void()> undo, std::function<void()> redo) {
  static int lastKey = 0;
  Change change{++lastKey, -1, std::move(undo), std::move(redo)};
  for (int slot = 0; slot < kMaxChanges; ++slot) {
    if (emergencySteps[slot].used.load()) continue;
    EmergencyStep& step = emergencySteps[slot];
    step.bytes.store(nullptr);
    step.hasModes.store(false);
    step.sequence.store(++nextSequence);
    step.used.store(true);
    change.slot = slot;
    break;
  }
  Changes().push_back(std::move(change));
  return lastKey;
}

void TerminalSession::SetEmergencyBytes(int key, const char* bytes) {
  for (const Change& change : Changes()) {
    if (change.key == key && change.slot >= 0) emergencySteps[change.slot].bytes.store(bytes);
  }
}

void TerminalSession::Release(int key) {
  std::vector<Change>& changes = Changes();
  for (auto change = changes.begin(); change != changes.end(); ++change) {
    if (change->key != key) continue;
    // Out of the list first, so an undo that releases again finds nothing.
    Change released = std::move(*change);
    changes.erase(change);
    if (released.slot >= 0) emergencySteps[released.slot].used.store(false);
    RunEach({released.undo});
    return;
  }
}

void TerminalSession::RestoreAll() {
  // Copies, so an undo that releases its own change does not destroy the
  // function while it runs.
  std::vector<std::function<void()>> undos;
  for (auto change = Changes().rbegin(); change != Changes().rend(); ++change) undos.push_back(change->undo);
  RunEach(undos);
}

std::optional<int> TerminalSession::ClaimRawInput() {
  termios found{};
  if (isatty(STDIN_FILENO) == 0 || tcgetattr(STDIN_FILENO, &found) != 0) return std::nullopt;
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
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return std::nullopt;
  const int key = Push([found] { tcsetattr(STDIN_FILENO, TCSANOW, &found); },
                       [raw] { tcsetattr(STDIN_FILENO, TCSANOW, &raw); });
  const Change& change = Changes().back();
  if (change.slot >= 0) {
    EmergencyStep& step = emergencySteps[change.slot];
    step.modes = found;
    step.hasModes.store(true);
  }
  return key;
}

int TerminalSession::ClaimMouseReporting() {
  WriteAll(STDOUT_FILENO, kMouseOn);
  const int key = Push([] { WriteAll(STDOUT_FILENO, kMouseOff); }, [] { WriteAll(STDOUT_FILENO, kMouseOn); });
  SetEmergencyBytes(key, kMouseOff);
  return key;
}

void TerminalSession::HandOver() {
  if (handedOver_) return;
  RestoreAll();
  handedOver_ = true;
  terminalHandedOver.store(true);
}

void TerminalSession::TakeBack() {
  continued.store(false);
  std::vector<std::function<void()>> redos;
  for (const Change& change : Changes()) redos.push_back(change.redo);
  RunEach(redos);
  handedOver_ = false;
  terminalHandedOver.store(false);
  redrawRequested.store(true);
}

void TerminalSession::RunHandedOver(const std::function<void()>& outside) {
  HandOver();
  struct TakeBackOnExit {
    TerminalSession& session;
    ~TakeBackOnExit() { session.TakeBack(); }
  } takeBack{*this};
  outside();
}

void TerminalSession::IgnoreInterruptsWhile(const std::function<void()>& wait) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction foundInt {};
  struct sigaction foundQuit {};
  sigaction(SIGINT, &ignore, &foundInt);
  sigaction(SIGQUIT, &ignore, &foundQuit);
  struct RestoreOnExit {
    const struct sigaction& interrupt;
    const struct sigaction& quit;
    ~RestoreOnExit() {
      sigaction(SIGINT, &interrupt, nullptr);
      sigaction(SIGQUIT, &quit, nullptr);
    }
  } restore{foundInt, foundQuit};
  wait();
}

void TerminalSession::StopProcess() {
  HandOver();
  // The default action of SIGTSTP: the process stops here, and the shell
  // sees a stopped job, until it is continued.
  SetAction(SIGTSTP, SIG_DFL, 0);
  raise(SIGTSTP);
  SetAction(SIGTSTP, OnStop, SA_RESTART);
  TakeBack();
}

bool TerminalSession::TakeRedrawRequest() { return redrawRequested.exchange(false); }

InputWait TerminalSession::WaitForInput(int timeoutMs, const std::function<void()>& beforeWait) {
  // Continued after a stop: the terminal is as the shell left it.
  if (continued.exchange(false)) TakeBack();
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  int got = 0;
  {
    HeldSignals held;
    if (beforeWait) beforeWait();
    const timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    got = ppoll(&ready, 1, timeoutMs < 0 ? nullptr : &limit, held.waitMask());
  }
  if (got < 0) {
    if (errno != EINTR) return InputWait::kFailed;
    if (continued.exchange(false)) TakeBack();
    return InputWait::kInterrupted;
  }
  return got == 0 ? InputWait::kTimedOut : InputWait::kReady;
}

void TerminalSession::EndAsHangup() {
  RestoreAll();
  SetAction(SIGHUP, SIG_DFL, 0);
  raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

std::optional<TerminalSize> TerminalSession::Size() const {
  winsize size{};
  if (isatty(STDOUT_FILENO) == 0 || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return std::nullopt;
  return TerminalSize{int{size.ws_col}, int{size.ws_row}};
}

int TerminalRows() {
  const std::optional<TerminalSize> size = Terminal().Size();
  return size ? size->rows : 0;
}

}  // namespace platform
