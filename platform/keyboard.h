// The PC keyboard as the BIOS keyboard service gives it: one key at a time,
// as a 16-bit BIOS key code (see key_codes.h).
#pragma once

#include <cstdint>

#include "platform/mouse_event.h"

namespace platform {

class TextScreen;

/// The keyboard a program reads: the terminal's, or a test's script.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  /// Waits for the next key and returns its BIOS code. Before waiting the
  /// screen is shown as it stands (TextScreen::BeforeInput); a resize while
  /// waiting shows it again. The wait is a break check, and uses no CPU.
  virtual std::uint16_t ReadKey(TextScreen& screen) = 0;
  /// The mouse report of the last key::kMouse ReadKey returned.
  virtual MouseEvent LastMouse() const { return {}; }
};

}  // namespace platform
