// Running another program and waiting for it, in the foreground of this
// process's terminal: the sysop's editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// How a program run by RunProgram ended.
struct ProgramResult {
  bool started = false;  ///< false: it could not be started, `error` says why
  int error = 0;         ///< the host error when it was not started
  int exitStatus = -1;   ///< its exit status when it exited
  int signal = 0;        ///< the signal that ended it; 0 when it exited
  /// Why it could not be started, as the host says it ("No such file or directory").
  std::string ErrorText() const;
};

/// Runs `argv[0]` (looked up on PATH unless it holds a '/') with `argv` as its
/// arguments, each passed as it stands: no shell, so no word of it is ever
/// expanded or taken as a command. Waits for it to end. The program starts
/// with every signal at its default action and none blocked; while it runs,
/// this process ignores SIGINT and SIGQUIT as system() does, so the Ctrl-C
/// typed in the program does not end this one.
ProgramResult RunProgram(const std::vector<std::string>& argv);

/// True when `name` is an executable file in one of the directories of
/// `searchPath` (a PATH value: ':' between directories, an empty one the
/// current directory).
bool ProgramOnPath(std::string_view name, std::string_view searchPath);

}  // namespace platform
