// MAVIK.CFG as the setup program keeps it: the sixteen settings as the texts
// of their lines. It reads them, writes them whole and upgrades a 2.0 file;
// every change on disk is a complete file put in place by one rename.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace setup {

/// Number of settings lines in MAVIK.CFG.
inline constexpr int kSettingCount = 16;

/// The settings, one text per line of the file (without its line end).
struct Settings {
  std::array<std::string, kSettingCount> lines;

  /// The setting of a 1-based line number.
  std::string& Line(int lineNumber) { return lines[static_cast<std::size_t>(lineNumber - 1)]; }
  const std::string& Line(int lineNumber) const { return lines[static_cast<std::size_t>(lineNumber - 1)]; }
};

/// Line numbers of the settings.
namespace line {
inline constexpr int kVersion = 1;
inline constexpr int kSysopName = 2;
inline constexpr int kBbsName = 3;
inline constexpr int kRaDirectory = 4;
inline constexpr int kAltFileListPath = 5;
inline constexpr int kMissingFilesString = 6;
inline constexpr int kExcludedAreas = 7;
inline constexpr int kKeepBackupFiles = 8;
inline constexpr int kHeaderStyle = 9;
inline constexpr int kBulletinStyle = 10;
inline constexpr int kAsciiBulletinPath = 11;
inline constexpr int kAnsiBulletinPath = 12;
inline constexpr int kMasterFilelistPath = 13;
inline constexpr int kTopFilePath = 14;
inline constexpr int kNewFileDays = 15;
inline constexpr int kWrapDescriptions = 16;
}  // namespace line

/// The version this program writes into line 1.
inline constexpr const char* kCurrentVersion = "2.1";

/// Name of the temporary file written beside the configuration.
inline constexpr const char* kTemporaryName = "mavik.tmp";

/// Outcome of reading or writing the configuration; `error` is the host's
/// reason when it failed.
struct FileResult {
  bool ok = true;
  std::string error;
};

/// The first line of the configuration as read (without its line end);
/// `lineEnded` is false when the file ends inside it, `exists` false for an
/// empty file.
struct FirstLine {
  bool exists = false;
  bool lineEnded = false;
  std::string text;
};

/// Reads the first line of the configuration at a DOS path.
FileResult ReadFirstLine(std::string_view configPath, FirstLine& first);

/// Reads the lines of the configuration into the settings in order; lines the
/// file does not have leave their settings empty. Each line is read whole, so
/// an over-long line never shifts the settings after it. `linesRead`, when
/// given, is set to the number of lines the file holds (at most 16).
FileResult ReadSettings(std::string_view configPath, Settings& settings, int* linesRead = nullptr);

/// The file's bytes for the settings: sixteen lines, CR LF each, line 1
/// always the current version.
std::string ConfigFileBytes(const Settings& settings);

/// Writes the settings as the whole file (see ConfigFileBytes).
FileResult WriteSettings(std::string_view configPath, const Settings& settings);

/// The upgraded file for a 2.0 file's text as read (CRs dropped, nothing
/// after a Ctrl-Z): line 1 "2.1", the two style lines moved to their new
/// codes, every other line as it was, and a last line "1" for the setting
/// 2.0 did not have; CR LF line ends.
std::string UpgradedConfigBytes(std::string_view oldText);

/// Upgrades the 2.0 file at a DOS path in place (see UpgradedConfigBytes).
FileResult UpgradeConfig(std::string_view configPath);

/// Replaces (or creates) the file at a DOS path with `bytes`: written whole
/// under the temporary name beside it, flushed to the disk and renamed over
/// it, keeping the old file's mode and, where allowed, its owner. On any
/// failure the old file is as it was and no temporary file is left.
FileResult ReplaceFileWhole(std::string_view dosPath, std::string_view bytes);

/// Deletes the file at a DOS path.
FileResult DeleteConfigFile(std::string_view dosPath);

}  // namespace setup
