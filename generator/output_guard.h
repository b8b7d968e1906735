// The outputs (master file list, bulletins) are created anew by every run; one
// that names an input would wipe it before it is read.
#pragma once

#include <string_view>

#include "generator/run_state.h"

namespace generator {

/// Ends the run with an error before any output is created when the master
/// file list or a bulletin, or the temporary file it is written under, is
/// the same file as MAVIK.CFG, FILES.RA, MAVIK.HDR,
/// the top file, another output, or any used area's list (excluded ones too),
/// its backup or its temporary new list. `filesRa` is FILES.RA's bytes, as the area walk reads them.
void RefuseOutputsOverInputs(GeneratorRun& run, std::string_view filesRa);

}  // namespace generator
