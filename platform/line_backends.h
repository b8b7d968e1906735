// How a line program's screen (`mavik`, `mavikdel`) reaches the world: a
// terminal gets each row as it ends, in colour; a pipe or a file gets plain
// UTF-8 lines.
#pragma once

#include <memory>

#include "platform/ansi_writer.h"
#include "platform/text_screen.h"

namespace platform {

/// A line program's terminal backend writing to `fd`: a row when it ends,
/// colours as SGR.
std::unique_ptr<ScreenBackend> MakeTerminalLineBackend(int fd, TerminalFeatures features);

/// A line program's backend for output that is not a terminal: each ended row
/// as UTF-8 with trailing blanks trimmed, no escape sequences.
std::unique_ptr<ScreenBackend> MakePlainLineBackend(int fd);

/// A screen for a line program: SGR colours on a terminal (plain when
/// NO_COLOR is set or TERM=dumb), plain UTF-8 lines with trailing blanks
/// trimmed when standard output is not a terminal.
std::unique_ptr<TextScreen> OpenLineScreen(int rows);

}  // namespace platform
