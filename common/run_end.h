// Ending a run of a line program (mavik, mavikdel).
#pragma once

#include "common/list_rewrite.h"
#include "platform/text_screen.h"

namespace common {

/// Drops the unfinished new list of the area in progress (its old list was
/// never moved), ends the screen's last line, shows the cursor and ends the
/// run with the exit level.
[[noreturn]] void EndLineProgram(platform::TextScreen* screen, ListRewrite& rewrite, bool& areaInProgress,
                                 int exitLevel);

}  // namespace common
