// The run's compact view of the directories it works in: names matched
// without regard to case from one listing per directory, a stat otherwise.
#include "platform/dir_cache.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ascii.h"

namespace platform {

namespace {

// Counted by every thread that looks names up.
std::atomic<std::uint64_t> directoryReadCount{0};
std::atomic<std::uint64_t> entryStatCount{0};

// Stats come by the hundred thousand from several threads at once: each
// thread counts its own and adds them to the total now and then and when it
// ends, rather than all of them fighting over one counter.
struct StatCounter {
  static constexpr std::uint64_t kBatch = 256;
  std::uint64_t uncounted = 0;
  StatCounter() = default;
  StatCounter(const StatCounter&) = delete;
  StatCounter& operator=(const StatCounter&) = delete;
  ~StatCounter() { entryStatCount.fetch_add(uncounted, std::memory_order_relaxed); }
  void Count() {
    if (++uncounted == kBatch) {
      entryStatCount.fetch_add(kBatch, std::memory_order_relaxed);
      uncounted = 0;
    }
  }
};
thread_local StatCounter statCounter;

// One part (base or extension) of a DOS wildcard match.
bool MatchPart(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || AsciiLower(pattern[p]) == AsciiLower(text[t]))) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starText = t;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  // DOS pads a part with blanks, so `?` at the end of a part also matches
  // nothing (FILE?.TXT finds FILE.TXT).
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '?')) ++p;
  return p == pattern.size();
}

std::pair<std::string_view, std::string_view> SplitAtLastDot(std::string_view name, bool& hasDot) {
  const std::size_t dot = name.rfind('.');
  hasDot = dot != std::string_view::npos;
  if (!hasDot) return {name, std::string_view()};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

}  // namespace

bool HasWildcard(std::string_view name) {
  for (const char c : name) {
    if (c == '*' || c == '?') return true;
  }
  return false;
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  bool patternDot = false;
  bool nameDot = false;
  const auto [patternBase, patternExtension] = SplitAtLastDot(pattern, patternDot);
  const auto [nameBase, nameExtension] = SplitAtLastDot(name, nameDot);
  return MatchPart(patternBase, nameBase) && MatchPart(patternExtension, nameExtension);
}

// ---------------------------------------------------------------------------

