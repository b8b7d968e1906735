// The break flag that signals raise, and the break check that runs the
// program's handler for it in normal context.
#include "platform/ctrl_break.h"

#include <atomic>
#include <exception>
#include <utility>

namespace platform {

namespace {

// Shared with the signal handler, so they must be lock-free atomics.
std::atomic<int> breakFlag{0};
std::atomic<bool> handlerInstalled{false};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// Normal context only.
bool handlerRunning = false;
int holds = 0;  // BreakHolds alive

std::function<void()>& BreakHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void SetBreakHandler(std::function<void()> handler) {
  BreakHandler() = std::move(handler);
  handlerInstalled.store(static_cast<bool>(BreakHandler()));
}

void BreakCheck() {
  if (breakFlag.load(std::memory_order_relaxed) == 0) return;
  if (!handlerInstalled.load()) return;  // stays pending until there is a handler
  if (holds > 0) return;                 // and while it is held back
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

BreakHold::BreakHold() { ++holds; }

BreakHold::~BreakHold() { --holds; }

void RaiseBreak() { breakFlag.store(1); }

bool BreakHandlerInstalled() { return handlerInstalled.load(); }

}  // namespace platform
