// The `W` panel of a view: the selected template's warnings (values that can
// run over text or another variable) over the rows below the header, until a
// key is pressed.
#pragma once

#include <string>
#include <vector>

#include "viewer/run_state.h"

namespace viewer {

/// The panel's text rows for these warnings, each at most `width` columns,
/// at most `rows` rows: a long warning goes on on the next row, and what does
/// not fit is counted on the last row.
std::vector<std::string> WarningRows(const std::vector<std::string>& warnings, int width, int rows);

/// Shows the warnings of the template the view shows (`templateLines`) in a
/// panel below the header, waits for a key, and puts back what was there.
void ShowWarnings(ViewerRun& run);

}  // namespace viewer
