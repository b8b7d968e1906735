// RemoteAccess's CONFIG.RA: the version bytes and the three strings a new
// configuration takes from it (Sysop Name, BBS Name, Alternate File List
// Path), and the question asked when the version is not one we know.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace setup {

/// What the step reads from CONFIG.RA.
struct ConfigRaValues {
  std::string versionText;  ///< "1.11": major and minor byte in lower-case hex
  std::string sysopName;
  std::string bbsName;
  std::string altFileListPath;  ///< as stored, not yet tidied
};

/// Reads the version and the three length-prefixed strings from CONFIG.RA's
/// bytes. A string the file ends in is cut where it ends; none is longer than
/// a setting holds (80 characters).
ConfigRaValues ParseConfigRa(std::string_view bytes);

/// The RA directory joined with "config.ra".
std::string ConfigRaPath(std::string_view raDirectory);

/// Removes a trailing backslash and puts the RA directory's drive in front of
/// a path that has none: \CDLISTS with C:\RA gives C:\CDLISTS.
std::string TidyAltFileListPath(std::string path, std::string_view raDirectory);

/// True for the versions whose values are taken without asking.
bool IsRecognisedVersion(std::string_view versionText);

/// Outcome of the CONFIG.RA step.
enum class ConfigRaOutcome {
  kTaken,       ///< the three values are those read
  kNotTaken,    ///< no file, or the operator said no
  kUnreadable,  ///< the file exists but cannot be read (`error` says why)
};

/// The three values and how the step ended.
struct ConfigRaResult {
  ConfigRaOutcome outcome = ConfigRaOutcome::kNotTaken;
  std::string sysopName;
  std::string bbsName;
  std::string altFileListPath;  ///< tidied
  std::string error;
};

/// Reads one key for the question (0 at the end of input).
using KeyReader = std::function<std::uint16_t()>;

/// The CONFIG.RA step for a new configuration: reads the file in the RA
/// directory, and for a version it does not know shows what it read on the
/// line screen and asks whether it is correct.
ConfigRaResult RunConfigRaStep(std::string_view raDirectory, platform::TextScreen& screen, const KeyReader& readKey);

}  // namespace setup
