// The console bell.
#pragma once

namespace platform {

/// Sounds the terminal's bell; nothing when standard output is not a terminal.
void Beep();

}  // namespace platform
