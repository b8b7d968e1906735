// The test keyboard: types a fixed list of keys.
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace platform {

void ScriptedKeyboard::Type(std::string_view text) {
  for (const char ch : text) keys_.push_back(CharacterKey(static_cast<std::uint8_t>(ch)));
}

std::uint16_t ScriptedKeyboard::ReadKey(TextScreen& screen) {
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

}  // namespace platform
