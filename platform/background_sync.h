// The run's waits for the disk (fsync of a finished file, of a directory
// after a rename), made by threads of their own while the run goes on.
// Nothing is reordered that matters: a job that must be done before a step
// of the run is waited for there, and every job is done before the run ends.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos_files.h"

namespace platform {

/// While one exists, FlushDirectoryOfSoon queues its flushes here. One at a
/// time per process, made and used by the program's thread.
class BackgroundSync {
 public:
  /// With `threads` above 1 that many jobs wait for the disk at once, and
  /// the disk may finish them in any order.
  explicit BackgroundSync(int threads = 1);
  /// Waits for every job queued, then stops the threads.
  ~BackgroundSync();
  BackgroundSync(const BackgroundSync&) = delete;
  BackgroundSync& operator=(const BackgroundSync&) = delete;

  /// Runs a job (a wait for the disk, no break check), begun after those
  /// queued before it; its answer comes through the future.
  std::future<bool> Run(std::function<bool()> job);
  /// Queues the flush of the directory holding `file`, unless that
  /// directory's flush is queued and not yet begun: it will take this too.
  /// It begins once no other job waits: nothing waits for it but the end,
  /// and the journal commit of a file's sync mostly takes it along.
  void FlushDirectoryOf(const HostPath& file);
  /// Returns once every job queued so far is done.
  void Wait();

 private:
  struct Job {
    std::string directory;  // a directory flush, or empty
    std::packaged_task<bool()> task;
  };
  void Work();

  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable done_;
  std::deque<Job> jobs_;           // waiting, in the order queued
  std::uint64_t queuedCount_ = 0;  // jobs queued since the start
  std::uint64_t doneCount_ = 0;    // of those, done or taken along by another
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

/// Flushes the directory holding `file` (FlushDirectoryOf): queued when a
/// BackgroundSync exists, else at once. Failures are not reported: a file
/// renamed into the directory is on the disk already.
void FlushDirectoryOfSoon(const HostPath& file);

}  // namespace platform
