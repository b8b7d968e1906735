// The setup program's driver: takes the configuration path, creates,
// upgrades or reads MAVIK.CFG, runs the form and the Save/Abort box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "setup/run_state.h"

namespace setup {

/// What the program reads besides the form's keys, and how it reaches the
/// full screen: main gives it the terminal, tests a script.
class SetupConsole {
 public:
  virtual ~SetupConsole() = default;
  /// A line typed at a prompt, echoed onto the screen; nullopt at the end of input.
  virtual std::optional<std::string> ReadLine(platform::TextScreen& screen) = 0;
  /// One key without echo before the form opens; 0 at the end of input.
  virtual std::uint16_t ReadKey(platform::TextScreen& screen) = 0;
  /// Moves the screen onto the full-screen terminal and gives the form's
  /// keyboard; null, with `problem` saying why, when that cannot be done.
  virtual platform::Keyboard* OpenForm(platform::TextScreen& screen, std::string& problem) = 0;
};

/// The RA directory from environment strings ("NAME=value", null-terminated
/// list): the first whose name is RA in any case, upper-cased, a trailing
/// backslash removed, "C:" made "C:\". nullopt when there is none.
std::optional<std::string> RaDirectoryFromEnvironment(const char* const* environment);

/// Runs the program from its arguments to Save or Abort on `screen` (a line
/// screen until the form opens). Ends through platform::EndRun.
void RunSetup(SetupRun& run, const std::vector<std::string>& args, platform::TextScreen& screen,
              SetupConsole& console, const char* const* environment);

}  // namespace setup
