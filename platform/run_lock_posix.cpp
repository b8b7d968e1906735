// The lock that keeps two runs off the same file lists, on FILES.RA.
#include "platform/run_lock.h"

#include <cerrno>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ctrl_break.h"

namespace platform {

RunLock TryLockForRun(const HostPath& path) {
  BreakCheck();
  // Files this process holds already (a program driven twice in one process,
  // as tests do): a second flock through a new descriptor would fight the first.
  static std::vector<std::pair<dev_t, ino_t>> held;
  const int fd = open(path.native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return RunLock::kUnavailable;
  struct stat st {};
  if (fstat(fd, &st) == 0) {
    for (const auto& [device, inode] : held) {
      if (device == st.st_dev && inode == st.st_ino) {
        close(fd);
        return RunLock::kLocked;
      }
    }
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? RunLock::kHeldByOther : RunLock::kUnavailable;
  }
  // The descriptor stays open, and with it the lock, until the process ends.
  held.emplace_back(st.st_dev, st.st_ino);
  return RunLock::kLocked;
}

}  // namespace platform
