// Running another program with posix_spawnp and waiting for it.
#include "platform/spawn.h"

#include <errno.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/environment.h"
#include "platform/terminal_session.h"

namespace platform {

namespace {

// Signals this process handles or ignores; the program gets their default
// actions back (an ignored signal would stay ignored across exec).
constexpr int kResetSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGTSTP, SIGCONT, SIGWINCH, SIGTTIN, SIGTTOU};

// Frees what posix_spawn's attributes hold on every way out.
class SpawnAttributes {
 public:
  SpawnAttributes() { posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

}  // namespace

std::string ProgramResult::ErrorText() const { return std::strerror(error); }

ProgramResult RunProgram(const std::vector<std::string>& argv) {
  ProgramResult result;
  if (argv.empty()) {
    result.error = ENOENT;
    return result;
  }
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& word : argv) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);

  SpawnAttributes attributes;
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signalNumber : kResetSignals) sigaddset(&defaults, signalNumber);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(attributes.get(), &defaults);
  posix_spawnattr_setsigmask(attributes.get(), &none);
  posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  Terminal().IgnoreInterruptsWhile([&] {
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], nullptr, attributes.get(), arguments.data(),
                                   const_cast<char* const*>(EnvironmentStrings()));
    if (error != 0) {
      result.error = error;
      return;
    }
    int status = 0;
    pid_t got = 0;
    do {
      // A break (SIGTERM, SIGHUP) interrupts the wait; it is acted on once
      // the program has ended and the terminal is back.
      got = waitpid(child, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
      result.error = errno;
      return;
    }
    result.started = true;
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  });
  return result;
}

bool ProgramOnPath(std::string_view name, std::string_view searchPath) {
  if (name.empty()) return false;
  if (name.find('/') != std::string_view::npos) return access(std::string(name).c_str(), X_OK) == 0;
  for (;;) {
    const std::size_t colon = searchPath.find(':');
    const std::string_view directory = searchPath.substr(0, colon);
    const std::string candidate = (directory.empty() ? std::string(".") : std::string(directory)) + "/" + std::string(name);
    struct stat info {};
    if (access(candidate.c_str(), X_OK) == 0 && stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      return true;
    }
    if (colon == std::string_view::npos) return false;
    searchPath.remove_prefix(colon + 1);
  }
}

}  // namespace platform
