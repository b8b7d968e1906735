// Custom header templates (MAVIK.HDR) in the generator: the start-up check and
// each area's header lines.
#pragma once

#include <string>
#include <vector>

#include "generator/run_state.h"

namespace generator {

/// Checks the template at customHeaderPath once at start: 1 to 15 lines, each
/// starting with a space or `-` or empty, @MAVIK@ on some line. Sets
/// headerLineCount and titleVariableLine, or reports an error and ends the run.
void LoadCustomHeader(GeneratorRun& run);

/// The current area's header lines from the template (without line ends, the
/// last with the end mark). Ends the run with an error when the template can
/// no longer be read, has changed its line count, or hides the product title.
std::vector<std::string> BuildCustomHeader(GeneratorRun& run);

}  // namespace generator
