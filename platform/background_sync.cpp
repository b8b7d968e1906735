// Waits for the disk on a thread of their own.
#include "platform/background_sync.h"

#include <pthread.h>

#include <algorithm>

#include "platform/dir_cache.h"
#include "platform/worker_thread.h"

namespace platform {

namespace {

// Set by the constructor and cleared by the destructor only if it still points here;
// FlushDirectoryOfSoon reads it with no lock, so making, using and ending a BackgroundSync must
// all happen on one thread.
BackgroundSync* activeSync = nullptr;  // the program's thread only

}  // namespace

BackgroundSync::BackgroundSync(int threads) {
  // std::max starts one thread even for 0 or less, since with no thread the queue would never
  // drain and Wait would never return.
  for (int i = 0; i < std::max(threads, 1); ++i) threads_.push_back(StartWorkerThread([this] { Work(); }));
  activeSync = this;
}

BackgroundSync::~BackgroundSync() {
  if (activeSync == this) activeSync = nullptr;
  // Every queued job finishes before stopping_ is set, and flushes asked for after activeSync is
  // cleared run at once instead of joining this queue.
  Wait();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::future<bool> BackgroundSync::Run(std::function<bool()> job) {
  Job queued{std::string(), std::packaged_task<bool()>(std::move(job))};
  std::future<bool> answer = queued.task.get_future();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Counting under the same lock as the push means Wait can never find the two counters equal
    // while this job is still in the deque.
    ++queuedCount_;
    jobs_.push_back(std::move(queued));
  }
  queued_.notify_one();
  return answer;
}

void BackgroundSync::FlushDirectoryOf(const HostPath& file) {
  std::string directory = SplitHostPath(NormalizeHostPath(file.native)).first;
  // An empty directory string marks an ordinary Run job in Work's search, so a bare file name's
  // directory becomes ".".
  if (directory.empty()) directory = ".";
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++queuedCount_;
    for (const Job& job : jobs_) {
      if (job.directory == directory) {
        // The duplicate counts as queued and done at once: with a flush of D waiting, a second one
        // takes queuedCount_ from 1 to 2 and doneCount_ to 1, and the waiting job brings
        // doneCount_ to 2.
        ++doneCount_;
        return;
      }
    }
    jobs_.push_back(Job{directory, std::packaged_task<bool()>([directory] {
                          return platform::FlushDirectory(directory).ok;
                        })});
  }
  queued_.notify_one();
}

void BackgroundSync::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return doneCount_ == queuedCount_; });
}

void BackgroundSync::Work() {
  pthread_setname_np(pthread_self(), "mavik-sync");
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    queued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // Once stopping, a thread keeps taking jobs until the deque is empty, then returns.
    if (jobs_.empty()) return;
    // A directory's flush waits while another job does: the program may be
    // waiting for that one, and its journal commit mostly covers the
    // directory too, so the flush then costs nothing.
    auto next = std::find_if(jobs_.begin(), jobs_.end(), [](const Job& job) { return job.directory.empty(); });
    if (next == jobs_.end()) next = jobs_.begin();
    Job job = std::move(*next);
    jobs_.erase(next);
    lock.unlock();
    // Runs without the lock, so Run and the other threads go on meanwhile; the packaged_task puts
    // a result or an exception into its future, so doneCount_ is still raised.
    job.task();
    lock.lock();
    ++doneCount_;
    done_.notify_all();
  }
}

void FlushDirectoryOfSoon(const HostPath& file) {
  if (activeSync != nullptr) {
    activeSync->FlushDirectoryOf(file);
  } else {
    // With no queue the flush is done at once on this thread and its result is dropped.
    static_cast<void>(FlushDirectoryOf(file));
  }
}

}  // namespace platform