namespace {

// Byte order (as std::string compares) of the ASCII-lower-cased names.
int CompareLower(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t at = 0; at < common; ++at) {
    if (a[at] == b[at]) continue;
    const auto x = static_cast<unsigned char>(AsciiLower(a[at]));
    const auto y = static_cast<unsigned char>(AsciiLower(b[at]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The order of a listing: names equal without regard to case together, and
// among those the first in byte order first.
bool LowerThenBytes(std::string_view a, std::string_view b) {
  const int lower = CompareLower(a, b);
  return lower != 0 ? lower < 0 : a < b;
}

// The first eight bytes of the lower-cased name, big-endian, zero-padded (no
// name holds a NUL): ordered as CompareLower orders names, and enough to tell
// most names apart while sorting.
std::uint64_t LowerPrefix(std::string_view name) {
  std::uint64_t prefix = 0;
  for (std::size_t at = 0; at < 8; ++at) {
    const auto byte = at < name.size() ? static_cast<unsigned char>(AsciiLower(name[at])) : 0u;
    prefix = (prefix << 8) | byte;
  }
  return prefix;
}

// Above this many names a listing is sorted without keys beside it.
constexpr std::size_t kInPlaceSortNames = 65536;

// A name that can stand in this directory: a slash would reach into another
// one, a NUL would cut it short, and `.` and `..` are never listed.
bool IsPlainName(std::string_view name) {
  // Runs for every file of every list: no string comparisons.
  const std::size_t size = name.size();
  if (size == 0 || (name[0] == '.' && (size == 1 || (size == 2 && name[1] == '.')))) return false;
  for (const char c : name) {
    if (c == '/' || c == '\0') return false;
  }
  return true;
}

}  // namespace

EntryInfo EntryInfoOf(const struct stat& st) {
  EntryInfo info;
  info.isDirectory = S_ISDIR(st.st_mode);
  info.isRegular = S_ISREG(st.st_mode);
  info.sizeBytes = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  info.modifiedSeconds = static_cast<std::int64_t>(st.st_mtime);
  return info;
}

DirectoryListing::DirectoryListing(std::string directory) : directory_(std::move(directory)) {}

DirectoryListing::~DirectoryListing() {
  if (directoryFd_ >= 0) close(directoryFd_);
}

bool DirectoryListing::Open() {
  if (directoryFd_ >= 0) return true;
  directoryFd_ = open(directory_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return directoryFd_ >= 0;
}

void DirectoryListing::CopyNamesFrom(const DirectoryListing& other) {
  listed_ = true;
  names_ = other.names_;
}

DirectoryListing::Names& DirectoryListing::OwnNames() {
  if (names_.use_count() > 1) names_ = std::make_shared<Names>(*names_);
  return *names_;
}

void DirectoryListing::ReadNames() {
  if (namesSource_) {
    const NamesSource source = std::move(namesSource_);
    namesSource_ = nullptr;
    if (source(*this)) return;
  }
  listed_ = true;
  names_ = std::make_shared<Names>();
  std::string& bytes = names_->bytes;
  std::vector<Record>& records = names_->records;
  // A directory that may be searched but not read lists nothing: names
  // spelled as on disk are still found by their stat.
  const int readFd = directoryFd_ < 0 ? -1 : openat(directoryFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = readFd < 0 ? nullptr : fdopendir(readFd);
  if (dir == nullptr) {
    if (readFd >= 0) close(readFd);
    return;
  }
  directoryReadCount.fetch_add(1, std::memory_order_relaxed);
  bool ok = true;
  while (true) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      ok = errno == 0;
      break;
    }
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    if (name.size() > UINT16_MAX || bytes.size() + name.size() + 1 > UINT32_MAX) {
      ok = false;
      break;
    }
    Record record;
    record.offset = static_cast<std::uint32_t>(bytes.size());
    record.length = static_cast<std::uint16_t>(name.size());
    switch (entry->d_type) {
      case DT_DIR: record.type = Type::kDirectory; break;
      case DT_REG: record.type = Type::kRegular; break;
      case DT_UNKNOWN:
      case DT_LNK: record.type = Type::kUnknown; break;  // the stat will tell
      default: record.type = Type::kOther; break;
    }
    bytes.append(name);
    bytes.push_back('\0');
    records.push_back(record);
  }
  closedir(dir);
  if (!ok) {
    bytes.clear();
    records.clear();
    return;
  }
  const auto byName = [this](const Record& a, const Record& b) {
    const std::uint64_t prefixA = LowerPrefix(NameOf(a));
    const std::uint64_t prefixB = LowerPrefix(NameOf(b));
    if (prefixA != prefixB) return prefixA < prefixB;
    return LowerThenBytes(NameOf(a), NameOf(b));
  };
  // A very big directory is sorted in place: keys would cost another 16
  // bytes a name while the lookahead and the program may each be listing one.
  if (records.size() > kInPlaceSortNames) {
    std::sort(records.begin(), records.end(), byName);
    return;
  }
  // Sorted through a prefix key: most comparisons are one of two integers
  // rather than a walk through two names in the block.
  struct SortKey {
    std::uint64_t prefix = 0;
    Record record;
  };
  std::vector<SortKey> keys;
  keys.reserve(records.size());
  for (const Record& record : records) keys.push_back(SortKey{LowerPrefix(NameOf(record)), record});
  std::sort(keys.begin(), keys.end(), [this](const SortKey& a, const SortKey& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return LowerThenBytes(NameOf(a.record), NameOf(b.record));
  });
  for (std::size_t at = 0; at < keys.size(); ++at) records[at] = keys[at].record;
}

std::optional<EntryInfo> DirectoryListing::StatAt(const char* name) const {
  statCounter.Count();
  struct stat st {};
  if (directoryFd_ < 0 || fstatat(directoryFd_, name, &st, 0) != 0) return std::nullopt;
  return EntryInfoOf(st);
}

std::optional<EntryInfo> DirectoryListing::StatEntry(std::string_view name) const {
  if (!IsPlainName(name)) return std::nullopt;
  // Names of a list are short: most need no allocation for their NUL.
  char buffer[256];
  if (name.size() < sizeof buffer) {
    name.copy(buffer, name.size());
    buffer[name.size()] = '\0';
    return StatAt(buffer);
  }
  return StatAt(std::string(name).c_str());
}

std::optional<EntryInfo> DirectoryListing::StatCapitals(std::string_view name, std::string& capitals) const {
  if (HasWildcard(name)) return std::nullopt;
  capitals = UpperCase(name);
  if (capitals == name) return std::nullopt;
  return StatEntry(capitals);
}

std::pair<std::size_t, std::size_t> DirectoryListing::CaseRange(std::string_view name) const {
  const auto first = std::partition_point(names_->records.begin(), names_->records.end(), [&](const Record& record) {
    return CompareLower(NameOf(record), name) < 0;
  });
  // Seldom more than one name: walk rather than search again.
  auto last = first;
  while (last != names_->records.end() && CompareLower(NameOf(*last), name) == 0) ++last;
  return {static_cast<std::size_t>(first - names_->records.begin()), static_cast<std::size_t>(last - names_->records.begin())};
}

std::size_t DirectoryListing::Position(std::string_view name) const {
  const auto at = std::partition_point(names_->records.begin(), names_->records.end(),
                                       [&](const Record& record) { return LowerThenBytes(NameOf(record), name); });
  return static_cast<std::size_t>(at - names_->records.begin());
}

bool DirectoryListing::IsKind(const Record& record, EntryKind kind) const {
  if (kind == EntryKind::kAny) return true;
  if (record.type == Type::kUnknown) {
    const std::optional<EntryInfo> info = StatAt(CNameOf(record));
    if (!info) return false;  // a dangling link is neither
    return kind == EntryKind::kDirectory ? info->isDirectory : info->isRegular;
  }
  return record.type == (kind == EntryKind::kDirectory ? Type::kDirectory : Type::kRegular);
}

std::optional<EntryInfo> DirectoryListing::RegularInfo(const Record& record) const {
  if (record.type == Type::kDirectory || record.type == Type::kOther) return std::nullopt;
  std::optional<EntryInfo> info = StatAt(CNameOf(record));
  if (!info || !info->isRegular) return std::nullopt;
  return info;
}

const std::string* DirectoryListing::Find(std::string_view name, EntryKind kind) {
  if (!IsPlainName(name)) return nullptr;
  const std::optional<EntryInfo> exact = StatEntry(name);
  if (exact && (kind == EntryKind::kAny || (kind == EntryKind::kDirectory ? exact->isDirectory : exact->isRegular))) {
    found_.assign(name);
    return &found_;
  }
  if (!listed_) {
    std::string capitals;
    const std::optional<EntryInfo> info = StatCapitals(name, capitals);
    if (info && (kind == EntryKind::kAny || (kind == EntryKind::kDirectory ? info->isDirectory : info->isRegular))) {
      found_ = std::move(capitals);
      return &found_;
    }
  }
  ReadNamesOnce();
  const auto [first, last] = CaseRange(name);
  for (std::size_t at = first; at < last; ++at) {
    const Record& record = names_->records[at];
    // The name as written was stat'ed above: it exists but is of another
    // kind. Without a stat it may still be listed (a dangling link), which
    // any kind of lookup accepts.
    if (exact && NameOf(record) == name) continue;
    if (IsKind(record, kind)) {
      found_.assign(NameOf(record));
      return &found_;
    }
  }
  return nullptr;
}

std::optional<FoundEntry> DirectoryListing::FindRegular(std::string_view pattern) {
  if (!IsPlainName(pattern)) return std::nullopt;
  // The common case: the list spells the name as it is on disk. One stat, no
  // listing. A file really named with a pattern's characters is also taken
  // as written.
  const std::optional<EntryInfo> exact = StatEntry(pattern);
  if (exact && exact->isRegular) return FoundEntry{pattern, *exact};
  if (!listed_) {
    const std::optional<EntryInfo> info = StatCapitals(pattern, found_);
    if (info && info->isRegular) return FoundEntry{found_, *info};
  }
  ReadNamesOnce();
  return FindRegularListed(pattern, exact);
}

std::optional<FoundEntry> DirectoryListing::FindRegularListed(std::string_view pattern,
                                                              const std::optional<EntryInfo>& exact) const {
  if (!IsPlainName(pattern) || (exact && exact->isRegular)) return std::nullopt;
  if (!HasWildcard(pattern)) {
    const auto [first, last] = CaseRange(pattern);
    for (std::size_t at = first; at < last; ++at) {
      const Record& record = names_->records[at];
      const std::string_view name = NameOf(record);
      if (name == pattern) continue;  // stat'ed before: no regular file
      if (std::optional<EntryInfo> info = RegularInfo(record)) return FoundEntry{name, *info};
    }
    return std::nullopt;
  }
  // The first match in byte order that is a regular file; one that is not (a
  // link to a directory, a dangling one) is passed over for the next.
  std::vector<const Record*> matches;
  for (const Record& record : names_->records) {
    if (record.type == Type::kDirectory || record.type == Type::kOther) continue;
    const std::string_view name = NameOf(record);
    if (name != pattern && MatchesWildcard(pattern, name)) matches.push_back(&record);
  }
  std::sort(matches.begin(), matches.end(),
            [this](const Record* a, const Record* b) { return NameOf(*a) < NameOf(*b); });
  for (const Record* record : matches) {
    if (std::optional<EntryInfo> info = RegularInfo(*record)) return FoundEntry{NameOf(*record), *info};
  }
  return std::nullopt;
}

void DirectoryListing::Add(std::string_view name) {
  // Not listed yet: the names will be read as they are then.
  if (!listed_ || !IsPlainName(name) || name.size() > UINT16_MAX) return;
  const std::size_t at = Position(name);
  Names& own = OwnNames();
  if (at < own.records.size() && NameOf(own.records[at]) == name) {
    own.records[at].type = Type::kUnknown;  // replaced: maybe by another kind
    return;
  }
  if (own.bytes.size() + name.size() + 1 > UINT32_MAX) CompactNames();
  if (own.bytes.size() + name.size() + 1 > UINT32_MAX) {
    listed_ = false;  // read afresh when next needed
    return;
  }
  Record record;
  record.offset = static_cast<std::uint32_t>(own.bytes.size());
  record.length = static_cast<std::uint16_t>(name.size());
  record.type = Type::kUnknown;
  own.bytes.append(name);
  own.bytes.push_back('\0');
  own.records.insert(own.records.begin() + static_cast<std::ptrdiff_t>(at), record);
}

void DirectoryListing::Remove(std::string_view name) {
  if (!listed_) return;
  const std::size_t at = Position(name);
  if (at == names_->records.size() || NameOf(names_->records[at]) != name) return;
  Names& own = OwnNames();
  own.deadBytes += own.records[at].length + 1u;
  own.records.erase(own.records.begin() + static_cast<std::ptrdiff_t>(at));
  // Renames leave their old names behind; do not let them pile up.
  if (own.deadBytes > 4096 && own.deadBytes > own.bytes.size() / 2) CompactNames();
}

void DirectoryListing::CompactNames() {
  Names& own = OwnNames();
  std::string packed;
  packed.reserve(own.bytes.size() - own.deadBytes);
  for (Record& record : own.records) {
    const std::string_view name = NameOf(record);
    record.offset = static_cast<std::uint32_t>(packed.size());
    packed.append(name);
    packed.push_back('\0');
  }
  own.bytes.swap(packed);
  own.deadBytes = 0;
}

// ---------------------------------------------------------------------------

DirectoryListing* DirectoryCache::Peek(const std::string& directory) {
  // A list's files are looked up one after another in one directory.
  if (!listings_.empty() && listings_.front()->directory() == directory) return listings_.front().get();
  const auto found = std::find_if(listings_.begin(), listings_.end(),
                                  [&](const auto& listing) { return listing->directory() == directory; });
  if (found == listings_.end()) return nullptr;
  // Most recently used to the front.
  std::rotate(listings_.begin(), found, found + 1);
  return listings_.front().get();
}

DirectoryListing* DirectoryCache::Get(const std::string& directory) {
  if (DirectoryListing* cached = Peek(directory)) return cached;
  auto listing = std::make_unique<DirectoryListing>(directory);
  if (!listing->Open()) return nullptr;
  // Drop the least recently used before the new one is in: at no moment are
  // more than kCapacity listings held.
  if (listings_.size() >= kCapacity) listings_.pop_back();
  if (listingSource_) {
    listing->TakeNamesFrom([this, directory](DirectoryListing& into) {
      // A listing read before one of the program's own changes here would miss it.
      if (changedEverywhere_ || ownChanges_.find(directory) != ownChanges_.end()) return false;
      return listingSource_ && listingSource_(directory, into);
    });
  }
  listings_.insert(listings_.begin(), std::move(listing));
  return listings_.front().get();
}

void DirectoryCache::Clear() {
  listings_.clear();
  resolved_.clear();
}

const std::string* DirectoryCache::ResolvedDirectory(std::string_view dosDirectory) const {
  const auto found = resolved_.find(dosDirectory);
  return found == resolved_.end() ? nullptr : &found->second;
}

void DirectoryCache::RememberResolvedDirectory(std::string dosDirectory, std::string hostDirectory) {
  if (resolved_.size() >= kResolvedCapacity) resolved_.clear();
  resolved_[std::move(dosDirectory)] = std::move(hostDirectory);
}

void DirectoryCache::NoteOwnChange(std::string_view directory, std::string_view name) {
  std::string lower = LowerCase(name);
  auto found = ownChanges_.find(directory);
  if (found == ownChanges_.end()) found = ownChanges_.emplace(std::string(directory), std::vector<std::string>()).first;
  std::vector<std::string>& names = found->second;
  if (std::find(names.begin(), names.end(), lower) == names.end()) names.push_back(std::move(lower));
}

bool DirectoryCache::MayHaveChanged(std::string_view directory, std::string_view pattern) const {
  if (changedEverywhere_) return true;
  if (ownChanges_.empty()) return false;
  const auto found = ownChanges_.find(directory);
  if (found == ownChanges_.end()) return false;
  const bool wildcard = HasWildcard(pattern);
  for (const std::string& name : found->second) {
    if (wildcard ? MatchesWildcard(pattern, name) : CompareLower(pattern, name) == 0) return true;
  }
  return false;
}

DirectoryCache& TheDirectoryCache() {
  static DirectoryCache cache;
  return cache;
}

DirectoryCacheCounters GetDirectoryCacheCounters() {
  DirectoryCacheCounters counters;
  counters.directoryReads = directoryReadCount.load(std::memory_order_relaxed);
  // Exact for the calling thread's stats and those of threads that ended.
  counters.entryStats = entryStatCount.load(std::memory_order_relaxed) + statCounter.uncounted;
  return counters;
}

// ---------------------------------------------------------------------------

namespace {

// Absolute, no empty, `.` or `..` component, no trailing slash: the form
// ResolvePath hands out, so the common case costs one scan.
bool IsNormalized(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  if (path.size() == 1) return true;
  if (path.back() == '/') return false;
  for (std::size_t at = 0; at < path.size(); ++at) {
    if (path[at] != '/') continue;
    const std::string_view rest = path.substr(at + 1);
    if (rest.empty() || rest.front() == '/') return false;
    if (rest.front() == '.' && (rest.size() == 1 || rest[1] == '/')) return false;
    if (rest.substr(0, 2) == ".." && (rest.size() == 2 || rest[2] == '/')) return false;
  }
  return true;
}

}  // namespace

std::string NormalizeHostPath(std::string_view path) {
  if (IsNormalized(path)) return std::string(path);
  std::string absolute;
  if (path.empty() || path.front() != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) != nullptr) absolute = cwd;
    absolute += '/';
  }
  absolute += path;
  std::vector<std::string_view> parts;
  std::string_view rest(absolute);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string normalized;
  for (const std::string_view part : parts) {
    normalized += '/';
    normalized += part;
  }
  return normalized.empty() ? std::string("/") : normalized;
}

std::pair<std::string, std::string> SplitHostPath(const std::string& normalized) {
  if (normalized == "/") return {"/", ""};
  const std::size_t slash = normalized.rfind('/');
  if (slash == std::string::npos) return {".", normalized};
  return {slash == 0 ? std::string("/") : normalized.substr(0, slash), normalized.substr(slash + 1)};
}

std::string JoinHostPath(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (joined.empty() || joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

}  // namespace platform
