// The steps of DOS path resolution that the file calls share: cutting a path
// into directory and name, and resolving a directory once for many names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A DOS path cut after its last `\` or `/` (or after `X:` when it has none).
struct DosPathParts {
  std::string_view directory;  ///< with its trailing separator; empty for a bare name
  std::string_view name;
};
/// Cuts a DOS path into its directory part and its last component.
DosPathParts SplitDosPath(std::string_view dosPath);

/// A resolved directory part. `host` is empty for the current directory.
struct ResolvedDirectory {
  std::string host;
  bool exists = false;  ///< false when a component was missing and kept as spelled
};

/// Resolves every component of a DOS directory path, preferring directories;
/// nullopt for an unmapped drive or a network path. Kept for the next call
/// with the same text while the directory exists.
std::optional<ResolvedDirectory> ResolveDosDirectory(std::string_view dosDirectory);

/// A directory (empty: the current one) and a name joined with one slash.
std::string JoinResolved(std::string_view directory, std::string_view name);

}  // namespace platform
