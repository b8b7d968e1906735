// Starting a thread with the signals blocked for it alone.
#include "platform/worker_thread.h"

#include <csignal>

#include <pthread.h>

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
  return std::thread(std::move(work));
}

}  // namespace platform
