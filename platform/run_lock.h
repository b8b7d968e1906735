// Keeping two runs off the same file lists.
#pragma once

#include "platform/dos_path.h"

namespace platform {

/// Outcome of TryLockForRun.
enum class RunLock { kLocked, kHeldByOther, kUnavailable };

/// Takes an exclusive advisory lock (flock) on an existing file for the rest
/// of the process. kHeldByOther when another process holds it; kUnavailable
/// when the file cannot be opened or the file system has no locks.
RunLock TryLockForRun(const HostPath& path);

}  // namespace platform
