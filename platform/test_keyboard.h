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
  /// Types each byte of `text` as its character key.
  void Type(std::string_view text) {
    for (const char ch : text) keys_.push_back(CharacterKey(static_cast<std::uint8_t>(ch)));
  }
  std::uint16_t NextKey(TextScreen& screen) override {
    screen.BeforeInput();
    if (keys_.empty()) throw KeyScriptEnded{};
    const std::uint16_t code = keys_.front();
    keys_.pop_front();
    return code;
  }
  std::size_t left() const { return keys_.size(); }

 private:
  std::deque<std::uint16_t> keys_;
};

}  // namespace platform::testing
