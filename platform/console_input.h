// DOS keyboard input before a full screen opens: a line from standard
// input, echoed onto the screen as DOS echoes what is typed, or one key.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_screen.h"

namespace platform {

/// Reads one line from standard input (the DOS keyboard line input). Shows the
/// cursor's row first; the typed text and its line end are echoed onto the
/// screen as DOS would. False at the end of input.
bool ReadConsoleLine(TextScreen& screen, std::string& line);

/// Reads one key without echo (the BIOS keyboard read): a raw key from a
/// terminal, else the next byte of standard input as its character key.
/// Shows the screen first; 0 at the end of input.
std::uint16_t ReadConsoleKey(TextScreen& screen);

}  // namespace platform
