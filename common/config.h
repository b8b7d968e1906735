// MAVIK.CFG: sixteen lines in fixed order, no keys. The setup program writes
// it; the generator reads every line, the viewer and the remover some.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.h"
#include "platform/dos_files.h"

namespace common {

inline constexpr int kConfigLines = 16;
inline constexpr int kMaxAreas = 200;

using ExcludedAreas = std::array<std::int16_t, kMaxAreas>;

/// The settings of MAVIK.CFG, named after the setup form's labels.
struct Config {
  std::string sysopName;
  std::string bbsName;
  std::string raDirectory;
  std::string altFileListPath;  ///< empty when not set or not found
  std::string missingFilesString;
  ExcludedAreas excludedAreas{};
  bool keepBackupFiles = false;
  int headerStyle = 0;    ///< 1 ASCII, 2 EXT ASCII, 3 CUSTOM; 0 when the line is missing
  int bulletinStyle = 0;  ///< 1 ASCII, 2 EXT ASCII, 3 other; 0 when the line is missing
  std::string asciiBulletinPath;
  std::string ansiBulletinPath;
  std::string masterFilelistPath;
  std::string topFilePath;
  std::string newFileDays;
  bool wrapDescriptions = false;

  std::string customHeaderPath;  ///< beside the configuration, when headerStyle is 3
  int headerLineCount = 0;       ///< header lines reserved in every list
  std::optional<platform::DosDate> newFileCutoff;  ///< set while newFileDays is non-empty
};

/// The lines of a configuration file as read: index 0 is line 1; a line the
/// file does not have is missing (nullopt). Each line loses its line end and
/// is cut to 255 characters (the exclusion line to 699).
using ConfigLines = std::vector<std::optional<std::string>>;

/// Outcome of reading the lines of a configuration file.
enum class ConfigReadStatus { kOk, kNotFound, kUnreadable };

struct ConfigFile {
  ConfigReadStatus status = ConfigReadStatus::kOk;
  std::string errorText;  ///< the host's reason when unreadable
  ConfigLines lines;
};

/// Reads up to `lineCount` lines of the configuration at a DOS path.
ConfigFile ReadConfigLines(std::string_view configPath, int lineCount = kConfigLines);

/// Ends the run with an error when the file ends before its last line: only
/// a damaged or hand-made file is short, and its missing settings would be
/// read as empty without a word (an exclusion list lost, an output dropped).
void RefuseShortConfig(const ConfigFile& file, std::string_view configPath, ProblemReporter& reporter);

/// Line 7: numbers separated by commas and/or blanks; zeros store nothing.
ExcludedAreas ParseExcludedAreas(std::string_view line);
/// True when `areaNumber` is one of the entries.
bool IsExcluded(const ExcludedAreas& excluded, int areaNumber);

/// A decimal number as C's atoi reads one: leading blanks, a sign, digits up
/// to the first other character; no digits give 0. Clamped to 16 bits.
int ParseDecimal(std::string_view text);

/// The date `days` days before `today`, stepping back whole months at most
/// four times; `bell` is set when that was not far enough (the cutoff is then
/// the last day of the fourth month back).
platform::DosDate NewFileCutoff(int days, const platform::DosDate& today, bool* bell = nullptr);

/// "D:\BBS\MAVIK.CFG" gives "D:\BBS\mavik.hdr"; a path without a separator
/// gives "mavik.hdr".
std::string CustomHeaderPathFor(std::string_view configPath);

/// The generator's reader: fills `config`, reporting through `reporter`; it
/// returns only when the configuration is usable. `bell` is set when the new
/// file cutoff reached past four months.
Config ReadConfig(std::string_view configPath, ProblemReporter& reporter, bool* bell = nullptr);

}  // namespace common
