// The setup program's console on the terminal: line input and single keys
// on standard input before the form, the full-screen terminal and its
// keyboard for the form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "setup/driver.h"

namespace setup {

/// Standard input and output as the DOS keyboard and screen.
class TerminalConsole final : public SetupConsole {
 public:
  /// `rows`: the height of the form's screen.
  explicit TerminalConsole(int rows) : rows_(rows) {}

  std::optional<std::string> ReadLine(platform::TextScreen& screen) override;
  std::uint16_t ReadKey(platform::TextScreen& screen) override;
  platform::Keyboard* OpenForm(platform::TextScreen& screen, std::string& problem) override;

 private:
  int rows_;
  std::unique_ptr<platform::Keyboard> keyboard_;
};

}  // namespace setup
