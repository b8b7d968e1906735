// The run's view of the directories it works in. A name spelled as it is on
// disk is answered with one stat relative to the directory, without listing
// it; only a name that is not there as spelled nor in capitals reads the
// listing (once per directory) to match it without regard to case. Listings
// are kept compact (one block of names, small sorted records) and right by
// the program's own renames, links, creates and deletes, and only two are
// held, so memory does not grow with the size of the directories or the
// number of file areas.
#pragma once

#include <atomic>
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

struct stat;

namespace platform {

/// What the stat of a directory entry said (following a symbolic link).
struct EntryInfo {
  bool isDirectory = false;
  bool isRegular = false;
  std::uint64_t sizeBytes = 0;
  std::int64_t modifiedSeconds = 0;  ///< last write, seconds since the epoch
};

/// What a stat says of an entry.
EntryInfo EntryInfoOf(const struct stat& st);

/// Which entries a lookup accepts.
enum class EntryKind { kAny, kDirectory, kRegular };

/// A regular file a search found: its name on disk and its stat.
struct FoundEntry {
  std::string_view name;  ///< the searched name itself, or a name in the listing (valid until it changes)
  EntryInfo info;
};

/// True when the name holds a `*` or `?`.
bool HasWildcard(std::string_view name);
/// DOS wildcard match without regard to ASCII case. Name and pattern are split
/// at their last dot and the two parts matched separately: `*` matches any run
/// of characters within its part, `?` one character, or nothing at the end of
/// its part. A pattern without a dot matches only names without one; `*.*`
/// matches every name.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

/// One directory: a descriptor to stat names relative to, and its names, read
/// with one pass of readdir the first time a lookup needs them.
class DirectoryListing {
 public:
  /// A directory given as a normalized host path; nothing is opened until Open.
  explicit DirectoryListing(std::string directory);
  ~DirectoryListing();
  DirectoryListing(const DirectoryListing&) = delete;
  DirectoryListing& operator=(const DirectoryListing&) = delete;

  /// Opens the directory for lookups; false when it is not there or cannot be searched.
  bool Open();
  /// The host directory.
  const std::string& directory() const { return directory_; }
  /// True once the names have been read (or reading them failed).
  bool listed() const { return listed_; }
  /// Number of names listed; 0 until they are read.
  std::size_t size() const { return names_->records.size(); }

  /// The name as it is on disk: `name` itself when it exists and is of the
  /// kind, else the first name in byte order equal to it without regard to
  /// case and of the kind; nullptr when there is none. Points into the
  /// listing, valid until the next call on it.
  const std::string* Find(std::string_view name, EntryKind kind);
  /// The regular file a name or a wildcard pattern stands for: the name as
  /// written when it is a regular file, else the first regular file in byte
  /// order equal to it without regard to case (a name) or matching it (a
  /// pattern); stat'ed once.
  std::optional<FoundEntry> FindRegular(std::string_view pattern);

  // FindRegular in its two steps, for threads that look names up ahead: the
  // stat of the name as written, then (only when that found no regular file)
  // the search of the listing. Both are safe to call from several threads at
  // once once the directory is open and, for the second, listed.

  /// The stat of a name in the directory, as written; nothing for a name
  /// that cannot stand in it.
  std::optional<EntryInfo> StatEntry(std::string_view name) const;
  /// The name in capitals when that spelling differs from the name and is
  /// there: of all names equal to it without regard to case, the capitals
  /// come first in byte order, so when they are of the kind a lookup wants
  /// they are its answer, and the directory need not be listed. DOS wrote
  /// its names in capitals, so a list spelling them otherwise mostly finds
  /// them so. Nothing for a pattern.
  std::optional<EntryInfo> StatCapitals(std::string_view name, std::string& capitals) const;
  /// FindRegular's answer after `exact`, the StatEntry of the pattern, found
  /// no regular file. Needs the names read (ReadNamesOnce).
  std::optional<FoundEntry> FindRegularListed(std::string_view pattern, const std::optional<EntryInfo>& exact) const;
  /// Reads the names unless they have been read.
  void ReadNamesOnce() {
    if (!listed_) ReadNames();
  }

  /// Copies the names of a listing of the same directory read elsewhere in
  /// the run; true when it had them. Asked once, when the names are first
  /// needed, before the directory is read.
  using NamesSource = std::function<bool(DirectoryListing& into)>;
  void TakeNamesFrom(NamesSource source) { namesSource_ = std::move(source); }
  /// The names become those of `other`, a listing of the same directory
  /// whose names have been read.
  void CopyNamesFrom(const DirectoryListing& other);

  /// The program created or rewrote this name: list it, its kind unknown.
  void Add(std::string_view name);
  /// The program removed this name.
  void Remove(std::string_view name);

