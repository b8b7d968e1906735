// Where the DOS drives are on this machine: MAVIK_DRIVES when it is set,
// otherwise a drives file, so cron lines and units need no environment.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The host directory of each drive letter A: to Z:; nullopt when unmapped.
using DriveMap = std::array<std::optional<std::string>, 26>;

/// A drive map as read, with what was wrong in it.
struct DriveMapReading {
  DriveMap drives;
  /// The lines of the message about the first malformed entry or an
  /// unreadable file; empty when the map is sound. The sound entries are in
  /// `drives` all the same.
  std::vector<std::string> problem;
};

/// Reads MAVIK_DRIVES's value: `LETTER=/absolute/path` entries separated by
/// `;`, blanks around them allowed, letters in either case.
DriveMapReading ParseDriveVariable(std::string_view value);

/// Reads a drives file's text: one `LETTER=/absolute/path` a line, blank
/// lines and lines starting with `#` ignored. `fileName` names the file in
/// the message.
DriveMapReading ParseDriveFile(std::string_view text, std::string_view fileName);

/// The drives files in the order they are looked for: the user's
/// (`$XDG_CONFIG_HOME/mavikline/drives`, or `$HOME/.config/mavikline/drives`
/// when XDG_CONFIG_HOME is unset, empty or relative), then `systemFile`.
std::vector<std::string> DriveFileCandidates(const char* xdgConfigHome, const char* home, std::string_view systemFile);

/// The system-wide drives file.
inline constexpr std::string_view kSystemDriveFile = "/etc/mavikline/drives";

/// The drive map of this run: MAVIK_DRIVES when set (also when empty), else
/// the first drives file that exists, else no drive at all.
DriveMapReading ReadDriveMap();

}  // namespace platform
