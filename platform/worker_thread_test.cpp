#include "platform/worker_thread.h"

#include <csignal>

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

namespace platform {
namespace {

TEST(WorkerThreadTest, TheThreadTakesNoSignalAndTheCallersMaskStaysAsItWas) {
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, nullptr, &before);
  sigset_t inThread;
  sigemptyset(&inThread);
  StartWorkerThread([&inThread] { pthread_sigmask(SIG_BLOCK, nullptr, &inThread); }).join();
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT, SIGPIPE}) {
    EXPECT_EQ(sigismember(&inThread, signalNumber), 1) << signalNumber;
  }
  sigset_t after;
  pthread_sigmask(SIG_BLOCK, nullptr, &after);
  for (int signalNumber = 1; signalNumber < SIGRTMIN; ++signalNumber) {
    EXPECT_EQ(sigismember(&after, signalNumber), sigismember(&before, signalNumber)) << signalNumber;
  }
}

// A worker that wakes must not take the processor from the program's thread,
// which everything waits for; the program's own policy stays as it was.
TEST(WorkerThreadTest, TheThreadRunsAsABatchThreadAndTheCallerStaysAsItWas) {
  const int before = sched_getscheduler(0);
  int inThread = -1;
  StartWorkerThread([&inThread] { inThread = sched_getscheduler(0); }).join();
  EXPECT_EQ(inThread, SCHED_BATCH);
  EXPECT_EQ(sched_getscheduler(0), before);
}

}  // namespace
}  // namespace platform
