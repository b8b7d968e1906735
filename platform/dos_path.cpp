#include "platform/dos_path.h"

#include <vector>

#include <sys/stat.h>

#include "platform/dir_cache.h"
#include "platform/drive_map.h"
#include "platform/path_resolution.h"

namespace platform {

namespace {

DriveMapReading& TheDriveMap() {
  static DriveMapReading reading = ReadDriveMap();
  return reading;
}

const DriveMap& Drives() { return TheDriveMap().drives; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view path) { return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':'; }

bool Exists(const std::string& hostPath, bool wantDirectory) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && (!wantDirectory || S_ISDIR(st.st_mode));
}

// Where a DOS path starts on this machine.
struct Start {
  std::string root;       // host directory the components hang from; empty: the current directory
  std::string_view rest;  // the components
  bool absolute = true;
};

std::optional<Start> StartOf(std::string_view dosPath) {
  Start start;
  start.rest = dosPath;
  if (HasDrive(dosPath)) {
    const auto& drive = Drives()[static_cast<std::size_t>((dosPath[0] & ~0x20) - 'A')];
    if (!drive) return std::nullopt;
    start.root = *drive;
    // C:NAME (relative to the drive's current directory) is taken from the
    // drive's root: a run never changes a drive's current directory.
    start.rest.remove_prefix(2);
  } else if (!dosPath.empty() && dosPath[0] == '/') {
    start.root.assign(1, '/');  // not = "/": g++ 12 warns falsely (-Wrestrict) on that
  } else if (!dosPath.empty() && dosPath[0] == '\\') {
    // \\server\share names a network share; none is reachable from here.
    if (dosPath.size() >= 2 && dosPath[1] == '\\') return std::nullopt;
    const auto& drive = Drives()['C' - 'A'];
    if (!drive) return std::nullopt;
    start.root = *drive;
  } else {
    start.absolute = false;
  }
  return start;
}

// The name on disk of one component in `directory` (empty: the current one).
// The exact spelling wins; a directory already listed answers without a
// system call, one not listed is only read when the exact spelling is not
// there. `found` is false when there is no such entry; the name is then kept
// as spelled.
std::string ResolveComponent(const std::string& directory, std::string_view component, bool wantDirectory,
                             bool& found) {
  DirectoryCache& cache = TheDirectoryCache();
  const std::string key = NormalizeHostPath(directory.empty() ? std::string_view(".") : directory);
  DirectoryListing* listing = cache.Peek(key);
  if (listing == nullptr) {
    if (Exists(JoinResolved(directory, component), wantDirectory)) {
      found = true;
      return std::string(component);
    }
    listing = cache.Get(key);
  }
  const std::string* name =
      listing == nullptr ? nullptr : listing->Find(component, wantDirectory ? EntryKind::kDirectory : EntryKind::kAny);
  found = name != nullptr;
  return found ? *name : std::string(component);
}

}  // namespace

std::string JoinResolved(std::string_view directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string joined(directory);
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

DosPathParts SplitDosPath(std::string_view dosPath) {
  const std::size_t separator = dosPath.find_last_of("\\/");
  if (separator != std::string_view::npos) return {dosPath.substr(0, separator + 1), dosPath.substr(separator + 1)};
  if (HasDrive(dosPath)) return {dosPath.substr(0, 2), dosPath.substr(2)};
  return {std::string_view(), dosPath};
}

std::optional<ResolvedDirectory> ResolveDosDirectory(std::string_view dosDirectory) {
  DirectoryCache& cache = TheDirectoryCache();
  // A list names thousands of files in one directory: its path is walked once.
  if (const std::string* known = cache.ResolvedDirectory(dosDirectory)) return ResolvedDirectory{*known, true};
  const std::optional<Start> start = StartOf(dosDirectory);
  if (!start) return std::nullopt;

  std::vector<std::string> parts;
  bool exists = true;
  auto current = [&] {
    std::string path = start->root;
    for (const std::string& part : parts) path = JoinResolved(path, part);
    return path;
  };
  std::string_view rest = start->rest;
  while (!rest.empty()) {
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    const std::string_view component = rest.substr(0, end);
    rest.remove_prefix(end < rest.size() ? end + 1 : end);
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!start->absolute) {
        parts.emplace_back("..");
      }  // no way above a drive's root, as in DOS
      continue;
    }
    if (!exists) {
      parts.emplace_back(component);
      continue;
    }
    bool found = false;
    parts.push_back(ResolveComponent(current(), component, true, found));
    exists = found;
  }
  ResolvedDirectory resolved{current(), exists};
  if (start->absolute && exists) cache.RememberResolvedDirectory(std::string(dosDirectory), resolved.host);
  return resolved;
}

void ReloadDriveMap() {
  TheDriveMap() = ReadDriveMap();
  TheDirectoryCache().ForgetResolvedDirectories();
}

const std::vector<std::string>& DriveMapProblem() { return TheDriveMap().problem; }

std::optional<HostPath> ResolvePath(std::string_view dosPath) {
  if (dosPath.empty()) return std::nullopt;
  const DosPathParts parts = SplitDosPath(dosPath);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") {
    const std::optional<ResolvedDirectory> directory = ResolveDosDirectory(dosPath);
    if (!directory) return std::nullopt;
    return HostPath{directory->host.empty() ? std::string(".") : directory->host};
  }
  const std::optional<ResolvedDirectory> directory = ResolveDosDirectory(parts.directory);
  if (!directory) return std::nullopt;
  bool found = false;
  const std::string name = directory->exists ? ResolveComponent(directory->host, parts.name, false, found)
                                             : std::string(parts.name);
  return HostPath{JoinResolved(directory->host, name)};
}

std::string DirectoryPart(std::string_view path) {
  // Either separator: a native directory may have a DOS name joined to it
  // with a backslash. A bare drive prefix (X:NAME) has no directory part.
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator + 1));
}

}  // namespace platform
