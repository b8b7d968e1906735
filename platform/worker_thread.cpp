// Starting a thread with the signals blocked for it alone.
#include "platform/worker_thread.h"

#include <csignal>

#include <pthread.h>
#include <sched.h>

namespace platform {

std::thread StartWorkerThread(std::function<void()> work) {
  // A new thread inherits the mask of the one that starts it.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  struct Restore {
    const sigset_t& mask;
    ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } restore{previous};
  return std::thread([work = std::move(work)] {
    // A worker that wakes (its stat or fsync done, work queued for it) does
    // not take the processor from the program's thread: the program is what
    // everything waits for. It still gets its share of the processors.
    const sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
    work();
  });
}

}  // namespace platform
