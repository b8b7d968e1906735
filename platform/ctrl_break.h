// Ctrl-Break: SIGINT, SIGTERM and SIGHUP only raise a flag; the platform's file
// and console calls are the break checks that act on it in normal context.
#pragma once

#include <functional>

struct termios;

namespace platform {

/// Routes SIGINT, SIGTERM and SIGHUP into the break flag. Until a program
/// installs its handler, a break restores the terminal and ends the process
/// at once, as the signal would have.
void InstallBreakSignals();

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

/// Bytes written to the terminal when a signal ends the process before a
/// handler is installed (cursor shown, attributes reset). Set by the screen;
/// the bytes must stay valid for the whole process (a literal or a static).
void SetEmergencyTerminalReset(const char* bytes);

/// Drops the emergency reset bytes if they are still `bytes`, so a screen
/// giving the terminal back does not drop those of the screen that took over.
void ReleaseEmergencyTerminalReset(const char* bytes);

/// Terminal modes put back on `fd` when a signal ends the process before a
/// handler is installed (the cooked mode the keyboard found); nullptr for
/// none. Set by the keyboard; `mode` must stay valid for the whole process.
void SetEmergencyTerminalMode(int fd, const struct termios* mode);

}  // namespace platform
