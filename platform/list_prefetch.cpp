#include "platform/list_prefetch.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <system_error>

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ctrl_break.h"
#include "platform/dir_cache.h"
#include "platform/dos_text.h"
#include "platform/environment.h"
#include "platform/worker_thread.h"

namespace platform {

namespace {

bool HasPathSeparator(std::string_view name) {
  for (const char c : name) {
    if (c == '\\' || c == '/') return true;
  }
  return false;
}

}  // namespace

int LookupThreadCount() {
  const std::optional<std::string> value = GetEnvironment("MAVIK_THREADS");
  if (!value || value->empty()) return kDefaultLookupThreads;
  int count = 0;
  for (const char c : *value) {
    if (c < '0' || c > '9' || count > kMaxLookupThreads) return 1;
    count = count * 10 + (c - '0');
  }
  return count >= 1 && count <= kMaxLookupThreads ? count : 1;
}

// One name of a list and, once looked up, what was found.
struct ListPrefetch::Slot {
  std::uint64_t lineNumber = 0;
  std::string name;
  std::optional<EntryInfo> info;  // when a regular file was found
  std::string foundName;          // its name on disk
};

// Names of consecutive lines, looked up by one thread in one go, so the
// threads and the program meet once per chunk rather than once per name.
// Whoever looks a name up claims it first (`next`), so the program can take
// the names a thread has not come to yet rather than wait for them; a name
// is ready once its lookup is over.
struct ListPrefetch::Chunk {
  std::vector<Slot> slots;  // as read; then a slot is its claimer's until ready
  std::atomic<std::size_t> next{0};
  std::unique_ptr<std::atomic<bool>[]> ready = std::make_unique<std::atomic<bool>[]>(kChunkNames);
};

// One queued list. What only its reader touches (the descriptor, the piece
// being read) needs no lock while `reading` is set; the rest is under mutex_.
struct ListPrefetch::List {
  std::string key;
  std::string listPath;
  std::string directory;  // normalized, as the program's lookups name it
  bool dropped = false;

  bool reading = false;  // a thread reads it now
  bool readToEnd = false;
  bool opened = false;
  int fd = -1;
  std::string piece;           // the piece read so far, CRs dropped
  std::uint64_t nextLine = 0;  // number of the piece being read

  // The directory, opened when the list is queued; its names are read by a
  // thread as soon as it can (under listingMutex), then only searched.
  std::unique_ptr<DirectoryListing> listing;
  std::mutex listingMutex;
  bool listingTaken = false;  // a thread reads (or has read) its names

  std::deque<std::shared_ptr<Chunk>> chunks;
  std::size_t firstWaiting = 0;  // chunks before it have been taken

  ~List() {
    if (fd >= 0) close(fd);
  }
  bool HasWaiting() const { return firstWaiting < chunks.size(); }
};

ListPrefetch::ListPrefetch(int threads, EntryNameOf entryNameOf)
    : entryNameOf_(entryNameOf), threadCount_(threads > 0 ? static_cast<std::size_t>(threads) : 0) {
  // The threads allocate little (a chunk of names now and then); a heap of
  // their own each would keep megabytes resident for nothing.
  mallopt(M_ARENA_MAX, 1);
  for (int i = 0; i < threads; ++i) {
    try {
      threads_.push_back(StartWorkerThread([this] { Work(); }));
    } catch (const std::system_error&) {
      break;  // fewer threads; the program looks up what none took
    }
  }
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    threadsStarted_ = !threads_.empty();
  }
  TheDirectoryCache().SetListingSource(
      [this](const std::string& directory, DirectoryListing& into) { return CopyListing(directory, into); });
}

ListPrefetch::~ListPrefetch() { Stop(); }

void ListPrefetch::Stop() {
  TheDirectoryCache().SetListingSource(nullptr);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workReady_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& list : lists_) Drop(*list);
  lists_.clear();
  if (current_) Drop(*current_);
  current_.reset();
  programChunk_.reset();
  taken_.reset();
}

