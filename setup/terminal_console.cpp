// The setup program on the terminal: line input and single keys on standard
// input before the form, the full-screen terminal and its keyboard for it.
#include "setup/terminal_console.h"

#include "platform/console_input.h"
#include "platform/full_screen_backend.h"
#include "platform/terminal_keyboard.h"

namespace setup {

std::optional<std::string> TerminalConsole::ReadLine(platform::TextScreen& screen) {
  std::string line;
  if (!platform::ReadConsoleLine(screen, line)) return std::nullopt;
  return line;
}

std::uint16_t TerminalConsole::ReadKey(platform::TextScreen& screen) { return platform::ReadConsoleKey(screen); }

platform::Keyboard* TerminalConsole::OpenForm(platform::TextScreen& screen, std::string& problem) {
  std::unique_ptr<platform::ScreenBackend> backend = platform::MakeFullScreenBackend(rows_, problem, "mavikcfg");
  if (!backend) return nullptr;
  keyboard_ = platform::OpenTerminalKeyboard();
  if (!keyboard_) {
    problem = "mavikcfg needs a terminal: its input and output must not be redirected.";
    return nullptr;
  }
  screen.ReplaceBackend(std::move(backend));
  return keyboard_.get();
}

}  // namespace setup
