#include "platform/spawn.h"

#include <signal.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::Exists;
using testing::ReadBytes;
using testing::SetMode;
using testing::TempDir;
using testing::WriteBytes;

// A script that writes each of its arguments on a line of `out`, then runs `then`.
std::string WriteArgvScript(const TempDir& dir, const std::string& out, const std::string& then = "") {
  const std::string script = dir / "show-args";
  WriteBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\n" + then + "\n");
  SetMode(script, 0755);
  return script;
}

TEST(RunProgramTest, ExitStatusSignalOrWhyItDidNotStart) {
  TempDir dir;
  const std::string plainFile = dir / "not-executable";
  WriteBytes(plainFile, "#!/bin/sh\nexit 0\n");
  struct Case {
    const char* what;
    std::vector<std::string> argv;
    bool started;
    int exitStatus;
    int signal;
    int error;
  };
  const Case cases[] = {
      {"true", {"true"}, true, 0, 0, 0},
      {"false", {"false"}, true, 1, 0, 0},
      {"exit status 7", {"sh", "-c", "exit 7"}, true, 7, 0, 0},
      {"exit status 127 is an exit", {"sh", "-c", "exit 127"}, true, 127, 0, 0},
      {"ended by a signal", {"sh", "-c", "kill -TERM $$"}, true, -1, SIGTERM, 0},
      {"not on PATH", {"mavik-no-such-program"}, false, -1, 0, ENOENT},
      {"a path that is not there", {dir / "none"}, false, -1, 0, ENOENT},
      {"a file that is not executable", {plainFile}, false, -1, 0, EACCES},
      {"no words", {}, false, -1, 0, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramResult result = RunProgram(c.argv);
    EXPECT_EQ(result.started, c.started);
    EXPECT_EQ(result.exitStatus, c.exitStatus);
    EXPECT_EQ(result.signal, c.signal);
    EXPECT_EQ(result.error, c.error);
  }
  EXPECT_EQ(RunProgram({"mavik-no-such-program"}).ErrorText(), "No such file or directory");
}

TEST(RunProgramTest, EveryArgumentReachesTheProgramAsItStands) {
  TempDir dir;
  const std::string out = dir / "args";
  const std::string script = WriteArgvScript(dir, out);
  // What a shell would split, expand or run; none of it may be.
  const std::vector<std::string> words = {
      "My Header.HDR", "a;touch '" + (dir / "semicolon") + "'", "$(touch " + (dir / "dollar") + ")",
      "`touch " + (dir / "backtick") + "`", "*", "-x", "", "tab\there", "$HOME", "it's \"quoted\"",
  };
  std::vector<std::string> argv = {script};
  argv.insert(argv.end(), words.begin(), words.end());
  const ProgramResult result = RunProgram(argv);
  ASSERT_TRUE(result.started) << result.ErrorText();
  EXPECT_EQ(result.exitStatus, 0);
  std::string expected;
  for (const std::string& word : words) expected += word + "\n";
  EXPECT_EQ(ReadBytes(out), expected);
  for (const char* name : {"semicolon", "dollar", "backtick"}) EXPECT_FALSE(Exists(dir / name)) << name;
}

// Restores a signal's action at the end of a test.
class SavedAction {
 public:
  explicit SavedAction(int signalNumber) : signal_(signalNumber) { sigaction(signal_, nullptr, &saved_); }
  ~SavedAction() { sigaction(signal_, &saved_, nullptr); }
  SavedAction(const SavedAction&) = delete;
  SavedAction& operator=(const SavedAction&) = delete;

 private:
  int signal_;
  struct sigaction saved_ {};
};

volatile sig_atomic_t interruptsSeen = 0;
extern "C" void CountInterrupt(int) { interruptsSeen = interruptsSeen + 1; }

TEST(RunProgramTest, TheProgramGetsDefaultSignalsAndTheCtrlCIsNotOurs) {
  TempDir dir;
  const SavedAction savedInt(SIGINT);
  const SavedAction savedPipe(SIGPIPE);
  const SavedAction savedQuit(SIGQUIT);
  struct sigaction count {};
  count.sa_handler = CountInterrupt;
  sigemptyset(&count.sa_mask);
  sigaction(SIGINT, &count, nullptr);
  signal(SIGPIPE, SIG_IGN);  // as the programs set it: an ignored action outlives exec unless reset
  signal(SIGQUIT, SIG_IGN);
  sigset_t usr1;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigset_t savedMask;
  pthread_sigmask(SIG_BLOCK, &usr1, &savedMask);

  // The program sees no ignored and no blocked signal, then sends Ctrl-C's
  // signal to the process that waits for it, as the terminal would.
  const std::string out = dir / "status";
  const std::string script = dir / "signals";
  WriteBytes(script, "#!/bin/sh\ngrep -E '^Sig(Ign|Blk):' /proc/self/status > '" + out + "'\nkill -INT $PPID\nsleep 0.1\n");
  SetMode(script, 0755);
  interruptsSeen = 0;
  const ProgramResult result = RunProgram({script});
  pthread_sigmask(SIG_SETMASK, &savedMask, nullptr);

  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.exitStatus, 0);
  // Two masks of 16 hex digits, as seen by a command the program runs;
  // bits 0 to 30 are signals 1 to 31, the ones above belong to the C library.
  const std::string status = ReadBytes(out);
  ASSERT_EQ(status.size(), 50u) << status;
  EXPECT_EQ(std::stoull(status.substr(8, 16), nullptr, 16) & 0x7FFFFFFFu, 0u) << "blocked: " << status;
  EXPECT_EQ(std::stoull(status.substr(33, 16), nullptr, 16) & 0x7FFFFFFFu, 0u) << "ignored: " << status;
  EXPECT_EQ(interruptsSeen, 0) << "SIGINT is ignored while the program runs";
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, &CountInterrupt) << "and handled again once it has ended";
  raise(SIGINT);
  EXPECT_EQ(interruptsSeen, 1);
}

TEST(ProgramOnPathTest, OnlyExecutableFilesInTheSearchPathCount) {
  TempDir dir;
  testing::MakeDirectory(dir / "a");
  testing::MakeDirectory(dir / "b");
  testing::MakeDirectory(dir / "b/subdir");
  WriteBytes(dir / "a/plain", "text\n");
  WriteBytes(dir / "b/tool", "#!/bin/sh\n");
  SetMode(dir / "b/tool", 0755);
  WriteBytes(dir / "b/plain", "#!/bin/sh\n");
  SetMode(dir / "b/plain", 0755);
  const std::string both = (dir / "a") + ":" + (dir / "b");
  struct Case {
    const char* name;
    std::string searchPath;
    bool found;
  };
  const Case cases[] = {
      {"tool", both, true},
      {"tool", dir / "a", false},
      {"plain", both, true},      // not executable in a, executable in b
      {"plain", dir / "a", false},
      {"subdir", dir / "b", false},  // a directory is no program
      {"none", both, false},
      {"tool", "", false},
      {"", both, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgramOnPath(c.name, c.searchPath), c.found) << c.name << " in '" << c.searchPath << "'";
  }
  // An empty entry is the current directory.
  const testing::ScopedCurrentDirectory here(dir / "b");
  EXPECT_TRUE(ProgramOnPath("tool", (dir / "a") + "::/nonexistent"));
  EXPECT_FALSE(ProgramOnPath("tool", (dir / "a") + ":/nonexistent"));
}

}  // namespace
}  // namespace platform