bool ListPrefetch::HasRoom() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return !stopping_ && threadsStarted_ && lists_.size() < kListsAhead;
}

void ListPrefetch::Queue(std::string listKey, const HostPath& list, const HostPath& directory) {
  auto queued = std::make_shared<List>();
  queued->key = std::move(listKey);
  queued->listPath = list.native;
  queued->directory = NormalizeHostPath(directory.native);
  // Opened here rather than by the first reader, so the program finds it
  // from the start (CopyListing) and the directory is not listed twice.
  auto listing = std::make_unique<DirectoryListing>(queued->directory);
  if (listing->Open()) queued->listing = std::move(listing);
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    lists_.push_back(std::move(queued));
  }
  workReady_.notify_one();
}

void ListPrefetch::Drop(List& list) {
  list.dropped = true;
  for (const auto& chunk : list.chunks) namesHeld_ -= chunk->slots.size();
  chunksWaiting_ -= list.chunks.size() - list.firstWaiting;
  list.chunks.clear();
  list.firstWaiting = 0;
  // A reader still holds the descriptor; it closes it when it sees the drop.
  if (!list.reading && list.fd >= 0) {
    close(list.fd);
    list.fd = -1;
  }
}

void ListPrefetch::Begin(std::string_view listKey) {
  taken_.reset();
  takenAt_ = 0;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (current_) {
      Drop(*current_);
      current_.reset();
    }
    programChunk_.reset();
    std::size_t at = 0;
    while (at < lists_.size() && lists_[at]->key != listKey) ++at;
    // A list the program did not queue leaves the queue as it is: the lists
    // after it are still to come.
    if (at < lists_.size()) {
      for (std::size_t before = 0; before < at; ++before) Drop(*lists_[before]);
      current_ = lists_[at];
      lists_.erase(lists_.begin(), lists_.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    }
  }
  workReady_.notify_all();
}

bool ListPrefetch::TakeChunk(std::uint64_t lineNumber) {
  const std::lock_guard<std::mutex> lock(mutex_);
  List* list = current_.get();
  if (list == nullptr) return false;
  while (true) {
    if (list->chunks.empty()) return false;
    const std::shared_ptr<Chunk> chunk = list->chunks.front();
    // Not yet read so far: the program goes on by itself.
    if (chunk->slots.front().lineNumber > lineNumber) return false;
    list->chunks.pop_front();
    if (list->firstWaiting == 0) {
      --chunksWaiting_;
    } else {
      --list->firstWaiting;
    }
    const bool wasFull = namesHeld_ >= kNamesAhead;
    namesHeld_ -= chunk->slots.size();
    if (wasFull) workReady_.notify_one();
    if (chunk->slots.back().lineNumber < lineNumber) continue;  // all behind
    // Whether a thread looks it up now or none has come to it yet: the
    // program looks up itself what no thread has claimed when it needs it,
    // and a thread with nothing more pressing to do helps.
    taken_ = chunk;
    takenAt_ = 0;
    programChunk_ = chunk;
    if (chunk->next.load() < chunk->slots.size()) workReady_.notify_one();
    return true;
  }
}

bool ListPrefetch::AwaitSlot(std::size_t at) {
  Chunk& chunk = *taken_;
  while (!chunk.ready[at].load()) {
    // The names up to this one that no thread has claimed yet.
    const std::size_t claimed = chunk.next.fetch_add(1);
    if (claimed < chunk.slots.size()) {
      LookUpName(*current_, chunk.slots[claimed]);
      chunk.ready[claimed].store(true);
      continue;
    }
    // A thread looks this one up. Where a lookup is a moment's work, that
    // thread has been put aside for others if it is not done at once, and
    // would keep the program waiting for its turn: the program looks the
    // name up itself (the thread's answer, the same, goes unused).
    if (fastLookups_.load(std::memory_order_relaxed)) return false;
    std::unique_lock<std::mutex> lock(mutex_);
    programWaits_.store(true);
    const bool ready = lookupDone_.wait_for(lock, std::chrono::milliseconds(50), [&] { return chunk.ready[at].load(); });
    programWaits_.store(false);
    lock.unlock();
    // A stat that hangs (a network mount gone away) must not make a break wait.
    if (!ready) BreakCheck();
  }
  return true;
}

