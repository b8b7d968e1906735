// DOS paths to host paths. Programs keep DOS spelling for everything they show
// or log; only platform/ knows where a path lives on this machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A path on this machine, as resolved from a DOS path.
struct HostPath {
  std::string native;
};

/// Resolves a DOS path to a host path.
/// - `X:\A\B` uses the drive map (MAVIK_DRIVES such as "C=/srv/bbs/c;D=/srv/cd",
///   or a drives file: see drive_map.h); a path on an unmapped drive resolves
///   to nothing.
/// - A path starting with a single `\` is on drive C:.
/// - A path starting with `/` is already a host path.
/// - Anything else is relative to the current directory.
/// Every component is matched without regard to ASCII case, an exact match
/// winning; a component that does not exist is kept as spelled, so a new file
/// is created as its name is written.
std::optional<HostPath> ResolvePath(std::string_view dosPath);

/// Reads the drive map again (each run starts with it; tests change it
/// between cases).
void ReloadDriveMap();

/// What is wrong with the drive map last read: the lines of the message,
/// empty when it is sound. Programs refuse to start on a malformed map.
const std::vector<std::string>& DriveMapProblem();

/// The directory part of a DOS or native path, up to and including its last
/// `\` (or its last `/` for a native path); empty when it has none.
std::string DirectoryPart(std::string_view path);

}  // namespace platform
