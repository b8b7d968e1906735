// The FILES.RA record reader and the walk over the file areas that the
// generator and the remover share, with the checks on each area's paths.
#include "common/area_walk.h"


#include "common/format.h"
#include "common/text_line.h"
#include "platform/ascii.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/run_lock.h"

namespace common {

namespace {

constexpr std::size_t kNameLengthOffset = 0;
constexpr std::size_t kMaxNameChars = 30;
constexpr std::size_t kDirectoryLengthOffset = 32;
constexpr std::size_t kMaxDirectoryChars = 40;
constexpr std::size_t kAccessLevelOffset = 114;

// A length-prefixed string of the record; bytes past the end of the file read
// as missing, so the string stops there. A length byte above the field's room
// is cut to the room: the bytes after it belong to other fields.
std::string ReadLengthPrefixed(std::string_view filesRa, std::size_t offset, std::size_t maxChars) {
  if (offset >= filesRa.size()) return {};
  std::size_t length = static_cast<unsigned char>(filesRa[offset]);
  if (length > maxChars) length = maxChars;
  const std::size_t start = offset + 1;
  if (start >= filesRa.size()) return {};
  return std::string(filesRa.substr(start, std::min(length, filesRa.size() - start)));
}

}  // namespace

AreaRecord ReadAreaRecord(std::string_view filesRa, int areaNumber) {
  AreaRecord record;
  const std::size_t base = kAreaRecordBytes * static_cast<std::size_t>(areaNumber - 1);
  record.name = ReadLengthPrefixed(filesRa, base + kNameLengthOffset, kMaxNameChars);
  record.directory = ReadLengthPrefixed(filesRa, base + kDirectoryLengthOffset, kMaxDirectoryChars);
  const std::size_t level = base + kAccessLevelOffset;
  if (level + 1 < filesRa.size()) {
    record.accessLevel = static_cast<unsigned char>(filesRa[level]) |
                         static_cast<std::uint32_t>(static_cast<unsigned char>(filesRa[level + 1])) << 8;
  }
  return record;
}

std::string StripTrailingBackslash(std::string path) {
  if (!path.empty() && path.back() == '\\' && !platform::IsDriveRoot(path)) path.pop_back();
  return path;
}

std::string ApplyDriveFixup(std::string areaDirectory, std::string_view raDirectory) {
  if (!areaDirectory.empty() && areaDirectory.front() == '\\' && raDirectory.size() >= 2 &&
      raDirectory[1] == ':') {
    areaDirectory.insert(0, std::string{raDirectory[0], ':'});
  }
  return areaDirectory;
}

std::string FilesRaPath(std::string_view raDirectory) {
  return platform::IsDriveRoot(raDirectory) ? std::string(raDirectory) + "files.ra"
                                  : std::string(raDirectory) + "\\files.ra";
}

std::string AreaDirectory(const AreaRecord& record, std::string_view raDirectory) {
  return ApplyDriveFixup(StripTrailingBackslash(record.directory), raDirectory);
}

ListPlace AreaListPlace(std::string_view areaPath) {
  return {platform::JoinDosPath(areaPath, "files.bbs"), platform::JoinDosPath(areaPath, "files.bak")};
}

ListPlace AltListPlace(std::string_view altFileListPath, int areaNumber) {
  return {platform::JoinDosPath(altFileListPath, Format("files.%d", areaNumber)),
          platform::JoinDosPath(altFileListPath, Format("files%d.bak", areaNumber))};
}

void CheckRaDirectory(std::string& raDirectory, ProblemReporter& reporter) {
  raDirectory = StripTrailingBackslash(raDirectory);
  if (raDirectory.empty() || !platform::DirectoryExists(raDirectory)) {
    std::vector<ProblemLine> lines = {Format("ERROR!!   -> RA directory '%s' not found.", raDirectory.c_str())};
    // The first run on this machine: say how DOS drives are found here.
    if (raDirectory.size() >= 2 && raDirectory[1] == ':' && !platform::ResolvePath(raDirectory)) {
      const char drive = platform::AsciiUpper(raDirectory[0]);
      lines.push_back(Format("             Drive %c: is not mapped; set MAVIK_DRIVES='%c=/path/to/drive'.", drive, drive));
    }
    reporter.Error(lines);
  }
  if (!platform::FileExists(FilesRaPath(raDirectory))) {
    reporter.Error({Format("ERROR!!   -> FILES.RA not found in '%s'.", raDirectory.c_str())});
  }
  // Two runs at once (cron and the sysop by hand, mavik and mavikdel) would
  // write the same temporary lists over each other: the first run holds a
  // lock on FILES.RA, a second one stops before it touches anything.
  const auto filesRa = platform::ResolvePath(FilesRaPath(raDirectory));
  if (filesRa && platform::TryLockForRun(*filesRa) == platform::RunLock::kHeldByOther) {
    reporter.Error({Format("ERROR!!   -> Another Mavikline program is working on the areas of '%s'.", raDirectory.c_str()),
                    "             Run again when it has finished."});
  }
}

namespace {

// The alternate list FILES.n when it is there, else the area's FILES.BBS.
ListPlace ChooseListPlace(const AreaWalkSettings& settings, int number, std::string_view areaPath) {
  if (!settings.altFileListPath.empty()) {
    ListPlace place = AltListPlace(settings.altFileListPath, number);
    if (platform::FileExists(place.listPath)) return place;
  }
  return AreaListPlace(areaPath);
}

}  // namespace

std::optional<PlannedArea> PlanArea(std::string_view filesRa, const AreaWalkSettings& settings, int number) {
  const AreaRecord record = ReadAreaRecord(filesRa, number);
  if (record.name.empty() || IsExcluded(settings.excludedAreas, number)) return std::nullopt;
  PlannedArea planned;
  planned.areaPath = AreaDirectory(record, settings.raDirectory);
  if (planned.areaPath.empty()) return std::nullopt;
  planned.place = ChooseListPlace(settings, number, planned.areaPath);
  return planned;
}

void WalkAreas(std::string_view filesRa, const AreaWalkSettings& settings, ProblemReporter& reporter,
               CurrentArea& area, const std::function<void()>& process) {
  for (int number = 1; number <= kMaxAreas; ++number) {
    area.areaNumber = number;
    AreaRecord record = ReadAreaRecord(filesRa, number);
    // The name goes into headers, lists and bulletins: one line of text there.
    area.areaName = AsOneTextLine(std::move(record.name));
    area.accessLevel = record.accessLevel;
    area.listPath.clear();
    area.backupPath.clear();
    if (area.areaName.empty()) continue;
    if (IsExcluded(settings.excludedAreas, number)) continue;
    area.areaPath = AreaDirectory(record, settings.raDirectory);

    if (area.areaPath.empty() || !platform::DirectoryExists(area.areaPath)) {
      reporter.Warning({Format("WARNING!! -> Directory not found for file area %d.", number)});
      continue;
    }

    ListPlace place = ChooseListPlace(settings, number, area.areaPath);
    area.listPath = std::move(place.listPath);
    area.backupPath = std::move(place.backupPath);

    const auto listHost = platform::ResolvePath(area.listPath);
    if (!listHost || !platform::FileExists(area.listPath)) {
      reporter.Warning({Format("WARNING!! -> FILES.BBS not found for file area %d.", number)});
      continue;
    }

    if (platform::FileExists(area.backupPath)) {
      // Left by an earlier run: the list beside it is whole (a rewrite never
      // leaves the list incomplete), so the backup can go.
      if (const auto backupHost = platform::ResolvePath(area.backupPath)) platform::DeleteFile(*backupHost);
      process();
      continue;
    }

    const std::uint64_t size = platform::FileSizeBytes(*listHost).value_or(0);
    const auto freeBytes = platform::FreeSpaceBytes(*listHost);
    // A file system that cannot say its free space is tried: every write is checked.
    if (!freeBytes || size <= *freeBytes) {
      process();
      continue;
    }
    reporter.Warning(
        {settings.keepBackupFiles
             ? Format("WARNING!! -> Insufficient disk space for files.bak in file area %d.", number)
             : Format("WARNING!! -> Insufficient disk space for temporary file in file area %d.", number),
         Format("             A minimum of %llu bytes of free disk space (equal to size of",
                static_cast<unsigned long long>(size)),
         ProblemLine("             FILES.BBS) is needed to process this file area.",
                     "             files.bbs) is needed to process this file area.")});
  }
}

}  // namespace common
