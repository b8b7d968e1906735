// DOS keyboard line input for the line programs: a line from standard
// input, echoed onto the screen as DOS echoes what is typed.
#pragma once

#include <string>

#include "platform/text_screen.h"

namespace platform {

/// Reads one line from standard input (the DOS keyboard line input). Shows the
/// cursor's row first; the typed text and its line end are echoed onto the
/// screen as DOS would. False at the end of input.
bool ReadConsoleLine(TextScreen& screen, std::string& line);

}  // namespace platform
