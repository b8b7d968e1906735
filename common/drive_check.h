// The first thing every run does: refuse a malformed drive map before any
// file or the screen is touched, since every path of the run depends on it.
#pragma once

#include <string_view>

namespace common {

/// How a program words a problem found before its run starts.
enum class StartupVoice {
  kRunMessages,    ///< "ERROR!!   -> " lines on standard output, as the run's own errors
  kProgramPrefix,  ///< "program: " lines on standard error, as a full-screen program's
};

/// Ends the run with exit code 2 when the drive map (MAVIK_DRIVES or the
/// drives file) is malformed, after printing what is wrong in `voice`.
/// Called inside RunMain, which has just read the map.
void RefuseMalformedDriveMap(std::string_view program, StartupVoice voice);

}  // namespace common
