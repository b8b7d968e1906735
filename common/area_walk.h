// FILES.RA records and the walk over the 200 file areas, with the path rules
// and checks that the generator and the remover share.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/config.h"
#include "common/messages.h"

namespace common {

/// FILES.RA: records of 126 bytes, back to back.
inline constexpr std::size_t kAreaRecordBytes = 126;

/// The fields of a FILES.RA record the programs read.
struct AreaRecord {
  std::string name;       ///< at most 30 characters; empty marks an unused record
  std::string directory;  ///< at most 40 characters
  std::uint32_t accessLevel = 0;
};

/// Record `areaNumber` (1-based) of FILES.RA's bytes; bytes past the end read
/// as missing, so such a record has an empty name.
AreaRecord ReadAreaRecord(std::string_view filesRa, int areaNumber);

/// Removes one trailing backslash unless the path is a drive root.
std::string StripTrailingBackslash(std::string path);
/// `\FILES` becomes `X:\FILES` when the RA directory is on drive X:.
std::string ApplyDriveFixup(std::string areaDirectory, std::string_view raDirectory);
/// FILES.RA's path in the RA directory (trailing backslash already removed).
std::string FilesRaPath(std::string_view raDirectory);

/// An area's directory as the walk uses it: trailing backslash removed and
/// `\FILES` put on the RA directory's drive.
std::string AreaDirectory(const AreaRecord& record, std::string_view raDirectory);

/// Where one area's list and its backup are, as DOS paths.
struct ListPlace {
  std::string listPath;
  std::string backupPath;
};
/// FILES.BBS and FILES.BAK in the area's directory.
ListPlace AreaListPlace(std::string_view areaPath);
/// FILES.n and FILESn.BAK in the alternate file list directory.
ListPlace AltListPlace(std::string_view altFileListPath, int areaNumber);

/// Removes a trailing backslash from the RA directory (unless it is a drive
/// root), checks that it and its FILES.RA exist and that no other run works
/// on its areas (this run then holds them until it ends); an error ends the run.
void CheckRaDirectory(std::string& raDirectory, ProblemReporter& reporter);

/// The area being worked on; the run's Finish and break handler read it.
struct CurrentArea {
  int areaNumber = 0;  ///< 0 before the first record, 200 after the last
  std::string areaName;
  std::string areaPath;
  std::string listPath;
  std::string backupPath;
  std::uint32_t accessLevel = 0;
};

/// What the walk needs of the configuration.
struct AreaWalkSettings {
  std::string raDirectory;      ///< trailing backslash removed
  std::string altFileListPath;  ///< empty when not used in this run
  ExcludedAreas excludedAreas{};
  bool keepBackupFiles = false;
};

/// Where the walk will look for an area's directory and list, as DOS paths.
struct PlannedArea {
  std::string areaPath;
  ListPlace place;
};
/// The directory and list the walk takes for area `number`, without any of
/// its checks or warnings; nothing for an unused or excluded area.
std::optional<PlannedArea> PlanArea(std::string_view filesRa, const AreaWalkSettings& settings, int number);

/// Walks the 200 record positions of FILES.RA: skips unused and excluded
/// areas, fixes up the directory, finds the list and its backup, warns about
/// a missing directory or list and a full disk, deletes a stale backup, and
/// calls `process` for every area that passes, with `area` filled in.
void WalkAreas(std::string_view filesRa, const AreaWalkSettings& settings, ProblemReporter& reporter,
               CurrentArea& area, const std::function<void()>& process);

}  // namespace common
