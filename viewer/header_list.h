// The header list: the *.HDR files beside the configuration in a grid of six
// columns of 15, MAVIK.HDR marked, a selection bar moved by the cursor keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/viewer_run.h"

namespace viewer {

/// The names DOS would show for files found on disk, in the same order:
/// a name DOS can hold (1 to 8 characters, a period and up to 3 more, no
/// blanks or other characters DOS refuses) in upper case; any other name,
/// and every name but one of those equal without regard to case, gets a
/// short name of at most 8 characters ending in "~N", so no two names shown
/// are alike. Of names equal without regard to case the one spelled in lower
/// case keeps its name (the one the generator finds as "mavik.hdr"), else the
/// first in byte order.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& namesOnDisk);

/// The part of a DOS name before its period: what the list shows.
std::string DisplayNameOf(std::string_view dosName);

/// Searches the directory prefix for "*.hdr" and fills `headerList`, sorted
/// by DOS name; at most kMaxHeaders entries. True when more files were there
/// than the list takes.
bool SearchHeaders(ViewerRun& run);

/// Column and row of entry `index` in the grid.
int GridColumn(int index);
int GridRow(int index);

/// Draws entry `currentHeader` at its grid place in `colour`, 10 columns wide.
void DrawListEntry(ViewerRun& run, std::uint8_t colour);

/// Shows the list and handles its keys until Enter (returns, with the views'
/// key line drawn) or Esc (ends the program).
void SelectHeader(ViewerRun& run);

}  // namespace viewer
