// The run's optional outputs: master file list, ANSI and ASCII bulletins.
#pragma once

#include <string>

#include "generator/run_state.h"

namespace generator {

/// An output is on while its path setting is non-empty.
inline bool IsOn(const std::string& pathSetting) { return !pathSetting.empty(); }

/// Creates the master file list (with the top file), then the ANSI and the
/// ASCII bulletin with their headings; an output that cannot be created is
/// reported and stays off.
void OpenOutputs(GeneratorRun& run);

/// Adds the current area's line to each bulletin that is on.
void WriteBulletinAreaLines(GeneratorRun& run);

/// Reports an output whose writing failed and turns it off, so a full disk
/// under the master file list costs that list, not the run.
void CheckOutputs(GeneratorRun& run);

/// Writes the bulletins' totals, appends the ASCII bulletin to the master
/// file list and closes everything, reporting any failure.
void CloseOutputs(GeneratorRun& run);

}  // namespace generator
