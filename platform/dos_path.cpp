#include "platform/dos_path.h"

#include <array>
#include <vector>

#include <sys/stat.h>

#include "platform/dir_cache.h"
#include "platform/environment.h"

namespace platform {

namespace {

using DriveMap = std::array<std::optional<std::string>, 26>;

DriveMap ParseDriveMap(std::string_view text) {
  DriveMap map;
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    std::string_view item = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view letter = item.substr(0, equals);
    while (!letter.empty() && letter.back() == ' ') letter.remove_suffix(1);
    std::string_view directory = item.substr(equals + 1);
    while (!directory.empty() && directory.front() == ' ') directory.remove_prefix(1);
    while (directory.size() > 1 && (directory.back() == '/' || directory.back() == ' ')) {
      directory.remove_suffix(1);
    }
    if (letter.size() != 1 || directory.empty()) continue;
    const char upper = static_cast<char>(letter[0] & ~0x20);
    if (upper < 'A' || upper > 'Z') continue;
    map[static_cast<std::size_t>(upper - 'A')] = std::string(directory);
  }
  return map;
}

DriveMap& Drives() {
  static DriveMap drives = ParseDriveMap(GetEnvironment("MAVIK_DRIVES").value_or(""));
  return drives;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool ExistsAsDirectory(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0;
}

// The name on disk of one component in `directory`. The exact spelling wins;
// a directory already listed answers without a system call, one not listed
// is only read when the exact spelling is not there. `found` is false when
// no such entry exists (the name is then kept as spelled).
std::string ResolveComponent(const std::string& directory, std::string_view component, bool wantDirectory,
                             bool& found) {
  DirectoryCache& cache = TheDirectoryCache();
  const std::string key = NormalizeHostPath(directory);
  DirectoryListing* listing = cache.Peek(key);
  if (listing == nullptr) {
    const std::string exact = JoinHostPath(directory, component);
    if (wantDirectory ? ExistsAsDirectory(exact) : Exists(exact)) {
      found = true;
      return std::string(component);
    }
    listing = cache.Get(key);
  }
  if (listing == nullptr) {
    found = false;
    return std::string(component);
  }
  const std::string* name = listing->Find(component, wantDirectory ? EntryKind::kDirectory : EntryKind::kAny);
  found = name != nullptr;
  return found ? *name : std::string(component);
}

std::string JoinParts(const std::string& root, const std::vector<std::string>& parts) {
  std::string path = root;
  for (const std::string& part : parts) {
    if (!path.empty() && path.back() != '/') path += '/';
    path += part;
  }
  if (path.empty()) path = ".";
  return path;
}

}  // namespace

void ReloadDriveMap() {
  Drives() = ParseDriveMap(GetEnvironment("MAVIK_DRIVES").value_or(""));
  TheDirectoryCache().ForgetResolvedDirectories();
}

std::optional<HostPath> ResolvePath(std::string_view dosPath) {
  if (dosPath.empty()) return std::nullopt;

  // Where the path starts: a mapped drive, the host root, or the current
  // directory. `root` is the host directory the components hang from.
  std::string root;
  std::string_view rest = dosPath;
  bool absolute = true;
  if (dosPath.size() >= 2 && IsDriveLetter(dosPath[0]) && dosPath[1] == ':') {
    const auto& drive = Drives()[static_cast<std::size_t>((dosPath[0] & ~0x20) - 'A')];
    if (!drive) return std::nullopt;
    root = *drive;
    // C:NAME (relative to the drive's current directory) is taken from the
    // drive's root: a run never changes a drive's current directory.
    rest.remove_prefix(2);
  } else if (dosPath[0] == '/') {
    root = "/";
    rest.remove_prefix(1);
  } else if (dosPath[0] == '\\') {
    // \\server\share names a network share; none is reachable from here.
    if (dosPath.size() >= 2 && dosPath[1] == '\\') return std::nullopt;
    const auto& drive = Drives()['C' - 'A'];
    if (!drive) return std::nullopt;
    root = *drive;
  } else {
    absolute = false;
  }

  std::vector<std::string_view> components;
  std::size_t lastComponentStart = rest.size();
  for (std::size_t at = 0; at < rest.size();) {
    while (at < rest.size() && IsSeparator(rest[at])) ++at;
    if (at == rest.size()) break;
    std::size_t end = at;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    components.push_back(rest.substr(at, end - at));
    lastComponentStart = at;
    at = end;
  }

  // Each area's files are looked up by full path, so the directory part of a
  // path is kept once resolved and not walked again for every file.
  DirectoryCache& cache = TheDirectoryCache();
  const std::string dosDirectory(dosPath.substr(0, dosPath.size() - (rest.size() - lastComponentStart)));
  std::vector<std::string> parts;
  std::size_t first = 0;
  bool allFound = true;
  if (absolute && !components.empty() && components.back() != "." && components.back() != "..") {
    if (const std::string* known = cache.ResolvedDirectory(dosDirectory)) {
      root = *known;
      first = components.size() - 1;
    }
  }

  for (std::size_t i = first; i < components.size(); ++i) {
    const std::string_view component = components[i];
    const bool last = i + 1 == components.size();
    if (component == ".") continue;
    if (component == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.emplace_back("..");
      }
      continue;
    }
    if (!allFound) {
      parts.emplace_back(component);
      continue;
    }
    bool found = false;
    // Below the last component only a directory will do: a file of that name
    // cannot hold the rest.
    parts.push_back(ResolveComponent(JoinParts(root, parts), component, !last, found));
    if (!found) allFound = false;
    if (last) break;
    if (i + 2 == components.size() && absolute && allFound) {
      cache.RememberResolvedDirectory(dosDirectory, JoinParts(root, parts));
    }
  }
  return HostPath{JoinParts(root, parts)};
}

std::string DirectoryPart(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != std::string_view::npos) return std::string(path.substr(0, separator + 1));
  // C:NAME: the directory part is the drive.
  if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':') return std::string(path.substr(0, 2));
  return std::string();
}

}  // namespace platform
