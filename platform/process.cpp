// The one way out of a program body back to main, and the run around the body.
#include "platform/process.h"

#include <cstdio>
#include <exception>
#include <string>

#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/terminal_session.h"

namespace platform {

namespace {

// Carries the exit code from EndRun to RunMain. Deliberately not derived from
// std::exception, so that no `catch (const std::exception&)` in program code
// can swallow the end of a run.
struct RunEnded {
  int exitCode = 0;
};

}  // namespace

void EndRun(int exitCode) { throw RunEnded{exitCode}; }

int RunMain(const std::function<void()>& body) {
  // A run sees the drive map and the directories as they are when it starts,
  // also when tests drive several runs in one process.
  ReloadDriveMap();
  ForgetDirectoryCache();
  int exitCode = 0;
  std::string unexpected;
  try {
    body();
  } catch (const RunEnded& ended) {
    exitCode = ended.exitCode;
  } catch (const std::exception& error) {
    exitCode = 2;
    unexpected = error.what();
  } catch (...) {
    exitCode = 2;
    unexpected = "unknown exception";
  }
  // The terminal first: a message written while the alternate screen is still
  // up would vanish with it.
  Terminal().RestoreAll();
  if (exitCode == 2 && !unexpected.empty()) {
    std::fprintf(stderr, "Unexpected error: %s\n", unexpected.c_str());
    std::fflush(stderr);
  }
  return exitCode;
}

}  // namespace platform
