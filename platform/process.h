// Ending a run: the one way out of a program body back to main.
#pragma once

#include <functional>

namespace platform {

/// Ends the run with a DOS exit code. Never returns: unwinds to RunMain, so
/// destructors run and tests can drive error paths in-process.
[[noreturn]] void EndRun(int exitCode);

/// Runs a program body and returns its exit code: the code given to EndRun,
/// 0 when the body returns, or 2 after an unexpected exception (reported on
/// standard error). The terminal is restored in every case. Each run starts
/// with MAVIK_DRIVES read afresh and no directory listing cached.
int RunMain(const std::function<void()>& body);

/// Registers what leaves the terminal as it was found (cursor shown, colours
/// reset, main screen, cooked mode). RunMain calls it on every way out of the
/// body; the screen registers it when it takes the terminal and passes an
/// empty function when it gives the terminal back.
void SetTerminalRestore(std::function<void()> restore);

/// Adds one more restore for a part of the terminal taken apart from the
/// screen (the keyboard's modes, a full-screen backend); RestoreTerminal runs
/// the latest added first. Returns the key that removes it.
int AddTerminalRestore(std::function<void()> restore);

/// Removes a restore added by AddTerminalRestore.
void RemoveTerminalRestore(int key);

/// Runs every registered terminal restore now, the latest registered first.
void RestoreTerminal();

}  // namespace platform
