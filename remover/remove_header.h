// Taking the header block off one area's file list.
#pragma once

#include "remover/run_state.h"

namespace remover {

/// Rewrites the current area's list without its v1.X (`versionToDelete` 1) or
/// v2.X (2) header block and writes the area's screen line. Ends the run
/// through FinishRemover on an error; the old list is then left as it was.
void RemoveHeader(RemoverRun& run, int versionToDelete);

}  // namespace remover
