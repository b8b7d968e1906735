// The lists of the areas ahead of the one being rewritten, handed to the
// platform's lookahead threads, so the stats of the files they name wait for
// the disk while earlier lists are rewritten.
#pragma once

#include <string_view>

#include "common/area_walk.h"
#include "generator/run_state.h"

namespace generator {

/// Starts the lookahead threads, and the thread that waits for the disk
/// (fsync of a finished list, of a directory after a rename), when more than
/// one thread is asked for (MAVIK_THREADS); with one, the run looks every
/// file up and waits for the disk itself.
void StartLookahead(GeneratorRun& run);

/// Queues the lists of the next areas the walk will likely take, as many as
/// the lookahead has room for. A guess: a list the walk then skips, or takes
/// from another place, is only read for nothing.
void QueueListsAhead(GeneratorRun& run, std::string_view filesRa, const common::AreaWalkSettings& settings);

/// Stops the lookahead threads and waits for them and for every wait for
/// the disk queued.
void StopLookahead(GeneratorRun& run);

}  // namespace generator