std::optional<FoundFile> ListPrefetch::FindFirstNormalIn(const HostPath& directory, std::string_view name,
                                                         std::uint64_t lineNumber) {
  BreakCheck();
  // Names of lines the program skipped (an old header) or looked up itself.
  while (taken_ && takenAt_ < taken_->slots.size() && taken_->slots[takenAt_].lineNumber < lineNumber) ++takenAt_;
  if (!taken_ || takenAt_ == taken_->slots.size()) {
    taken_.reset();
    if (!TakeChunk(lineNumber)) return LookUpHere(directory, name);
    while (takenAt_ < taken_->slots.size() && taken_->slots[takenAt_].lineNumber < lineNumber) ++takenAt_;
  }
  if (takenAt_ == taken_->slots.size()) return LookUpHere(directory, name);
  Slot& slot = taken_->slots[takenAt_];
  if (slot.lineNumber != lineNumber || slot.name != name) return LookUpHere(directory, name);
  // Looked up ahead of a change the program itself made to such a name, or
  // in another directory than the program means: not the answer it needs.
  if (NormalizedDirectory(directory.native) != current_->directory ||
      TheDirectoryCache().MayHaveChanged(current_->directory, name)) {
    return platform::FindFirstNormalIn(directory, name);
  }
  if (!AwaitSlot(takenAt_++)) return LookUpHere(directory, name);
  ++answeredAhead_;
  if (!slot.info) return std::nullopt;
  return FoundFileOf(std::move(slot.foundName), *slot.info);
}

std::optional<FoundFile> ListPrefetch::LookUpHere(const HostPath& directory, std::string_view name) {
  DirectoryListing* listing = nullptr;
  if (current_) {
    const std::lock_guard<std::mutex> lock(mutex_);
    listing = current_->listing.get();
  }
  // On the list's listing when there is one, so a directory is not listed
  // twice, once for the threads and once for the program.
  if (listing == nullptr || NormalizedDirectory(directory.native) != current_->directory ||
      TheDirectoryCache().MayHaveChanged(current_->directory, name)) {
    return platform::FindFirstNormalIn(directory, name);
  }
  Slot slot;
  slot.name.assign(name);
  LookUpName(*current_, slot);
  if (!slot.info) return std::nullopt;
  return FoundFileOf(std::move(slot.foundName), *slot.info);
}

// The program's cache needs the names of a directory the threads list too
// (a list's backup or temporary name looked for in the area's directory):
// one reading serves both, whoever comes first.
bool ListPrefetch::CopyListing(const std::string& directory, DirectoryListing& into) {
  std::shared_ptr<List> list;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (current_ && current_->directory == directory && current_->listing) list = current_;
    for (std::size_t at = 0; !list && at < lists_.size(); ++at) {
      if (lists_[at]->directory == directory && lists_[at]->listing) list = lists_[at];
    }
  }
  if (!list) return false;
  const std::lock_guard<std::mutex> listingLock(list->listingMutex);
  list->listing->ReadNamesOnce();
  into.CopyNamesFrom(*list->listing);
  return true;
}

std::shared_ptr<ListPrefetch::List> ListPrefetch::ListToRead() const {
  if (namesHeld_ >= kNamesAhead) return nullptr;
  if (current_ && !current_->reading && !current_->readToEnd) return current_;
  for (const auto& list : lists_) {
    if (list->readToEnd) continue;
    // Lists are read in order: a later one waits for the one being read.
    return list->reading ? nullptr : list;
  }
  return nullptr;
}

std::shared_ptr<ListPrefetch::List> ListPrefetch::ListingToRead() const {
  if (current_ && current_->listing && !current_->listingTaken) return current_;
  for (const auto& list : lists_) {
    if (list->listing && !list->listingTaken) return list;
  }
  return nullptr;
}

