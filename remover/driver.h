// mavikdel's run from start to exit: banner, usage text, switches or
// questions, configuration, checks, the area loop and the closing lines.
#pragma once

#include <string>
#include <vector>

#include "remover/run_state.h"

namespace remover {

/// Runs the remover; returns its exit level.
int RunRemover(int argc, const char* const* argv);

/// Sets the version flags and the configuration path from the arguments: an
/// argument starting with `-` or `/` is a switch ("1" or "2", any case;
/// others are ignored), except a native path such as /srv/bbs/mavik.cfg;
/// every other argument is the configuration path, the last one winning.
void TakeArguments(RemoverRun& run, const std::vector<std::string>& args);

}  // namespace remover
