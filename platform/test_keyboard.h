// Keyboards for tests: a fixed list of keys typed in order.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace platform::testing {

/// Thrown by a test keyboard when its keys ran out.
struct KeyScriptEnded {};

/// A keyboard that types a fixed list of keys.
class ScriptedKeyboard final : public Keyboard {
 public:
  ScriptedKeyboard(std::initializer_list<std::uint16_t> keys) : keys_(keys) {}
  void Add(std::uint16_t code) { keys_.push_back(code); }
  /// Adds a mouse report, read as key::kMouse.
  void Add(const MouseEvent& mouse) {
    keys_.push_back(key::kMouse);
    mice_.push_back(mouse);
  }
  /// Types each byte of `text` as its character key.
  void Type(std::string_view text) {
    for (const char ch : text) keys_.push_back(CharacterKey(static_cast<std::uint8_t>(ch)));
  }
  std::uint16_t NextKey(TextScreen& screen) override {
    screen.BeforeInput();
    if (keys_.empty()) throw KeyScriptEnded{};
    const std::uint16_t code = keys_.front();
    keys_.pop_front();
    if (code == key::kMouse && !mice_.empty()) {
      mouse_ = mice_.front();
      mice_.pop_front();
    }
    return code;
  }
  MouseEvent LastMouse() const override { return mouse_; }
  std::size_t left() const { return keys_.size(); }

 private:
  std::deque<std::uint16_t> keys_;
  std::deque<MouseEvent> mice_;
  MouseEvent mouse_{};
};

/// Mouse reports for a test keyboard: a press of a button, a wheel turn.
inline MouseEvent Press(int column, int row, MouseEvent::Button button = MouseEvent::Button::kLeft) {
  return {.kind = MouseEvent::Kind::kPress, .button = button, .column = column, .row = row};
}
inline MouseEvent Wheel(int column, int row, bool down) {
  return {.kind = down ? MouseEvent::Kind::kWheelDown : MouseEvent::Kind::kWheelUp, .column = column, .row = row};
}

}  // namespace platform::testing
