// The setup program on the terminal: line input and single keys on standard
// input before the form, the full-screen terminal and its keyboard for it.
#include "setup/terminal_console.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include "platform/console_input.h"
#include "platform/ctrl_break.h"
#include "platform/full_screen_backend.h"
#include "platform/key_codes.h"
#include "platform/terminal_keyboard.h"

namespace setup {

std::optional<std::string> TerminalConsole::ReadLine(platform::TextScreen& screen) {
  std::string line;
  if (!platform::ReadConsoleLine(screen, line)) return std::nullopt;
  return line;
}

std::uint16_t TerminalConsole::ReadKey(platform::TextScreen& screen) {
  if (isatty(STDIN_FILENO)) {
    // Raw mode only while the key is awaited; the modes found come back after.
    const std::unique_ptr<platform::Keyboard> keyboard = platform::OpenTerminalKeyboard();
    if (keyboard) return keyboard->ReadKey(screen);
  }
  screen.BeforeInput();
  unsigned char byte = 0;
  for (;;) {
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (poll(&ready, 1, -1) < 0) {
      if (errno != EINTR) return 0;
      platform::BreakCheck();
      continue;
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) break;
    if (got < 0 && errno == EINTR) {
      platform::BreakCheck();
      continue;
    }
    return 0;
  }
  screen.AfterInput(false);
  return platform::CharacterKey(byte);
}

platform::Keyboard* TerminalConsole::OpenForm(platform::TextScreen& screen, std::string& problem) {
  std::unique_ptr<platform::ScreenBackend> backend = platform::MakeFullScreenBackend(rows_, problem, "mavikcfg");
  if (!backend) return nullptr;
  keyboard_ = platform::OpenTerminalKeyboard();
  if (!keyboard_) {
    problem = "mavikcfg needs a terminal: its input and output must not be redirected.";
    return nullptr;
  }
  // A terminal that went away must not end the run with SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  screen.ReplaceBackend(std::move(backend));
  return keyboard_.get();
}

}  // namespace setup
