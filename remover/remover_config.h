// The remover's reading of MAVIK.CFG: lines 1, 4, 5, 7 and 8 only.
#pragma once

#include "remover/run_state.h"

namespace remover {

/// Reads the configuration at `run.configPath` into `run.settings`: the
/// version, the RA directory, the alternate file list directory (left empty
/// when it does not exist), the excluded areas and Keep Backup Files. Ends
/// the run through FinishRemover when the file is missing, unreadable or of
/// another version.
void ReadRemoverConfig(RemoverRun& run);

}  // namespace remover
