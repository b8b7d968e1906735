/*
 * Tests the Ctrl-Break machinery. RaiseBreak, or a SIGINT, SIGTERM or SIGHUP once
 * Terminal().InstallSignals() has run, only marks a break pending. The handler given to
 * SetBreakHandler runs at the next BreakCheck, and every file call shown here performs that check.
 * The tests pin down that a break runs the handler once. They also check that it is not run again
 * from inside the handler or while the stack unwinds, that it is deferred under BreakHold, and
 * that a handler that throws ends the run at the call that checked.
 */
#include "platform/ctrl_break.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos_files.h"
#include "platform/dos_text.h"
#include "platform/process.h"
#include "platform/terminal_session.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::TempDir;
using testing::WriteBytes;

struct Stopped {};  // what the test handlers throw to end "the run"

class CtrlBreakTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Drop a break left pending, then leave the process as gtest had it.
    SetBreakHandler([] {});
    BreakCheck();
    SetBreakHandler(nullptr);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) std::signal(signalNumber, SIG_DFL);
  }
};

TEST_F(CtrlBreakTest, TheHandlerRunsOnceAtTheNextCheck) {
  int runs = 0;
  SetBreakHandler([&] { ++runs; });
  BreakCheck();
  EXPECT_EQ(runs, 0);
  RaiseBreak();
  EXPECT_TRUE(BreakPending());
  EXPECT_EQ(runs, 0);  // raising does nothing by itself
  BreakCheck();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(BreakPending());
  // The check that ran the handler also cleared the flag, so a second check finds nothing.
  BreakCheck();
  EXPECT_EQ(runs, 1);
}

TEST_F(CtrlBreakTest, ABreakDuringTheHandlerIsIgnored) {
  int runs = 0;
  SetBreakHandler([&] {
    ++runs;
    RaiseBreak();  // Ctrl-C pressed again while the handler cleans up
    BreakCheck();  // ... and the handler's own file calls check
    BreakCheck();
  });
  RaiseBreak();
  BreakCheck();
  // Both checks inside the handler saw a pending break but did not re-enter it. The flag still
  // ends cleared, so that break is dropped rather than kept for later.
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(BreakPending());
  BreakCheck();
  EXPECT_EQ(runs, 1);
}

TEST_F(CtrlBreakTest, AHandlerThatEndsTheRunCanRunAgainNextTime) {
  int runs = 0;
  SetBreakHandler([&] {
    ++runs;
    throw Stopped{};
  });
  RaiseBreak();
  EXPECT_THROW(BreakCheck(), Stopped);
  // The handler left by throwing, yet the next break runs it again: the state that blocks re-entry
  // is reset even when the handler never returns.
  RaiseBreak();
  EXPECT_THROW(BreakCheck(), Stopped);
  EXPECT_EQ(runs, 2);
}

TEST_F(CtrlBreakTest, NoHandlerWhileTheStackUnwinds) {
  struct ClosesOnTheWayOut {
    ~ClosesOnTheWayOut() {
      RaiseBreak();  // Ctrl-C pressed again as the run ends
      BreakCheck();  // ... and a destructor's file call checks
    }
  };
  int runs = 0;
  SetBreakHandler([&] {
    ++runs;
    throw Stopped{};
  });
  EXPECT_THROW(
      {
        ClosesOnTheWayOut closer;
        throw Stopped{};
      },
      Stopped);
  // The destructor's check ran during unwinding and left the break pending rather than throwing a
  // second exception, which would call std::terminate.
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(BreakPending());
}

TEST_F(CtrlBreakTest, ABreakHeldBackWaitsForTheFirstCheckAfterTheHold) {
  int runs = 0;
  SetBreakHandler([&] { ++runs; });
  {
    const BreakHold hold;
    RaiseBreak();
    BreakCheck();
    {
      const BreakHold inner;
      BreakCheck();
    }
    BreakCheck();  // the outer hold still holds
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(BreakPending());
  }
  // The first check after the last hold ends runs the deferred handler once.
  BreakCheck();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(BreakPending());
}

TEST_F(CtrlBreakTest, ABreakWaitsForAHandler) {
  RaiseBreak();
  BreakCheck();
  // With no handler the break is kept, not lost, until one is set.
  EXPECT_TRUE(BreakPending());
  int runs = 0;
  SetBreakHandler([&] { ++runs; });
  BreakCheck();
  EXPECT_EQ(runs, 1);
}