std::shared_ptr<ListPrefetch::List> ListPrefetch::ListToLookUp() const {
  if (current_ && current_->HasWaiting()) return current_;
  for (const auto& list : lists_) {
    if (list->HasWaiting()) return list;
  }
  return nullptr;
}

void ListPrefetch::Work() {
  // So `top -H` and a profiler tell the threads from the program.
  pthread_setname_np(pthread_self(), "mavik-lookahead");
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    // A directory's names are read first: the program needs them for the
    // list's backup name, and a lookup of a name not on disk as spelled
    // would wait for them, holding up the program behind it.
    if (const std::shared_ptr<List> toList = ListingToRead()) {
      toList->listingTaken = true;
      lock.unlock();
      {
        const std::lock_guard<std::mutex> listingLock(toList->listingMutex);
        toList->listing->ReadNamesOnce();
      }
      lock.lock();
      continue;
    }
    // Reading comes first while few chunks wait, so the lookups never run dry.
    std::shared_ptr<List> toRead = chunksWaiting_ < threadCount_ ? ListToRead() : nullptr;
    if (toRead) {
      ReadMore(lock, toRead);
    } else if (programChunk_ && programChunk_->next.load() < programChunk_->slots.size()) {
      // The names the program is about to ask for come before those ahead.
      const std::shared_ptr<Chunk> chunk = programChunk_;
      const std::shared_ptr<List> list = current_;
      lock.unlock();
      LookUpClaimed(*list, *chunk);
      lock.lock();
    } else if (std::shared_ptr<List> toLookUp = ListToLookUp()) {
      LookUp(lock, toLookUp);
    } else if ((toRead = ListToRead())) {
      ReadMore(lock, toRead);
    } else {
      workReady_.wait(lock);
    }
  }
}

