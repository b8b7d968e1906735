// Rewriting one area's file list with a fresh header block.
#pragma once

#include "generator/run_state.h"

namespace generator {

/// Rewrites the current area's list: drops an old header block, copies and
/// counts its lines, writes the area's master file list section, puts the
/// header on top, then the area's screen line and bulletin lines. Ends the
/// run through Finish on an error; the old list is then left as it was.
void ProcessArea(GeneratorRun& run);

/// Puts in place the lists of the areas that wait for the disk, if any, in
/// their order, and shows their lines. Everything that shows or logs
/// anything calls it first.
void CompletePendingArea(GeneratorRun& run);

/// A line that starts with a newline, a space or `-` is no file entry.
bool IsFileEntry(std::string_view line);

/// The file name of an entry: up to the first space or newline.
std::string_view EntryFileName(std::string_view line);

/// The file name a line of a list stands for; empty for a line that is no
/// file entry.
std::string_view EntryFileNameIfAny(std::string_view line);

}  // namespace generator
