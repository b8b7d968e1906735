// Entry lines of the master file list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace generator {

/// Splits a description (no newline) into pieces of at most 49 characters,
/// cut after a space where there is one.
std::vector<std::string> WrapDescription(std::string_view description);

/// True when a file dated `date` is new: on or after the cutoff. Without a
/// cutoff (Days old empty) nothing is new.
bool IsNewFile(const platform::DosDate& date, const std::optional<platform::DosDate>& cutoff);

struct MasterEntrySettings {
  std::string missingFilesString;
  bool wrapDescriptions = false;
  std::optional<platform::DosDate> newFileCutoff;
};

struct MasterEntry {
  std::string text;    ///< what to write, newlines as `\n`
  bool isNew = false;
};

/// Appends the master file list's line or lines for one file entry to `out`;
/// true when the file is new. The form for the run's hot loop.
bool AppendMasterEntry(std::string& out, std::string_view entryLine, std::string_view fileName,
                       const std::optional<platform::FoundFile>& found, const MasterEntrySettings& settings);

/// The master file list's line or lines for one file entry. `entryLine` is the
/// list's line as read (with its newline when it had one), `found` the file's
/// directory entry or nothing for a missing file.
MasterEntry FormatMasterEntry(std::string_view entryLine, std::string_view fileName,
                              const std::optional<platform::FoundFile>& found,
                              const MasterEntrySettings& settings);

}  // namespace generator
