// The run's optional outputs: master file list, ANSI and ASCII bulletins.
#pragma once

#include <string>
#include <string_view>

#include "generator/run_state.h"

namespace generator {

/// An output is on while its path setting is non-empty.
inline bool IsOn(const std::string& pathSetting) { return !pathSetting.empty(); }

/// The name an output is written under until the run has ended without an
/// error: beside it, the last character of its extension made '$' (MAVIK.ALL
/// gives MAVIK.AL$, MAVIK.ANS gives MAVIK.AN$), ".$$$" added to a name
/// without an extension, '~' where the extension already ends in '$'.
std::string TemporaryOutputPath(std::string_view outputPath);

/// Creates the master file list (with the top file), then the ANSI and the
/// ASCII bulletin with their headings; an output that cannot be created is
/// reported and stays off.
void OpenOutputs(GeneratorRun& run);

/// Adds an area's line to each bulletin that is on.
void WriteBulletinAreaLines(GeneratorRun& run, const AreaLine& line);

/// Reports an output whose writing failed and turns it off, so a full disk
/// under the master file list costs that list, not the run.
void CheckOutputs(GeneratorRun& run);
/// The same for the bulletins alone.
void CheckBulletins(GeneratorRun& run);
/// True when an output that is on has failed to write (not yet reported).
bool AnyOutputFailed(GeneratorRun& run);

/// Writes the bulletins' totals, appends the ASCII bulletin to the master
/// file list, closes everything and puts each complete output in place of
/// the previous one, reporting any failure.
void CloseOutputs(GeneratorRun& run);

/// Closes and removes the temporary files of outputs not put in place: a run
/// that stops leaves every previous output as it was.
void DiscardUnfinishedOutputs(GeneratorRun& run);

}  // namespace generator
