// The full-screen programs' terminal (`mavikcfg`, `mavikvu`): the alternate
// screen, drawn from a shadow copy so a key wait sends only changed cells.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/ansi_writer.h"
#include "platform/text_screen.h"

namespace platform {

/// A full-screen program's backend writing to `fd`: the alternate screen from
/// the first BeforeInput on, then at each BeforeInput only the cells that
/// changed; SGR colours (reverse video for bars without colour); a resize
/// (SIGWINCH) draws everything again. Restore leaves the alternate screen and
/// prints the rows marked by KeepRowsOnExit on the normal screen.
std::unique_ptr<ScreenBackend> MakeTerminalFullScreenBackend(int fd, TerminalFeatures features);

/// The full-screen terminal backend on standard output. Null, with `problem`
/// saying why in one line, when standard input or output is not a terminal,
/// TERM is dumb, or the terminal is smaller than 80x`rows`. `program` names
/// the program in the problem text ("This program" if empty).
std::unique_ptr<ScreenBackend> MakeFullScreenBackend(int rows, std::string& problem, std::string_view program = {});

/// A screen drawn by MakeFullScreenBackend; null with `problem` set when the
/// terminal cannot hold one.
std::unique_ptr<TextScreen> OpenFullScreen(int rows, std::string& problem, std::string_view program = {});

}  // namespace platform
