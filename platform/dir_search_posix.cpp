// DOS find first / find next on a POSIX directory: the normal files a
// wildcard matches, in byte order of names.
#include "platform/dir_search.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/ctrl_break.h"
#include "platform/dir_cache.h"
#include "platform/path_resolution.h"

namespace platform {

namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

DosDate LocalDateOf(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return DosDate{};
  return DosDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

std::vector<FoundFile> FindAllNormal(std::string_view dosPattern, std::size_t maxCount) {
  BreakCheck();
  std::vector<FoundFile> found;
  const DosPathParts parts = SplitDosPath(dosPattern);
  if (parts.name.empty() || maxCount == 0) return found;
  const std::optional<ResolvedDirectory> directory = ResolveDosDirectory(parts.directory);
  if (!directory || !directory->exists) return found;
  const std::string host = directory->host.empty() ? std::string(".") : directory->host;
  const std::unique_ptr<DIR, DirCloser> dir(opendir(host.c_str()));
  if (!dir) return found;

  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (MatchesWildcard(parts.name, name)) names.emplace_back(name);
  }
  // Byte order, so the result never depends on the order readdir gives.
  std::sort(names.begin(), names.end());
  for (std::string& name : names) {
    if (found.size() == maxCount) break;
    struct stat st {};
    if (fstatat(dirfd(dir.get()), name.c_str(), &st, 0) != 0) continue;  // gone meanwhile, or a dangling link
    const EntryInfo info = EntryInfoOf(st);
    if (!info.isRegular) continue;
    found.push_back(FoundFile{std::move(name), info.sizeBytes, LocalDateOf(info.modifiedSeconds)});
  }
  return found;
}

}  // namespace platform