 private:
  enum class Type : std::uint8_t { kUnknown, kDirectory, kRegular, kOther };
  // 8 bytes a name beside the name's bytes: the listing of a directory of
  // 10,000 files fits in a few hundred KiB.
  struct Record {
    std::uint32_t offset = 0;  // into the names' bytes, where the name ends with a NUL for the *at calls
    std::uint16_t length = 0;
    Type type = Type::kUnknown;  // from d_type; kUnknown (also a link) means only a stat can tell
  };

  std::string_view NameOf(const Record& record) const {
    return std::string_view(names_->bytes.data() + record.offset, record.length);
  }
  const char* CNameOf(const Record& record) const { return names_->bytes.data() + record.offset; }
  void ReadNames();
  std::optional<EntryInfo> StatAt(const char* name) const;
  // The range of records whose names equal `name` without regard to case.
  std::pair<std::size_t, std::size_t> CaseRange(std::string_view name) const;
  // Where `name` is or would be in the records.
  std::size_t Position(std::string_view name) const;
  bool IsKind(const Record& record, EntryKind kind) const;
  std::optional<EntryInfo> RegularInfo(const Record& record) const;
  void CompactNames();

  std::string directory_;
  int directoryFd_ = -1;  // O_PATH: enough to stat below it, also where the directory cannot be read
  bool listed_ = false;
  // The names, shared with a copy of the listing (CopyNamesFrom) until one
  // of the two changes them: a listing of a big directory is held once.
  struct Names {
    std::string bytes;              // every listed name, each followed by a NUL
    std::size_t deadBytes = 0;      // bytes of names removed since
    // By ASCII-lower-cased name, then byte order: names equal without regard
    // to case lie together, the first in byte order first.
    std::vector<Record> records;
  };
  // The names to change: this listing's own, copied first when shared.
  Names& OwnNames();
  std::shared_ptr<Names> names_ = std::make_shared<Names>();
  std::string found_;  // what Find hands out
  NamesSource namesSource_;
};

/// Counts of the work the listings did (on every thread), for tests and benchmarks.
struct DirectoryCacheCounters {
  std::uint64_t directoryReads = 0;  ///< readdir passes
  std::uint64_t entryStats = 0;      ///< stats of names in a directory, found or not
};

/// The most recently used directory listings, and the host directories that
/// DOS directory paths resolved to.
class DirectoryCache {
 public:
  /// Listings kept at once: the area being worked on and one more (where its
  /// list lives, or a subdirectory a list names).
  static constexpr std::size_t kCapacity = 2;
  /// Resolved DOS directories kept at once.
  static constexpr std::size_t kResolvedCapacity = 64;

  /// The directory (a normalized host path), opened on first use; its names
  /// are read when a lookup first needs them. nullptr when it cannot be
  /// opened. Valid until the next call of Get.
  DirectoryListing* Get(const std::string& directory);
  /// The listing when it is cached, without reading anything.
  DirectoryListing* Peek(const std::string& directory);
  /// Drops every listing and every resolved directory.
  void Clear();
  /// Listings the lookahead threads read: for a directory (a normalized host
  /// path), copies the names of one into `into` when there is one. A listing
  /// of this cache takes its names from there when the program has changed
  /// nothing in that directory, rather than read the directory a second time.
  using ListingSource = std::function<bool(const std::string& directory, DirectoryListing& into)>;
  void SetListingSource(ListingSource source) { listingSource_ = std::move(source); }
  /// Listings held now; never more than kCapacity.
  std::size_t cachedCount() const { return listings_.size(); }

  /// The host directory a DOS directory path resolved to before, if kept.
  const std::string* ResolvedDirectory(std::string_view dosDirectory) const;
  /// Keeps what a DOS directory path resolved to (only when it exists).
  void RememberResolvedDirectory(std::string dosDirectory, std::string hostDirectory);
  /// Drops the resolved directories (the drive map changed).
  void ForgetResolvedDirectories() { resolved_.clear(); }

  /// The program itself created, rewrote, renamed or removed this name in
  /// this directory (a normalized host path).
  void NoteOwnChange(std::string_view directory, std::string_view name);
  /// The program changed the file system in ways not noted name by name
  /// (a directory renamed, another program run): every name may differ.
  void NoteOwnChangeEverywhere() { changedEverywhere_ = true; }
  /// True when a lookup of the name or wildcard pattern in the directory may
  /// answer differently because of a change the program itself made during
  /// the run; what was looked up ahead of such a change is not to be used.
  bool MayHaveChanged(std::string_view directory, std::string_view pattern) const;

 private:
  // Hashes a string_view too, so a lookup builds no string.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };

  std::vector<std::unique_ptr<DirectoryListing>> listings_;  // most recent first
  std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> resolved_;
  // A few names per file area (its list, the temporary one, the backup) and
  // the run's outputs: small whatever the installation's size.
  std::unordered_map<std::string, std::vector<std::string>, NameHash, std::equal_to<>> ownChanges_;
  bool changedEverywhere_ = false;
  ListingSource listingSource_;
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
