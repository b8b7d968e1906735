// The header list: the *.HDR files beside the configuration in a grid of six
// columns of 15, MAVIK.HDR marked, a selection bar moved by the cursor keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/run_state.h"

namespace viewer {

/// Searches the directory prefix for "*.hdr" and fills `headerList`, sorted
/// by DOS name; at most kMaxHeaders entries. True when more files were there
/// than the list takes.
bool SearchHeaders(ViewerRun& run);

/// Column and row of entry `index` in the grid.
int GridColumn(int index);
int GridRow(int index);

/// Draws entry `currentHeader` at its grid place in `colour`, 10 columns wide.
void DrawListEntry(ViewerRun& run, std::uint8_t colour);

/// The views' key line on the last row: ALT - Simulate Template, ESC.
void DrawViewKeyLine(ViewerRun& run);

/// Shows the list and handles its keys until Enter (returns, with the views'
/// key line drawn) or Esc, q or F10 (ends the program); E opens the selected
/// file in the editor, then the list is read and drawn again.
void SelectHeader(ViewerRun& run);

}  // namespace viewer
