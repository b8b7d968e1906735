// The two views of the selected header: the template as written, with
// triangles marking its first and last row, and the simulation, its lines
// filled with the values of a sample file area and followed by a sample file
// entry. Both check the file first.
#pragma once

#include <array>
#include <string_view>

#include "common/template.h"
#include "viewer/run_state.h"

namespace viewer {

/// The values of one sample file area and of one file in it.
struct SampleArea {
  std::string_view areaNumber;       ///< @FA@, up to 4 characters
  std::string_view areaName;         ///< @FANAME@, up to 30 characters
  std::string_view fileCount;        ///< @CNT@, up to 5 characters
  std::string_view byteTotal;        ///< @BYT@, up to 10 digits
  std::string_view byteTotalCommas;  ///< @BYTC@, up to 13 characters
  std::string_view accessLevel;      ///< @LV@, up to 5 characters
  std::string_view fileName;         ///< DOS name, up to 12 characters
  std::string_view fileSize;         ///< up to 8 characters
  std::string_view fileDate;         ///< MM-DD-YY
  std::array<std::string_view, 4> description;  ///< up to 49 characters each; the first starts "[n] "
};

/// The three sample areas a simulation picks from.
extern const std::array<SampleArea, 3> kSampleAreas;

/// The sample area for a simulation started at this time of day (seconds
/// since midnight): the pseudo-random generator seeded with it gives r (0 to
/// 32767), and the pick is 3 * r / 32768.
int PickSampleArea(long secondsOfDay);

/// The viewer's template values: the sample area, the configuration's sysop
/// and BBS names, and the date and time texts of this moment.
common::TemplateContext SampleContext(const ViewerRun& run, const SampleArea& area, const platform::DosDate& date,
                                      const platform::DosTime& time);

/// Checks the selected header file; returns with `headerLines`,
/// `titleVariableLine` and `templateLines` set, or shows why it cannot be
/// used and ends the program.
void CheckHeaderFile(ViewerRun& run);

/// The template view: the file's lines as written, 78 columns each, in white,
/// yellow triangles at both ends of the first and the last row.
void ShowTemplate(ViewerRun& run);

/// The simulation view: each line evaluated with a sample area picked at
/// random, then a sample file entry below it (not for TUTOR* files). Ends the
/// program when the evaluated @MAVIK@ cannot be seen.
void SimulateHeader(ViewerRun& run);

}  // namespace viewer
