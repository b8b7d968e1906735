// DOS file services on POSIX: existence, rename, delete and free space,
// each call a break check.
#include "platform/dos_files.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <tuple>

#include <sys/stat.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/ascii.h"
#include "platform/ctrl_break.h"
#include "platform/dir_cache.h"
#include "platform/path_resolution.h"

namespace platform {

namespace {

FsResult HostError(int error) { return FsResult{false, std::strerror(error)}; }

std::optional<EntryInfo> StatDirectly(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return EntryInfoOf(st);
}

// The entry of a resolved host path. A fresh stat: the path is resolved
// already and a stat answers for any directory that may be searched, also
// one that may not be read.
std::optional<EntryInfo> LookUpEntry(const std::string& hostPath) { return StatDirectly(hostPath); }

std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
  return value / divisor - ((value % divisor != 0 && (value < 0) != (divisor < 0)) ? 1 : 0);
}

// The calendar date of a day counted from 1970-01-01 (proleptic Gregorian).
DosDate DateOfDay(std::int64_t days) {
  days += 719468;  // count from 0000-03-01, so a leap day ends a year
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
  const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return DosDate{year, month, day};
}

std::optional<long> UtcOffsetAt(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return std::nullopt;
  return local.tm_gmtoff;
}

DosDate LocalDate(std::int64_t seconds) {
  // Every found file needs its local date, and the C library's conversion is
  // slow. The offset from UTC is kept per block of 64 days: the offset at its
  // start and the moments it changes within it (daylight saving time), found
  // once by asking the C library twice a day. A found file then costs a look
  // at a table small enough to stay in the processor's cache and some
  // arithmetic. A block whose offsets cannot be told or change too often
  // goes to the C library every time.
  constexpr std::int64_t kBlockDays = 64;
  constexpr std::int64_t kStep = 43200;  // half a day: no zone changes and changes back within one
  constexpr int kMaxChanges = 4;
  struct Block {
    std::int64_t number = std::numeric_limits<std::int64_t>::min();
    bool regular = false;
    int changes = 0;
    std::int32_t offset = 0;  // at the start
    std::array<std::int64_t, kMaxChanges> changeAt{};
    std::array<std::int32_t, kMaxChanges> offsetFrom{};
  };
  static std::array<Block, 256> blocks;  // 45 years before two share a slot
  static std::tuple<const char*, const char*, long> zone{};
  const std::tuple<const char*, const char*, long> now{tzname[0], tzname[1], timezone};
  if (now != zone) {  // tzset() saw another time zone: start afresh
    blocks.fill(Block{});
    zone = now;
  }
  const std::int64_t number = FloorDiv(FloorDiv(seconds, 86400), kBlockDays);
  Block& block = blocks[static_cast<std::size_t>(number) % blocks.size()];
  if (block.number != number) {
    block = Block{};
    block.number = number;
    const std::int64_t start = number * kBlockDays * 86400;
    std::optional<long> before = UtcOffsetAt(start);
    block.regular = before.has_value();
    block.offset = static_cast<std::int32_t>(before.value_or(0));
    for (std::int64_t at = start + kStep; block.regular && at <= start + kBlockDays * 86400; at += kStep) {
      const std::optional<long> offset = UtcOffsetAt(at);
      if (!offset || block.changes == kMaxChanges) {
        block.regular = false;
      } else if (*offset != *before) {
        // The first second of the new offset.
        std::int64_t low = at - kStep;  // still the old one
        std::int64_t high = at;
        while (high - low > 1) {
          const std::int64_t middle = low + (high - low) / 2;
          (UtcOffsetAt(middle) == before ? low : high) = middle;
        }
        const auto change = static_cast<std::size_t>(block.changes++);
        block.changeAt[change] = high;
        block.offsetFrom[change] = static_cast<std::int32_t>(*offset);
        before = offset;
      }
    }
  }
  if (block.regular) {
    std::int32_t offset = block.offset;
    for (std::size_t change = 0; change < static_cast<std::size_t>(block.changes); ++change) {
      if (seconds >= block.changeAt[change]) offset = block.offsetFrom[change];
    }
    return DateOfDay(FloorDiv(seconds + offset, 86400));
  }
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return DosDate{};
  return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void NoteRemoved(const std::string& hostPath) {
  const auto [directory, name] = SplitHostPath(NormalizeHostPath(hostPath));
  DirectoryCache& cache = TheDirectoryCache();
  cache.NoteOwnChange(directory, name);
  if (DirectoryListing* listing = cache.Peek(directory)) listing->Remove(name);
}

}  // namespace

bool FileExists(std::string_view dosPath) {
  BreakCheck();
  const std::optional<HostPath> host = ResolvePath(dosPath);
  if (!host) return false;
  const std::optional<EntryInfo> info = LookUpEntry(host->native);
  return info && !info->isDirectory;
}

bool DirectoryExists(std::string_view dosPath) {
  BreakCheck();
  const std::optional<HostPath> host = ResolvePath(dosPath);
  if (!host) return false;
  const std::optional<EntryInfo> info = LookUpEntry(host->native);
  return info && info->isDirectory;
}

std::optional<FoundFile> FindFirstNormal(std::string_view dosPattern) {
  BreakCheck();
  const DosPathParts parts = SplitDosPath(dosPattern);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") return std::nullopt;
  const std::optional<ResolvedDirectory> directory = ResolveDosDirectory(parts.directory);
  if (!directory || !directory->exists) return std::nullopt;
  return FindFirstNormalIn(HostPath{directory->host.empty() ? std::string(".") : directory->host}, parts.name);
}

// An area's list names its files one after another in one directory: keep how
// that directory's host path normalised instead of working it out per file.
// Only an absolute path: a relative one depends on the current directory.
const std::string& NormalizedDirectory(const std::string& native) {
  static std::string lastNative;
  static std::string lastNormalized;
  static std::string relative;
  if (native.empty() || native.front() != '/') {
    relative = NormalizeHostPath(native);
    return relative;
  }
  if (lastNormalized.empty() || native != lastNative) {
    lastNormalized = NormalizeHostPath(native);
    lastNative = native;
  }
  return lastNormalized;
}

std::optional<FoundFile> FindFirstNormalIn(const HostPath& directory, std::string_view namePattern) {
  BreakCheck();
  if (namePattern.empty()) return std::nullopt;
  DirectoryListing* listing = TheDirectoryCache().Get(NormalizedDirectory(directory.native));
  if (listing == nullptr) return std::nullopt;
  const std::optional<FoundEntry> entry = listing->FindRegular(namePattern);
  if (!entry) return std::nullopt;
  return FoundFileOf(std::string(entry->name), entry->info);
}

FoundFile FoundFileOf(std::string name, const EntryInfo& info) {
  FoundFile found;
  found.name = std::move(name);
  found.sizeBytes = info.sizeBytes;
  found.date = LocalDate(info.modifiedSeconds);
  return found;
}

FsResult RenameFile(const HostPath& from, const HostPath& to) {
  BreakCheck();
  if (std::rename(from.native.c_str(), to.native.c_str()) != 0) return HostError(errno);
  const std::optional<EntryInfo> moved = StatDirectly(to.native);
  if (moved && moved->isDirectory) {
    // Listings and resolved paths below it are wrong now; rare enough to
    // start afresh.
    ForgetDirectoryCache();
    TheDirectoryCache().NoteOwnChangeEverywhere();
    return FsResult{};
  }
  NoteRemoved(from.native);
  NoteCreated(to);
  return FsResult{};
}

FsResult LinkFile(const HostPath& from, const HostPath& to) {
  BreakCheck();
  // EPERM, EXDEV or ENOTSUP where the file system has no hard links: the
  // caller falls back to another way.
  if (link(from.native.c_str(), to.native.c_str()) != 0) return HostError(errno);
  NoteCreated(to);
  return FsResult{};
}

FsResult DeleteFile(const HostPath& path) {
  BreakCheck();
  if (unlink(path.native.c_str()) != 0) return HostError(errno);
  NoteRemoved(path.native);
  return FsResult{};
}

FsResult FlushDirectoryOf(const HostPath& file) {
  BreakCheck();
  return FlushDirectory(SplitHostPath(NormalizeHostPath(file.native)).first);
}

FsResult FlushDirectory(const std::string& directory) {
  const int fd = open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return HostError(errno);
  // Some file systems cannot sync a directory; that costs nothing of the data.
  const bool failed = fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP;
  const int error = errno;
  close(fd);
  return failed ? HostError(error) : FsResult{};
}

void NoteCreated(const HostPath& path) {
  const auto [directory, name] = SplitHostPath(NormalizeHostPath(path.native));
  if (name.empty()) return;
  DirectoryCache& cache = TheDirectoryCache();
  cache.NoteOwnChange(directory, name);
  if (DirectoryListing* listing = cache.Peek(directory)) listing->Add(name);
}

std::optional<std::uint64_t> FreeSpaceBytes(const HostPath& path) {
  BreakCheck();
  std::string directory = path.native;
  const std::optional<EntryInfo> info = StatDirectly(path.native);
  if (!info || !info->isDirectory) directory = SplitHostPath(NormalizeHostPath(path.native)).first;
  struct statvfs fs {};
  if (statvfs(directory.c_str(), &fs) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize);
}

std::optional<std::uint64_t> FileSizeBytes(const HostPath& path) {
  BreakCheck();
  const std::optional<EntryInfo> info = LookUpEntry(path.native);
  if (!info || info->isDirectory) return std::nullopt;
  return info->sizeBytes;
}

namespace {

std::optional<std::string> CanonicalPath(const std::string& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string canonical(resolved);
  std::free(resolved);
  return canonical;
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const HostPath& path) {
  BreakCheck();
  FileIdentity identity;
  struct stat st {};
  // An existing file is named by its real place, so a symbolic link to a
  // list is that list; a new file by its directory's real place.
  std::optional<std::string> real;
  if (stat(path.native.c_str(), &st) == 0) {
    identity.exists = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.links = st.st_nlink;
    real = CanonicalPath(path.native);
  }
  std::string name;
  if (real) {
    const std::size_t slash = real->rfind('/');
    identity.directory = slash == 0 ? "/" : real->substr(0, slash);
    name = real->substr(slash + 1);
  } else {
    const std::size_t slash = path.native.rfind('/');
    const std::string directory =
        slash == std::string::npos ? "." : slash == 0 ? "/" : path.native.substr(0, slash);
    name = slash == std::string::npos ? path.native : path.native.substr(slash + 1);
    const auto canonical = CanonicalPath(directory);
    if (!canonical) return std::nullopt;
    identity.directory = *canonical;
  }
  identity.lowerName = LowerCase(name);
  return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists && b.exists && a.device == b.device && a.inode == b.inode) return true;
  return a.directory == b.directory && a.lowerName == b.lowerName;
}

void ForgetDirectoryCache() { TheDirectoryCache().Clear(); }

}  // namespace platform
