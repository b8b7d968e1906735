/*
 * Tests RunMain on every way a body can end: a plain return, EndRun with each code, EndRun through
 * a catch of std::exception, and thrown exceptions. Each case checks the exit code, the text on
 * standard error, that the terminal restore runs once, and that the body's locals are destroyed.
 * Further tests check that a restore that throws keeps the exit code, and that each run reads
 * drives and directories afresh.
 */
#include "platform/process.h"

#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/terminal_session.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

class RunMainTest : public ::testing::Test {};

// Counts its own end, to show that a run's objects are destroyed on every way out.
struct Witness {
  explicit Witness(int& count) : count_(count) {}
  ~Witness() { ++count_; }
  Witness(const Witness&) = delete;
  Witness& operator=(const Witness&) = delete;
  int& count_;
};

TEST_F(RunMainTest, ExitCodesAndTheTerminalOnEveryWayOut) {
  struct Case {
    const char* what;
    std::function<void()> body;
    int exitCode;
    const char* stderrText;
  };
  const Case cases[] = {
      {"body returns", [] {}, 0, "[restored]"},
      {"EndRun(0)", [] { EndRun(0); }, 0, "[restored]"},
      {"EndRun(1)", [] { EndRun(1); }, 1, "[restored]"},
      {"EndRun(2)", [] { EndRun(2); }, 2, "[restored]"},
      {"EndRun past a catch of std::exception",
       [] {
         // EndRun unwinds with something other than a std::exception, so this catch lets it
         // through and the expected code stays 1.
         try {
           EndRun(1);
         } catch (const std::exception&) {
         }
       },
       1, "[restored]"},
      {"std::exception", [] { throw std::runtime_error("disk on fire"); }, 2,
       "[restored]Unexpected error: disk on fire\n"},
      {"anything else", [] { throw 42; }, 2, "[restored]Unexpected error: unknown exception\n"},
  };
  for (const Case& c : cases) {
    int restores = 0;
    bool witnessing = true;
    // witnessing is cleared before Release, so any later call of this restore neither counts nor
    // writes to the captured standard error.
    const int change = Terminal().Push([&] {
      if (!witnessing) return;
      ++restores;
      std::fputs("[restored]", stderr);
    });
    int destroyed = 0;
    ::testing::internal::CaptureStderr();
    const int exitCode = RunMain([&] {
      // Built inside the body, so destroyed counts 1 only if RunMain unwinds the body's frame on
      // every way out.
      Witness witness(destroyed);
      c.body();
    });
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.stderrText) << c.what;
    EXPECT_EQ(exitCode, c.exitCode) << c.what;
    EXPECT_EQ(restores, 1) << c.what;
    EXPECT_EQ(destroyed, 1) << c.what;
    witnessing = false;
    Terminal().Release(change);
  }
}

TEST_F(RunMainTest, ARestoreThatFailsDoesNotHideTheExitCode) {
  // This restore throws, yet EndRun's code must still come back from RunMain.
  const int change = Terminal().Push([] { throw std::runtime_error("terminal gone"); });
  EXPECT_EQ(RunMain([] { EndRun(1); }), 1);
  Terminal().Release(change);
}

TEST_F(RunMainTest, EachRunSeesTheDrivesAndDirectoriesAsTheyAreWhenItStarts) {
  testing::TempDir dir;
  testing::MakeDirectory(dir / "one");
  testing::MakeDirectory(dir / "two");
  testing::WriteBytes(dir / "two/FILES.BBS", "list");
  bool seen = true;
  {
    testing::ScopedEnv drives("MAVIK_DRIVES", ("C=" + dir.path() + "/one").c_str());
    EXPECT_EQ(RunMain([&] { seen = FileExists("C:\\FILES.BBS"); }), 0);
    EXPECT_FALSE(seen);
    // Behind the back of the first run's cache.
    testing::WriteBytes(dir / "one/FILES.BBS", "list");
    // The file now exists, and a fresh run must not reuse the first run's listing of directory
    // one.
    EXPECT_EQ(RunMain([&] { seen = FileExists("C:\\FILES.BBS"); }), 0);
    EXPECT_TRUE(seen);
  }
  testing::ScopedEnv drives("MAVIK_DRIVES", ("C=" + dir.path() + "/two").c_str());
  // The lower-case DOS name resolves to the host file as it is spelled on disk, under the drive
  // mapping set afresh.
  EXPECT_EQ(RunMain([&] { seen = ResolvePath("C:\\files.bbs")->native == dir / "two/FILES.BBS"; }), 0);
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace platform
