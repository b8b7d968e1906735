// The escape sequences the key decoder knows, each in its one form.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

/// A key's sequence in its one form: the bytes after ESC as an xterm sends
/// them without modifiers ("[A", "[3~", "[[A" for the Linux console's F1,
/// "OM" for the keypad's Enter, "s" for Alt-S), and its BIOS code.
struct KeySequence {
  std::string_view form;
  std::uint16_t code = 0;
};

/// Every sequence the decoder turns into a key; any other is swallowed.
std::span<const KeySequence> KnownKeySequences();

}  // namespace platform