void ListPrefetch::ReadMore(std::unique_lock<std::mutex>& lock, const std::shared_ptr<List>& list) {
  list->reading = true;
  lock.unlock();

  if (!list->opened) {
    list->opened = true;
    // Only a regular file: opening a FIFO would take what a writer on its
    // other end means for the program.
    struct stat st {};
    if (stat(list->listPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      list->fd = open(list->listPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    }
  }
  // Pieces as DosTextReader cuts them: CRs dropped, a piece ends after a line
  // feed or at kMaxLinePiece characters, and Ctrl-Z ends the text.
  std::vector<std::shared_ptr<Chunk>> chunks;
  std::size_t names = 0;
  auto addPiece = [&](std::string_view piece) {
    const std::string_view name = entryNameOf_(piece);
    if (!name.empty() && !HasPathSeparator(name)) {
      if (chunks.empty() || chunks.back()->slots.size() == kChunkNames) {
        chunks.push_back(std::make_shared<Chunk>());
        chunks.back()->slots.reserve(kChunkNames);
      }
      Slot& slot = chunks.back()->slots.emplace_back();
      slot.lineNumber = list->nextLine;
      slot.name.assign(name);
      ++names;
    }
    ++list->nextLine;
  };
  auto endPiece = [&] {
    addPiece(list->piece);
    list->piece.clear();
  };
  bool ended = list->fd < 0 || !list->listing;
  char buffer[32768];
  const ssize_t count = ended ? 0 : read(list->fd, buffer, sizeof buffer);
  if (count <= 0) ended = true;
  std::size_t size = count > 0 ? static_cast<std::size_t>(count) : 0;
  if (const void* ctrlZ = std::memchr(buffer, '\x1A', size)) {
    size = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - buffer);
    ended = true;
  }
  for (std::size_t at = 0; at < size;) {
    if (list->piece.empty()) {
      // Most lines lie whole in the buffer and end in CR LF, with no other
      // CR: looked at where they are, the name ending before the line end.
      if (const void* found = std::memchr(buffer + at, '\n', size - at)) {
        const std::size_t lineFeed = static_cast<std::size_t>(static_cast<const char*>(found) - buffer);
        std::size_t textEnd = lineFeed;
        if (textEnd > at && buffer[textEnd - 1] == '\r') --textEnd;
        if (textEnd - at < kMaxLinePiece && std::memchr(buffer + at, '\r', textEnd - at) == nullptr) {
          addPiece(std::string_view(buffer + at, textEnd - at));
          at = lineFeed + 1;
          continue;
        }
      }
    }
    // The run of plain bytes up to the next LF or CR, as much of it as the
    // piece has room for, taken in one append.
    const std::size_t limit = std::min(size, at + (kMaxLinePiece - list->piece.size()));
    std::size_t end = at;
    while (end < limit && buffer[end] != '\n' && buffer[end] != '\r') ++end;
    list->piece.append(buffer + at, end - at);
    at = end;
    if (list->piece.size() == kMaxLinePiece) {
      endPiece();
      continue;
    }
    if (at == size) break;
    const char c = buffer[at++];
    if (c == '\r') continue;
    list->piece += c;
    endPiece();
  }
  if (ended && !list->piece.empty()) endPiece();

  lock.lock();
  list->reading = false;
  if (ended || list->dropped) {
    list->readToEnd = true;
    if (list->fd >= 0) {
      close(list->fd);
      list->fd = -1;
    }
  }
  if (list->dropped) return;
  for (auto& chunk : chunks) list->chunks.push_back(std::move(chunk));
  namesHeld_ += names;
  chunksWaiting_ += chunks.size();
  for (std::size_t i = 0; i < chunks.size() && i < threadCount_; ++i) workReady_.notify_one();
}

void ListPrefetch::LookUp(std::unique_lock<std::mutex>& lock, const std::shared_ptr<List>& list) {
  const std::shared_ptr<Chunk> chunk = list->chunks[list->firstWaiting];
  ++list->firstWaiting;
  --chunksWaiting_;
  lock.unlock();
  const auto start = std::chrono::steady_clock::now();
  const std::size_t names = LookUpClaimed(*list, *chunk);
  const auto took = std::chrono::steady_clock::now() - start;
  // Too few names to tell by.
  if (names >= kChunkNames / 8) fastLookups_.store(took / names < kStatFromMemory, std::memory_order_relaxed);
  lock.lock();
}

std::size_t ListPrefetch::LookUpClaimed(List& list, Chunk& chunk) {
  std::size_t names = 0;
  for (std::size_t claimed; (claimed = chunk.next.fetch_add(1)) < chunk.slots.size(); ++names) {
    LookUpName(list, chunk.slots[claimed]);
    chunk.ready[claimed].store(true);
    if (programWaits_.load()) {
      // Through the lock: the program either sees the name ready before it
      // waits or is woken.
      const std::lock_guard<std::mutex> wake(mutex_);
      lookupDone_.notify_one();
    }
  }
  return names;
}

void ListPrefetch::LookUpName(List& list, Slot& slot) {
  // What DirectoryListing::FindRegular answers, in its steps, on the list's
  // own listing: one listing of the directory, whichever thread needs its
  // names first reads them.
  DirectoryListing& listing = *list.listing;
  const std::optional<EntryInfo> exact = listing.StatEntry(slot.name);
  if (exact && exact->isRegular) {
    slot.info = exact;
    slot.foundName = slot.name;
    return;
  }
  if (const std::optional<EntryInfo> capitals = listing.StatCapitals(slot.name, slot.foundName);
      capitals && capitals->isRegular) {
    slot.info = capitals;
    return;
  }
  slot.foundName.clear();
  {
    const std::lock_guard<std::mutex> listingLock(list.listingMutex);
    listing.ReadNamesOnce();
  }
  if (const std::optional<FoundEntry> entry = listing.FindRegularListed(slot.name, exact)) {
    slot.info = entry->info;
    slot.foundName.assign(entry->name);
  }
}

}  // namespace platform
