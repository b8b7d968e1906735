#include "platform/process.h"

#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_files.h"
#include "platform/dos_path.h"

namespace platform {

namespace {

// Carries the exit code from EndRun to RunMain. Deliberately not derived from
// std::exception, so that no `catch (const std::exception&)` in program code
// can swallow the end of a run.
struct RunEnded {
  int exitCode = 0;
};

// The restores in the order they were registered; key 0 is the one of
// SetTerminalRestore.
using RestoreList = std::vector<std::pair<int, std::function<void()>>>;

RestoreList& TerminalRestores() {
  static RestoreList restores;
  return restores;
}

constexpr int kScreenRestoreKey = 0;

}  // namespace

void EndRun(int exitCode) { throw RunEnded{exitCode}; }

void SetTerminalRestore(std::function<void()> restore) {
  RemoveTerminalRestore(kScreenRestoreKey);
  if (restore) TerminalRestores().emplace_back(kScreenRestoreKey, std::move(restore));
}

int AddTerminalRestore(std::function<void()> restore) {
  static int lastKey = kScreenRestoreKey;
  TerminalRestores().emplace_back(++lastKey, std::move(restore));
  return lastKey;
}

void RemoveTerminalRestore(int key) {
  RestoreList& restores = TerminalRestores();
  std::erase_if(restores, [key](const auto& entry) { return entry.first == key; });
}

void RestoreTerminal() {
  // A copy, so a restore that unregisters itself does not destroy the
  // function while it runs.
  const RestoreList restores = TerminalRestores();
  for (auto entry = restores.rbegin(); entry != restores.rend(); ++entry) {
    if (!entry->second) continue;
    try {
      entry->second();
    } catch (...) {
      // Leaving the terminal is best effort; the exit code must still get out.
    }
  }
}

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
  RestoreTerminal();
  if (exitCode == 2 && !unexpected.empty()) {
    std::fprintf(stderr, "Unexpected error: %s\n", unexpected.c_str());
    std::fflush(stderr);
  }
  return exitCode;
}

}  // namespace platform
