// The run's view of the directories it works in: each listing read once, each
// entry stat'ed once, kept right by the program's own renames, links, creates
// and deletes. Only a few listings are kept, so memory does not grow with the
// number of file areas a run walks through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

/// What the stat of a directory entry said (following a symbolic link).
struct EntryInfo {
  bool isDirectory = false;
  bool isRegular = false;
  std::uint64_t sizeBytes = 0;
  std::int64_t modifiedSeconds = 0;  ///< last write, seconds since the epoch
};

/// Which entries a lookup accepts.
enum class EntryKind { kAny, kDirectory, kRegular };

/// ASCII lower case; other bytes unchanged.
std::string AsciiLower(std::string_view text);
/// True when the name holds a `*` or `?`.
bool HasWildcard(std::string_view name);
/// DOS wildcard match without regard to ASCII case. Name and pattern are split
/// at their last dot and the two parts matched separately: `*` matches any run
/// of characters within its part, `?` one character, or nothing at the end of
/// its part. A pattern without a dot matches only names without one; `*.*`
/// matches every name.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

/// The names in one directory, read with one pass of readdir.
class DirectoryListing {
 public:
  /// A listing of a normalized host directory, empty until Read.
  explicit DirectoryListing(std::string directory);
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  /// Reads the directory; false when it cannot be read.
  bool Read();
  /// The host directory listed.
  const std::string& directory() const { return directory_; }
  /// Number of names listed.
  std::size_t size() const { return entries_.size(); }

  /// The name as it is on disk: `name` itself when it exists and is of the
  /// kind, else the first name in byte order equal to it without regard to
  /// case and of the kind; nullptr when there is none.
  const std::string* Find(std::string_view name, EntryKind kind);
  /// The first name in byte order that matches the wildcard pattern and is of
  /// the kind; nullptr when there is none.
  const std::string* FindWildcard(std::string_view pattern, EntryKind kind);
  /// The entry's stat, taken on first use and kept; nullopt when the entry is
  /// not there or cannot be stat'ed (a dangling link).
  std::optional<EntryInfo> Info(std::string_view diskName);

  /// The program created or rewrote this name: list it, stat it afresh.
  void Add(std::string_view name);
  /// The program removed this name.
  void Remove(std::string_view name);

 private:
  enum class Type : std::uint8_t { kUnknown, kDirectory, kRegular, kOther };
  struct Entry {
    const std::string* name = nullptr;  // the key this entry is stored under
    Entry* nextSameLower = nullptr;     // next name equal without regard to case, in byte order
    Type type = Type::kUnknown;
    bool statTaken = false;
    bool statOk = false;
    EntryInfo info;
  };
  // Lookups hash the name; the hash is spelled out so that a string_view can
  // be looked up without building a string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };

  Entry* Lookup(std::string_view name);
  void Insert(std::string_view name, Type type);
  bool IsKind(Entry& entry, EntryKind kind);
  void Stat(Entry& entry);

  std::string directory_;
  int directoryFd_ = -1;  // entries are stat'ed relative to it: no walk down the whole path each time
  // Node-based maps: an Entry never moves while it is listed.
  std::unordered_map<std::string, Entry, NameHash, std::equal_to<>> entries_;
  std::unordered_map<std::string, Entry*, NameHash, std::equal_to<>> byLowerName_;  // first of each chain
  std::vector<Entry*> sorted_;  // byte order, for wildcard searches; rebuilt after a change
  bool sortedValid_ = false;
};

/// Counts of the work the cache did, for tests and benchmarks.
struct DirectoryCacheCounters {
  std::uint64_t directoryReads = 0;
  std::uint64_t entryStats = 0;
};

/// The most recently used directory listings, and the host directories that
/// DOS directory paths resolved to.
class DirectoryCache {
 public:
  /// Listings kept at once: the area being worked on and a few around it.
  static constexpr std::size_t kCapacity = 4;
  /// Resolved DOS directories kept at once.
  static constexpr std::size_t kResolvedCapacity = 64;

  /// The listing of a directory (a normalized host path), read on first use.
  /// nullptr when it cannot be read. Valid until the next call of Get.
  DirectoryListing* Get(const std::string& directory);
  /// The listing when it is cached, without reading anything.
  DirectoryListing* Peek(const std::string& directory);
  /// Drops every listing and every resolved directory.
  void Clear();
  /// Listings held now; never more than kCapacity.
  std::size_t cachedCount() const { return listings_.size(); }

  /// The host directory a DOS directory path resolved to before, if kept.
  const std::string* ResolvedDirectory(std::string_view dosDirectory) const;
  /// Keeps what a DOS directory path resolved to (only when it exists).
  void RememberResolvedDirectory(std::string dosDirectory, std::string hostDirectory);
  /// Drops the resolved directories (the drive map changed).
  void ForgetResolvedDirectories() { resolved_.clear(); }

 private:
  std::vector<std::unique_ptr<DirectoryListing>> listings_;  // most recent first
  std::unordered_map<std::string, std::string> resolved_;
};

/// The run's one cache.
DirectoryCache& TheDirectoryCache();
/// The work done since the process started.
DirectoryCacheCounters GetDirectoryCacheCounters();

/// An absolute host path without empty, `.` or `..` components and without a
/// trailing slash; a relative path is taken from the current directory.
std::string NormalizeHostPath(std::string_view path);
/// A normalized path's directory and last name; "/" has an empty name.
std::pair<std::string, std::string> SplitHostPath(const std::string& normalized);
/// A directory and a name joined with one slash.
std::string JoinHostPath(std::string_view directory, std::string_view name);

}  // namespace platform
