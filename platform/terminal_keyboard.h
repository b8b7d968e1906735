// The BIOS keyboard on a terminal: standard input in raw mode, decoded into
// BIOS key codes.
#pragma once

#include <memory>

#include "platform/keyboard.h"

namespace platform {

/// The terminal on standard input in raw mode for the keyboard's lifetime
/// (signals still come from Ctrl-C; Ctrl-Z and Ctrl-\ are keys); the modes
/// found are put back on every way out. Null when standard input is not a
/// terminal. When the terminal goes away, ReadKey raises a break; if no
/// handler ends the run, the process ends as on a hangup. Bytes are taken
/// from the terminal only as far as the key returned needs them, so what is
/// typed ahead waits for the next reader.
std::unique_ptr<Keyboard> OpenTerminalKeyboard();

}  // namespace platform
