// The header generator's run, from the banner to Finish.
#pragma once

namespace generator {

/// Runs `mavik` with its command line; returns the exit level.
int RunGenerator(int argc, const char* const* argv);

}  // namespace generator
