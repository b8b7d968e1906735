// Ending a run: the one way out of a program body back to main.
#pragma once

#include <functional>

namespace platform {

/// Ends the run with a DOS exit code. Never returns: unwinds to RunMain, so
/// destructors run and tests can drive error paths in-process.
[[noreturn]] void EndRun(int exitCode);

/// Runs a program body and returns its exit code: the code given to EndRun,
/// 0 when the body returns, or 2 after an unexpected exception (reported on
/// standard error). The terminal session undoes its changes in every case.
/// Each run starts with MAVIK_DRIVES read afresh and no directory listing
/// cached.
int RunMain(const std::function<void()>& body);

}  // namespace platform
