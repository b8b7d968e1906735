// Preloaded into a benchmark run (LD_PRELOAD): every stat of a path waits
// 200 microseconds first, as on a network mount or a CD-ROM changer, where the
// device and not the processor sets the pace. A stat of an open descriptor
// does not wait.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

namespace {

void WaitForTheDevice() {
  timespec wait{0, 200 * 1000};
  while (nanosleep(&wait, &wait) != 0) {
  }
}

// fstatat(fd, "", buf, AT_EMPTY_PATH) is fstat(fd).
bool OfDescriptor(const char* path, int flags) { return (flags & AT_EMPTY_PATH) != 0 && *path == '\0'; }

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int stat(const char* path, struct stat* buf) {
  static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
  WaitForTheDevice();
  return next(path, buf);
}

int lstat(const char* path, struct stat* buf) {
  static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
  WaitForTheDevice();
  return next(path, buf);
}

int fstatat(int dirFd, const char* path, struct stat* buf, int flags) {
  static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
  if (!OfDescriptor(path, flags)) WaitForTheDevice();
  return next(dirFd, path, buf, flags);
}

int statx(int dirFd, const char* path, int flags, unsigned int mask, struct statx* buf) {
  static const auto next = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
  if (!OfDescriptor(path, flags)) WaitForTheDevice();
  return next(dirFd, path, flags, mask, buf);
}

}  // extern "C"
