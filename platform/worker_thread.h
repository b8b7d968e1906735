// Threads that work beside the program's own, never take a signal and never
// take the processor from it.
#pragma once

#include <functional>
#include <thread>

namespace platform {

/// Starts a thread with every signal blocked. Signals are for the program's
/// own thread: a break is seen there, and a wait of its own (a FIFO being
/// opened) is what a signal must interrupt. The thread runs as a batch thread
/// (SCHED_BATCH): waking, it never takes the processor from the program's.
/// Throws std::system_error when no thread can be started, as std::thread does.
std::thread StartWorkerThread(std::function<void()> work);

}  // namespace platform
