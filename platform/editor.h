// The sysop's own text editor, run on a file with the terminal handed over.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"
#include "platform/spawn.h"

namespace platform {

/// Reads an environment variable (GetEnvironment, or a test's table).
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The editor's command words: $VISUAL, else $EDITOR, else the first of
/// sensible-editor, editor and vi found on $PATH; empty when there is none.
/// A value that is empty or all blanks counts as unset. A value is split at
/// blanks and tabs into words, without quotes or expansion, so "emacs -nw"
/// and "code --wait" work and nothing in it is run by a shell.
std::vector<std::string> EditorCommand(const EnvironmentLookup& environment = GetEnvironment);

/// How an edit went.
struct EditResult {
  std::vector<std::string> command;  ///< the editor's words; empty when none was found
  ProgramResult program;             ///< how it ran (not started when there is no command)
};

/// Opens the file at a DOS path in the editor of EditorCommand, its host
/// path one argument after the editor's words, with the terminal handed over
/// while the editor runs and taken back after (a full redraw follows).
EditResult EditTextFile(std::string_view dosPath);

}  // namespace platform
