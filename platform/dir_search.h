// DOS find first / find next over a whole directory: every normal file a
// wildcard matches, read afresh from the disk on each search.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace platform {

/// The regular files matching the last component of the DOS path (`*` and `?`
/// wildcards, case-insensitive), names as on disk, in byte order of names,
/// at most `maxCount` of them. The directory is read now, not from the cache,
/// so files added or removed since the last search are seen. Empty when the
/// directory is not there. A break check.
std::vector<FoundFile> FindAllNormal(std::string_view dosPattern, std::size_t maxCount);

}  // namespace platform
