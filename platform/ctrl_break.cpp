#include "platform/ctrl_break.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <exception>
#include <utility>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// Shared with the signal handler, so they must be lock-free atomics.
std::atomic<int> breakFlag{0};
std::atomic<bool> handlerInstalled{false};
std::atomic<const char*> emergencyReset{nullptr};
std::atomic<const struct termios*> emergencyMode{nullptr};
std::atomic<int> emergencyModeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<const char*>::is_always_lock_free);
static_assert(std::atomic<const struct termios*>::is_always_lock_free);

// Normal context only.
bool handlerRunning = false;

std::function<void()>& BreakHandler() {
  static std::function<void()> handler;
  return handler;
}

constexpr int kBreakSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void OnBreakSignal(int signalNumber) {
  if (handlerInstalled.load()) {
    breakFlag.store(1);
    return;
  }
  // No program handler yet: nothing of the sysop's data is open, so do what
  // the signal would have done, but leave the terminal readable first. Only
  // async-signal-safe calls from here on.
  const int savedErrno = errno;
  const char* bytes = emergencyReset.load();
  if (bytes != nullptr) {
    std::size_t length = 0;
    while (bytes[length] != '\0') ++length;
    const ssize_t written = write(STDOUT_FILENO, bytes, length);
    static_cast<void>(written);
  }
  const struct termios* mode = emergencyMode.load();
  if (mode != nullptr) tcsetattr(emergencyModeFd.load(), TCSANOW, mode);
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signalNumber, &defaultAction, nullptr);
  // Blocked while this handler runs; delivered, with the default action, as
  // soon as it returns.
  raise(signalNumber);
  errno = savedErrno;
}

}  // namespace

void InstallBreakSignals() {
  struct sigaction action {};
  action.sa_handler = OnBreakSignal;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : kBreakSignals) sigaddset(&action.sa_mask, signalNumber);
  // No SA_RESTART: a blocking read or poll returns EINTR, so the waiting code
  // reaches its break check instead of sleeping on.
  action.sa_flags = 0;
  for (const int signalNumber : kBreakSignals) sigaction(signalNumber, &action, nullptr);
}

void SetBreakHandler(std::function<void()> handler) {
  BreakHandler() = std::move(handler);
  handlerInstalled.store(static_cast<bool>(BreakHandler()));
}

void BreakCheck() {
  if (breakFlag.load(std::memory_order_relaxed) == 0) return;
  if (!handlerInstalled.load()) return;  // stays pending until there is a handler
  // A destructor's file call while the stack unwinds (the end of the run on
  // its way to main) must not throw again: that would terminate the process.
  if (std::uncaught_exceptions() > 0) return;
  if (handlerRunning) {
    breakFlag.store(0);
    return;
  }
  breakFlag.store(0);
  // The handler normally ends the run by unwinding; the guard is reset either
  // way, and a break raised meanwhile is dropped with it.
  struct Guard {
    Guard() { handlerRunning = true; }
    ~Guard() {
      handlerRunning = false;
      breakFlag.store(0);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
  } guard;
  const std::function<void()> handler = BreakHandler();
  handler();
}

bool BreakPending() { return breakFlag.load() != 0; }

void RaiseBreak() { breakFlag.store(1); }

void SetEmergencyTerminalReset(const char* bytes) { emergencyReset.store(bytes); }

void ReleaseEmergencyTerminalReset(const char* bytes) {
  const char* expected = bytes;
  emergencyReset.compare_exchange_strong(expected, nullptr);
}

void SetEmergencyTerminalMode(int fd, const struct termios* mode) {
  // The descriptor first: the handler only reads it once it sees a mode.
  emergencyMode.store(nullptr);
  emergencyModeFd.store(fd);
  emergencyMode.store(mode);
}

}  // namespace platform
