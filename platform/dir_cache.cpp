#include "platform/dir_cache.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

DirectoryCacheCounters counters;

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// One part (base or extension) of a DOS wildcard match.
bool MatchPart(std::string_view pattern, std::string_view text) {
  std::size_t p = 0;
  std::size_t t = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(text[t]))) {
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

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool HasWildcard(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  bool patternDot = false;
  bool nameDot = false;
  const auto [patternBase, patternExtension] = SplitAtLastDot(pattern, patternDot);
  const auto [nameBase, nameExtension] = SplitAtLastDot(name, nameDot);
  return MatchPart(patternBase, nameBase) && MatchPart(patternExtension, nameExtension);
}

// ---------------------------------------------------------------------------

DirectoryListing::DirectoryListing(std::string directory) : directory_(std::move(directory)) {}

DirectoryListing::~DirectoryListing() {
  if (directoryFd_ >= 0) close(directoryFd_);
}

bool DirectoryListing::Read() {
  entries_.clear();
  byLowerName_.clear();
  sorted_.clear();
  sortedValid_ = false;
  if (directoryFd_ >= 0) close(directoryFd_);
  directoryFd_ = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd_ < 0) return false;
  // fdopendir takes over a descriptor of its own; ours stays for the stats.
  const int readFd = dup(directoryFd_);
  DIR* dir = readFd < 0 ? nullptr : fdopendir(readFd);
  if (dir == nullptr) {
    if (readFd >= 0) close(readFd);
    return false;
  }
  ++counters.directoryReads;
  while (true) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) break;
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    Type type = Type::kUnknown;
    switch (entry->d_type) {
      case DT_DIR: type = Type::kDirectory; break;
      case DT_REG: type = Type::kRegular; break;
      case DT_UNKNOWN:
      case DT_LNK: type = Type::kUnknown; break;  // the stat will tell
      default: type = Type::kOther; break;
    }
    Insert(name, type);
  }
  const bool ok = errno == 0;
  closedir(dir);
  if (!ok) {
    entries_.clear();
    byLowerName_.clear();
  }
  return ok;
}

DirectoryListing::Entry* DirectoryListing::Lookup(std::string_view name) {
  const auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

void DirectoryListing::Insert(std::string_view name, Type type) {
  const auto [node, inserted] = entries_.try_emplace(std::string(name));
  Entry& entry = node->second;
  if (!inserted) {
    // Rewritten or replaced: what was known of it is stale.
    entry.type = type;
    entry.statTaken = false;
    entry.statOk = false;
    entry.info = EntryInfo{};
    return;
  }
  entry.name = &node->first;
  entry.type = type;
  Entry*& head = byLowerName_.try_emplace(AsciiLower(name), nullptr).first->second;
  Entry** link = &head;
  while (*link != nullptr && *(*link)->name < *entry.name) link = &(*link)->nextSameLower;
  entry.nextSameLower = *link;
  *link = &entry;
  sortedValid_ = false;
}

void DirectoryListing::Stat(Entry& entry) {
  if (entry.statTaken) return;
  ++counters.entryStats;
  struct stat st {};
  entry.statTaken = true;
  entry.statOk = fstatat(directoryFd_, entry.name->c_str(), &st, 0) == 0;
  if (!entry.statOk) {
    entry.info = EntryInfo{};
    return;
  }
  entry.info.isDirectory = S_ISDIR(st.st_mode);
  entry.info.isRegular = S_ISREG(st.st_mode);
  entry.info.sizeBytes = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  entry.info.modifiedSeconds = static_cast<std::int64_t>(st.st_mtime);
  entry.type = entry.info.isDirectory ? Type::kDirectory : entry.info.isRegular ? Type::kRegular : Type::kOther;
}

bool DirectoryListing::IsKind(Entry& entry, EntryKind kind) {
  if (kind == EntryKind::kAny) return true;
  if (entry.type == Type::kUnknown) {
    Stat(entry);
    if (!entry.statOk) return false;
  }
  return kind == EntryKind::kDirectory ? entry.type == Type::kDirectory : entry.type == Type::kRegular;
}

const std::string* DirectoryListing::Find(std::string_view name, EntryKind kind) {
  if (Entry* exact = Lookup(name); exact != nullptr && IsKind(*exact, kind)) return exact->name;
  const auto chain = byLowerName_.find(AsciiLower(name));
  if (chain == byLowerName_.end()) return nullptr;
  for (Entry* entry = chain->second; entry != nullptr; entry = entry->nextSameLower) {
    if (IsKind(*entry, kind)) return entry->name;
  }
  return nullptr;
}

const std::string* DirectoryListing::FindWildcard(std::string_view pattern, EntryKind kind) {
  if (!sortedValid_) {
    sorted_.clear();
    sorted_.reserve(entries_.size());
    for (auto& [name, entry] : entries_) sorted_.push_back(&entry);
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry* a, const Entry* b) { return *a->name < *b->name; });
    sortedValid_ = true;
  }
  for (Entry* entry : sorted_) {
    if (MatchesWildcard(pattern, *entry->name) && IsKind(*entry, kind)) return entry->name;
  }
  return nullptr;
}

std::optional<EntryInfo> DirectoryListing::Info(std::string_view diskName) {
  Entry* entry = Lookup(diskName);
  if (entry == nullptr) return std::nullopt;
  Stat(*entry);
  if (!entry->statOk) return std::nullopt;
  return entry->info;
}

void DirectoryListing::Add(std::string_view name) { Insert(name, Type::kUnknown); }

void DirectoryListing::Remove(std::string_view name) {
  const auto node = entries_.find(name);
  if (node == entries_.end()) return;
  Entry* const entry = &node->second;
  const auto chain = byLowerName_.find(AsciiLower(name));
  if (chain != byLowerName_.end()) {
    Entry** link = &chain->second;
    while (*link != nullptr && *link != entry) link = &(*link)->nextSameLower;
    if (*link == entry) *link = entry->nextSameLower;
    if (chain->second == nullptr) byLowerName_.erase(chain);
  }
  entries_.erase(node);
  sortedValid_ = false;
}

// ---------------------------------------------------------------------------

DirectoryListing* DirectoryCache::Peek(const std::string& directory) {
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
  if (!listing->Read()) return nullptr;
  // Drop the least recently used before the new one is in: at no moment are
  // more than kCapacity listings held.
  if (listings_.size() >= kCapacity) listings_.pop_back();
  listings_.insert(listings_.begin(), std::move(listing));
  return listings_.front().get();
}

void DirectoryCache::Clear() {
  listings_.clear();
  resolved_.clear();
}

const std::string* DirectoryCache::ResolvedDirectory(std::string_view dosDirectory) const {
  const auto found = resolved_.find(std::string(dosDirectory));
  return found == resolved_.end() ? nullptr : &found->second;
}

void DirectoryCache::RememberResolvedDirectory(std::string dosDirectory, std::string hostDirectory) {
  if (resolved_.size() >= kResolvedCapacity) resolved_.clear();
  resolved_[std::move(dosDirectory)] = std::move(hostDirectory);
}

DirectoryCache& TheDirectoryCache() {
  static DirectoryCache cache;
  return cache;
}

DirectoryCacheCounters GetDirectoryCacheCounters() { return counters; }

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
