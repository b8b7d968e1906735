// The PC keyboard as the BIOS keyboard service gives it: one key at a time,
// as a 16-bit BIOS key code (see key_codes.h).
#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/mouse_event.h"

namespace platform {

class TextScreen;

/// The keyboard a program reads: the terminal's, or a test's script.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  /// Waits for the next key and returns its BIOS code in its one form (see
  /// WithoutGreyMark). Before waiting the screen is shown as it stands
  /// (TextScreen::BeforeInput); a resize while waiting shows it again. The
  /// wait is a break check, and uses no CPU.
  std::uint16_t ReadKey(TextScreen& screen) { return WithoutGreyMark(NextKey(screen)); }
  /// The mouse report of the last key::kMouse ReadKey returned.
  virtual MouseEvent LastMouse() const { return {}; }

 protected:
  /// The next key as the keyboard has it.
  virtual std::uint16_t NextKey(TextScreen& screen) = 0;
};

}  // namespace platform
