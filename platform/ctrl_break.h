// Ctrl-Break: SIGINT, SIGTERM and SIGHUP only raise a flag (the terminal
// session's handlers do it); the platform's file and console calls are the
// break checks that act on it in normal context.
#pragma once

#include <functional>
#include <utility>

namespace platform {

/// Installs the program's break handler. It runs at the next break check, in
/// normal context, and must end the run (it is not expected to return).
void SetBreakHandler(std::function<void()> handler);

/// The break check: when the flag is set and a handler is installed, clears
/// the flag and runs the handler. A break raised while the handler runs is
/// ignored, so the handler's own file calls cannot re-enter it. While an
/// exception unwinds the stack the break stays pending.
void BreakCheck();

/// True while a break is waiting for the next check.
bool BreakPending();

/// Raises the flag as a signal would; for tests.
void RaiseBreak();

/// True while a program's break handler is installed; safe in a signal
/// handler. Without one, a break signal ends the process at once.
bool BreakHandlerInstalled();

/// Holds a break back for its lifetime: checks made meanwhile leave it
/// pending, so steps that belong together (the outputs put in place one
/// after the other) are done whole; the first check after acts on it.
class BreakHold {
 public:
  BreakHold();
  ~BreakHold();
  BreakHold(const BreakHold&) = delete;
  BreakHold& operator=(const BreakHold&) = delete;
};

/// Installs a break handler for its lifetime: the run it ends is the scope's.
class BreakHandlerScope {
 public:
  explicit BreakHandlerScope(std::function<void()> handler) { SetBreakHandler(std::move(handler)); }
  ~BreakHandlerScope() { SetBreakHandler(nullptr); }
  BreakHandlerScope(const BreakHandlerScope&) = delete;
  BreakHandlerScope& operator=(const BreakHandlerScope&) = delete;
};

}  // namespace platform
