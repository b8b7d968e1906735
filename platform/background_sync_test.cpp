#include "platform/background_sync.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::TempDir;
using testing::WriteBytes;

TEST(BackgroundSyncTest, JobsRunInTheOrderQueuedAndAnswerThroughTheirFutures) {
  std::vector<int> order;  // written by the sync thread only, read after Wait
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  BackgroundSync sync;
  // The first job holds the thread until every other one is queued.
  std::future<bool> first = sync.Run([&order, released] {
    released.wait();
    order.push_back(1);
    return true;
  });
  std::future<bool> second = sync.Run([&order] {
    order.push_back(2);
    return false;
  });
  TempDir dir;
  WriteBytes(dir / "LIST", "x");
  sync.FlushDirectoryOf(HostPath{dir / "LIST"});
  sync.FlushDirectoryOf(HostPath{dir / "OTHER"});  // the same directory, still waiting: taken along
  std::future<bool> third = sync.Run([&order] {
    order.push_back(3);
    return true;
  });
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);
  release.set_value();
  sync.Wait();
  EXPECT_TRUE(first.get());
  EXPECT_FALSE(second.get());
  EXPECT_TRUE(third.get());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// With several threads, jobs wait for the disk at once: each of two jobs
// finishes only once the other has begun.
TEST(BackgroundSyncTest, SeveralThreadsRunJobsAtOnce) {
  std::promise<void> firstBegun;
  std::promise<void> secondBegun;
  std::shared_future<void> first = firstBegun.get_future().share();
  std::shared_future<void> second = secondBegun.get_future().share();
  BackgroundSync sync(2);
  std::future<bool> a = sync.Run([&firstBegun, second] {
    firstBegun.set_value();
    return second.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  });
  std::future<bool> b = sync.Run([&secondBegun, first] {
    secondBegun.set_value();
    return first.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  });
  EXPECT_TRUE(a.get());
  EXPECT_TRUE(b.get());
}

TEST(BackgroundSyncTest, TheEndWaitsForEveryJobQueued) {
  for (const int threads : {1, 4}) {
    std::atomic<int> done{0};
    {
      BackgroundSync sync(threads);
      for (int i = 0; i < 20; ++i) {
        static_cast<void>(sync.Run([&done] {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          ++done;
          return true;
        }));
      }
    }
    EXPECT_EQ(done.load(), 20) << threads << " threads";
  }
}

}  // namespace
}  // namespace platform
