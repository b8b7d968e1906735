#include "platform/dir_cache.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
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

bool DirectoryListing::Read() {
  entries_.clear();
  byLowerName_.clear();
  DIR* dir = opendir(directory_.c_str());
  if (dir == nullptr) return false;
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
    Insert(std::string(name), type);
  }
  const bool ok = errno == 0;
  closedir(dir);
  if (!ok) {
    entries_.clear();
    byLowerName_.clear();
  }
  return ok;
}

void DirectoryListing::Insert(std::string name, Type type) {
  std::string lower = AsciiLower(name);
  const auto [entry, inserted] = entries_.emplace(std::move(name), Entry{});
  entry->second = Entry{};
  entry->second.type = type;
  if (!inserted) return;
  std::vector<Entries::iterator>& sameName = byLowerName_[std::move(lower)];
  const auto at = std::lower_bound(sameName.begin(), sameName.end(), entry,
                                   [](Entries::iterator a, Entries::iterator b) { return a->first < b->first; });
  sameName.insert(at, entry);
}

void DirectoryListing::Stat(Entries::iterator entry) {
  Entry& e = entry->second;
  if (e.statTaken) return;
  ++counters.entryStats;
  struct stat st {};
  e.statTaken = true;
  e.statOk = stat(JoinHostPath(directory_, entry->first).c_str(), &st) == 0;
  if (!e.statOk) {
    e.info = EntryInfo{};
    return;
  }
  e.info.isDirectory = S_ISDIR(st.st_mode);
  e.info.isRegular = S_ISREG(st.st_mode);
  e.info.sizeBytes = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  e.info.modifiedSeconds = static_cast<std::int64_t>(st.st_mtime);
  e.type = e.info.isDirectory ? Type::kDirectory : e.info.isRegular ? Type::kRegular : Type::kOther;
}

bool DirectoryListing::IsKind(Entries::iterator entry, EntryKind kind) {
  if (kind == EntryKind::kAny) return true;
  if (entry->second.type == Type::kUnknown) {
    Stat(entry);
    if (!entry->second.statOk) return false;
  }
  return kind == EntryKind::kDirectory ? entry->second.type == Type::kDirectory
                                       : entry->second.type == Type::kRegular;
}

const std::string* DirectoryListing::Find(std::string_view name, EntryKind kind) {
  const auto exact = entries_.find(name);
  if (exact != entries_.end() && IsKind(exact, kind)) return &exact->first;
  const auto sameName = byLowerName_.find(AsciiLower(name));
  if (sameName == byLowerName_.end()) return nullptr;
  for (const Entries::iterator entry : sameName->second) {
    if (IsKind(entry, kind)) return &entry->first;
  }
  return nullptr;
}

const std::string* DirectoryListing::FindWildcard(std::string_view pattern, EntryKind kind) {
  for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
    if (MatchesWildcard(pattern, entry->first) && IsKind(entry, kind)) return &entry->first;
  }
  return nullptr;
}

std::optional<EntryInfo> DirectoryListing::Info(std::string_view diskName) {
  const auto entry = entries_.find(diskName);
  if (entry == entries_.end()) return std::nullopt;
  Stat(entry);
  if (!entry->second.statOk) return std::nullopt;
  return entry->second.info;
}

void DirectoryListing::Add(std::string_view name) { Insert(std::string(name), Type::kUnknown); }

void DirectoryListing::Remove(std::string_view name) {
  const auto entry = entries_.find(name);
  if (entry == entries_.end()) return;
  const auto sameName = byLowerName_.find(AsciiLower(name));
  if (sameName != byLowerName_.end()) {
    std::erase(sameName->second, entry);
    if (sameName->second.empty()) byLowerName_.erase(sameName);
  }
  entries_.erase(entry);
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

std::string NormalizeHostPath(std::string_view path) {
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
