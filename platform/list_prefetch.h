// File lists read ahead of the program on a small pool of threads, and every
// file they name looked up, so that on a slow disk many stats wait for the
// device at once while the program itself rewrites one list after the other.
// The threads only read: lists, directory listings and stats. The program
// asks for each name in its own order and gets exactly what a lookup of its
// own would have answered; whatever was not looked up ahead, or may have been
// changed by the program itself since, it looks up itself.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/dos_files.h"

namespace platform {

class DirectoryListing;

/// Threads the pool would use when unset.
inline constexpr int kDefaultLookupThreads = 8;
/// The most MAVIK_THREADS may ask for.
inline constexpr int kMaxLookupThreads = 64;

/// How many threads look names up: MAVIK_THREADS when it is a whole number
/// from 1 to 64, kDefaultLookupThreads when it is unset or empty, and 1 (the
/// program alone, no pool) for anything else, so a mistyped value never
/// starts more threads than asked for.
int LookupThreadCount();

/// Lists ahead of the program, looked up on `threads` threads.
class ListPrefetch {
 public:
  /// The file name a line of a list stands for; empty when the line names no file.
  using EntryNameOf = std::string_view (*)(std::string_view line);

  /// Lists queued at once.
  static constexpr std::size_t kListsAhead = 4;
  /// Names read from the lists and not yet asked for, over all lists queued.
  static constexpr std::size_t kNamesAhead = 4096;
  /// Names a thread looks up in one go.
  static constexpr std::size_t kChunkNames = 256;
  /// Longer than this a lookup on average, and the lookups wait for the disk.
  static constexpr std::chrono::microseconds kStatFromMemory{20};

  /// Starts the threads; `entryNameOf` runs on them, so it must only look at its line.
  ListPrefetch(int threads, EntryNameOf entryNameOf);
  ~ListPrefetch();
  ListPrefetch(const ListPrefetch&) = delete;
  ListPrefetch& operator=(const ListPrefetch&) = delete;

  /// True while another list can be queued.
  bool HasRoom() const;
  /// Queues a list: `listKey` is how the program names it in Begin, `list`
  /// its host path, `directory` the host directory its names are looked up in.
  void Queue(std::string listKey, const HostPath& list, const HostPath& directory);
  /// The program starts on this list: what was queued before it is dropped.
  void Begin(std::string_view listKey);
  /// What FindFirstNormalIn(directory, name) answers now, for the name on
  /// line `lineNumber` (counted from 0 in pieces as DosTextReader gives
  /// them) of the list begun. A break check.
  std::optional<FoundFile> FindFirstNormalIn(const HostPath& directory, std::string_view name,
                                             std::uint64_t lineNumber);
  /// Stops the threads and waits for them; nothing is looked up after.
  void Stop();

  /// Names answered from a lookup made ahead, for tests.
  std::uint64_t answeredAhead() const { return answeredAhead_; }

 private:
  struct Slot;
  struct Chunk;
  struct List;

  void Work();
  void ReadMore(std::unique_lock<std::mutex>& lock, const std::shared_ptr<List>& list);
  void LookUp(std::unique_lock<std::mutex>& lock, const std::shared_ptr<List>& list);
  // Until name `at` of the chunk taken is looked up, looks up itself what no
  // thread has claimed yet. False when the program had better look the name
  // up itself than wait for the thread that has it.
  bool AwaitSlot(std::size_t at);
  std::size_t LookUpClaimed(List& list, Chunk& chunk);
  static void LookUpName(List& list, Slot& slot);
  std::optional<FoundFile> LookUpHere(const HostPath& directory, std::string_view name);
  bool CopyListing(const std::string& directory, DirectoryListing& into);
  void Drop(List& list);
  bool TakeChunk(std::uint64_t lineNumber);
  std::shared_ptr<List> ListToRead() const;
  std::shared_ptr<List> ListToLookUp() const;
  std::shared_ptr<List> ListingToRead() const;

  const EntryNameOf entryNameOf_;
  const std::size_t threadCount_;  // asked for; what the threads size their work by
  mutable std::mutex mutex_;
  std::condition_variable workReady_;   // a chunk to look up, a list to read, room, or stop
  std::condition_variable lookupDone_;  // a name the program waits for is ready
  std::deque<std::shared_ptr<List>> lists_;  // queued, in the program's order
  std::shared_ptr<List> current_;            // the one begun
  std::shared_ptr<Chunk> programChunk_;      // of it, the chunk the program answers from
  std::size_t namesHeld_ = 0;                // names in chunks of every list
  std::size_t chunksWaiting_ = 0;            // chunks no thread has taken yet
  std::atomic<bool> programWaits_{false};    // the program waits for a name
  std::atomic<bool> fastLookups_{false};     // the last chunk looked up took no wait for the disk
  bool stopping_ = false;
  bool threadsStarted_ = false;      // at least one thread runs
  std::vector<std::thread> threads_;  // the program's thread only

  // The program's thread only: the chunk it answers from (threads may still
  // look up names of it) and the place in it.
  std::shared_ptr<Chunk> taken_;
  std::size_t takenAt_ = 0;
  std::uint64_t answeredAhead_ = 0;
};

}  // namespace platform