TEST_F(CtrlBreakTest, FileCallsAreBreakChecks) {
  TempDir dir;
  WriteBytes(dir / "list.bbs", "one\r\ntwo\r\n");
  const HostPath list{dir / "list.bbs"};
  DosTextReader reader;
  ASSERT_TRUE(reader.Open(list));
  DosTextWriter writer;
  ASSERT_TRUE(writer.Open(HostPath{dir / "out.txt"}, DosTextWriter::Mode::kCreate));
  std::string line;
  struct Case {
    const char* call;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"FileExists", [&] { FileExists(list.native); }},
      {"DirectoryExists", [&] { DirectoryExists(dir.path()); }},
      {"FindFirstNormal", [&] { FindFirstNormal(list.native); }},
      {"FindFirstNormalIn", [&] { FindFirstNormalIn(HostPath{dir.path()}, "*.*"); }},
      {"RenameFile", [&] { RenameFile(list, list); }},
      {"DeleteFile", [&] { DeleteFile(HostPath{dir / "none"}); }},
      {"FreeSpaceBytes", [&] { FreeSpaceBytes(list); }},
      {"FileSizeBytes", [&] { FileSizeBytes(list); }},
      {"ReadBinaryFile", [&] { ReadBinaryFile(list); }},
      {"DosTextReader::Open", [&] {
         DosTextReader other;
         other.Open(list);
       }},
      {"DosTextReader::ReadLine", [&] { reader.ReadLine(line); }},
      {"DosTextWriter::Open", [&] {
         DosTextWriter other;
         other.Open(HostPath{dir / "other.txt"}, DosTextWriter::Mode::kCreate);
       }},
      {"DosTextWriter::Write", [&] { writer.Write("text\n"); }},
      {"DosTextWriter::WriteRaw", [&] { writer.WriteRaw("bytes"); }},
      {"DosTextWriter::Seek", [&] { writer.Seek(writer.Tell()); }},
      {"DosTextWriter::SeekEnd", [&] { writer.SeekEnd(); }},
      {"DosTextWriter::Sync", [&] { writer.Sync(); }},
  };
  int runs = 0;
  SetBreakHandler([&] {
    ++runs;
    throw Stopped{};
  });
  for (const Case& c : cases) {
    c.run();  // no break pending: nothing happens
    RaiseBreak();
    // With a break pending, each call must throw from its check before it does its work.
    EXPECT_THROW(c.run(), Stopped) << c.call;
    EXPECT_FALSE(BreakPending()) << c.call;
  }
  // One handler run per case: 17 cases, 17 runs.
  EXPECT_EQ(runs, static_cast<int>(std::size(cases)));
  // Nothing was read or written past the break.
  EXPECT_TRUE(reader.ReadLine(line));
  // Only the unbroken ReadLine consumed a line ("one"), so the next is "two", its CRLF read back
  // as LF.
  EXPECT_EQ(line, "two\n");
  ASSERT_TRUE(writer.Close());
  // Write and WriteRaw each landed once, from their unbroken runs: Write's "\n" became "\r\n", and
  // WriteRaw's bytes went out unchanged.
  EXPECT_EQ(testing::ReadBytes(dir / "out.txt"), "text\r\nbytes");
}

TEST_F(CtrlBreakTest, TheHandlerEndsTheRunThroughRunMain) {
  const int exitCode = RunMain([] {
    SetBreakHandler([] { EndRun(2); });
    RaiseBreak();
    // FileExists is the check here; EndRun(2) must leave the callback so the line below never
    // runs, and RunMain hands back 2.
    FileExists("/");
    ADD_FAILURE() << "the run went on past the break";
  });
  EXPECT_EQ(exitCode, 2);
}

TEST_F(CtrlBreakTest, SignalsOnlyRaiseTheFlag) {
  Terminal().InstallSignals();
  int runs = 0;
  SetBreakHandler([&] { ++runs; });
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal a process sends itself is delivered before kill returns, so the flag can be tested
    // at once.
    ASSERT_EQ(kill(getpid(), signalNumber), 0);
    EXPECT_TRUE(BreakPending()) << signalNumber;
    BreakCheck();
  }
  EXPECT_EQ(runs, 3);
}

TEST_F(CtrlBreakTest, ABlockingReadIsInterruptedNotRestarted) {
  Terminal().InstallSignals();
  SetBreakHandler([] {});
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pthread_t reading = pthread_self();
  std::atomic<bool> done{false};
  // Keep knocking until the read gives up: a signal that lands before the
  // read starts only sets the flag.
  std::thread breaker([&] {
    while (!done.load()) {
      pthread_kill(reading, SIGINT);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  char byte = 0;
  // The write end stays open and nothing is written, so only a signal can end this read. EINTR
  // shows the installed handler does not ask for a restart.
  const ssize_t got = read(fds[0], &byte, 1);
  // Saved at once: join and close may overwrite errno.
  const int error = errno;
  done.store(true);
  breaker.join();
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(got, -1);
  EXPECT_EQ(error, EINTR);
  EXPECT_TRUE(BreakPending());
}

TEST_F(CtrlBreakTest, ABreakEndsAWaitOnAPipe) {
  Terminal().InstallSignals();
  int runs = 0;
  SetBreakHandler([&] {
    ++runs;
    throw Stopped{};
  });
  TempDir dir;
  const std::string fifo = dir / "MAVIK.CFG";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* wait;
    bool writerPresent;  // with a silent writer the open succeeds and the read waits
  };
  const Case cases[] = {{"open of a FIFO nobody writes to", false}, {"read of a silent FIFO", true}};
  for (const Case& c : cases) {
    const int writer = c.writerPresent ? open(fifo.c_str(), O_RDWR) : -1;
    const pthread_t waiting = pthread_self();
    std::atomic<bool> done{false};
    std::thread breaker([&] {
      while (!done.load()) {
        pthread_kill(waiting, SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
    DosTextReader reader;
    std::string line;
    // Whichever wait this case blocks in ends with EINTR, and the reader's check turns the pending
    // break into the handler's Stopped.
    EXPECT_THROW(
        {
          reader.Open(HostPath{fifo});
          reader.ReadLine(line);
        },
        Stopped)
        << c.wait;
    done.store(true);
    breaker.join();
    if (writer >= 0) close(writer);
  }
  // One handler run per case.
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace platform
