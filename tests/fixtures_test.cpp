// The fixture builders are the ground every end-to-end test stands on: check
// that they build the bytes, files and runs they claim to.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "fixtures/fixtures.h"

namespace fixtures {
namespace {

using std::chrono::milliseconds;

// Reads the byte as unsigned so that values above 127, such as a length byte of 200, compare as
// their numbers and not as negative chars. `at()` throws on an offset past the end instead of
// reading beyond it.
unsigned char ByteAt(const std::string& bytes, std::size_t offset) {
  return static_cast<unsigned char>(bytes.at(offset));
}

// Each text follows its own length byte: the name's length sits at 0 with the text from 1, and the
// directory's length sits at 32 with its 14 characters from 33. The number 0x1234 is stored low
// byte first at 114 and 115. The bytes just past each field and at both ends of the record must be
// nonzero, so the writer's filler is never zero.
TEST(FilesRaWriterTest, PutsFieldsAtTheirOffsetsAndGarbageElsewhere) {
  const std::string bytes = FilesRaRecord::Area("Games", "C:\\FILES\\GAMES", 0x1234).Bytes();
  ASSERT_EQ(bytes.size(), 126u);
  EXPECT_EQ(ByteAt(bytes, 0), 5);
  EXPECT_EQ(bytes.substr(1, 5), "Games");
  EXPECT_EQ(ByteAt(bytes, 32), 14);
  EXPECT_EQ(bytes.substr(33, 14), "C:\\FILES\\GAMES");
  EXPECT_EQ(ByteAt(bytes, 114), 0x34);
  EXPECT_EQ(ByteAt(bytes, 115), 0x12);
  for (std::size_t offset : {6u, 31u, 47u, 113u, 116u, 125u}) {
    EXPECT_NE(ByteAt(bytes, offset), 0) << "offset " << offset;
  }
}

// The length bytes can be set apart from the text, here 200 and 41 for one-character texts, while
// the text stays at offsets 1 and 33. This lets reader tests be fed damaged records.
TEST(FilesRaWriterTest, LengthBytesCanBeDamaged) {
  const std::string bytes = FilesRaRecord::Area("A", "B").NameLength(200).DirectoryLength(41).Bytes();
  EXPECT_EQ(ByteAt(bytes, 0), 200);
  EXPECT_EQ(bytes[1], 'A');
  EXPECT_EQ(ByteAt(bytes, 32), 41);
  EXPECT_EQ(bytes[33], 'B');
}

// Record numbers passed to `Set` count from 1: record 3 lands at 2 * 126. Records 1 and 2 are
// padding, and their length bytes at 0 and 126 + 32 are zero.
TEST(FilesRaWriterTest, SetPadsWithUnusedRecordsAndRecordCountCutsOrGrows) {
  TempDir dir;
  FilesRaWriter writer;
  writer.Set(3, FilesRaRecord::Area("Third", "C:\\T"));
  writer.Write(dir.Path("files.ra"));
  const std::string bytes = dir.ReadFile("files.ra");
  ASSERT_EQ(bytes.size(), 3 * 126u);
  EXPECT_EQ(ByteAt(bytes, 0), 0);
  EXPECT_EQ(ByteAt(bytes, 126 + 32), 0);
  EXPECT_EQ(bytes.substr(2 * 126, 6), "\x05Third");

  // `RecordCount` changes the count after `Set` in either direction: 250 grows the file past the
  // set record, and 2 cuts the third record off.
  EXPECT_EQ(writer.RecordCount(250).Bytes().size(), 250 * 126u);
  EXPECT_EQ(writer.RecordCount(2).Bytes().size(), 2 * 126u);
}

// `Version(0x01, 0x10)` is stored with its second argument first. Each string is length-prefixed
// at a fixed offset, and the nonzero byte after "Test BBS" shows that filler, not zero, follows
// it. `Size` sets the whole length.
TEST(ConfigRaWriterTest, PutsVersionAndStringsAtTheirOffsets) {
  const std::string bytes =
      ConfigRaWriter().Version(0x01, 0x10).BbsName("Test BBS").SysopName("Joe").AltFileListPath("\\CD\\").Bytes();
  EXPECT_EQ(ByteAt(bytes, 0), 0x10);
  EXPECT_EQ(ByteAt(bytes, 1), 0x01);
  EXPECT_EQ(bytes.substr(1258, 9), "\x08Test BBS");
  EXPECT_EQ(bytes.substr(1374, 4), "\x03Joe");
  EXPECT_EQ(bytes.substr(2630, 5), "\x04\\CD\\");
  EXPECT_NE(ByteAt(bytes, 1258 + 9), 0) << "garbage follows the string";
  EXPECT_EQ(ConfigRaWriter().Size(1300).Bytes().size(), 1300u);
}

// The default configuration is 16 CR LF lines. `Set` takes a 1-based line number: `Set(9, "3")`
// fills `headerStyle`, and `Set(15, "14")` shows up at `Lines()` index 14.
TEST(MavikCfgTest, WritesSixteenCrLfLines) {
  EXPECT_EQ(MavikCfg().Bytes(), CRLF("2.1\nSam Sysop\nThe Test BBS\nC:\\RA\n\nMISSING\n\n0\n1\n1\n\n\n\n\n\n0\n"));

  MavikCfg cfg;
  cfg.Set(9, "3").Set(15, "14");
  EXPECT_EQ(cfg.headerStyle, "3");
  EXPECT_EQ(cfg.Lines().at(14), "14");
}

// `linesWritten` keeps only the first two lines. `extraLines` follow them, `trailer` is appended
// raw after the last line end, and `lineEnd` replaces CR LF.
TEST(MavikCfgTest, WritesFewerExtraAndRawLines) {
  MavikCfg cfg;
  cfg.linesWritten = 2;
  cfg.extraLines = {"extra"};
  cfg.trailer = "\x1A";
  EXPECT_EQ(cfg.Bytes(), "2.1\r\nSam Sysop\r\nextra\r\n\x1A");
  cfg.lineEnd = "\n";
  cfg.extraLines.clear();
  cfg.trailer.clear();
  EXPECT_EQ(cfg.Bytes(), "2.1\nSam Sysop\n");
}

TEST(BytesTest, CrlfAndPrintable) {
  EXPECT_EQ(CRLF("a\nb\n"), "a\r\nb\r\n");
  EXPECT_EQ(CRLF("no newline"), "no newline");
  // Backslash is escaped too, so a literal backslash in the input cannot be read back as the start
  // of an escape.
  EXPECT_EQ(Printable("A\x1B\xFF\\"), "A\\x1B\\xFF\\\\");
}

// `ListTree` names only files, so the empty directory is absent from it. `Exists` takes both a
// full path from `dir.Path` and a path relative to the directory.
TEST(TempDirTest, WritesReadsListsAndRemovesItself) {
  std::string path;
  {
    TempDir dir;
    path = dir.Path();
    dir.WriteFile("c/FILES/Games/FILES.BBS", "list");
    dir.MakeDir("c/empty");
    EXPECT_EQ(dir.ReadFile("c/FILES/Games/FILES.BBS"), "list");
    EXPECT_EQ(dir.FileSize("c/FILES/Games/FILES.BBS"), 4u);
    EXPECT_EQ(dir.List("c"), (std::vector<std::string>{"FILES", "empty"}));
    EXPECT_EQ(dir.ListTree(), (std::vector<std::string>{"c/FILES/Games/FILES.BBS"}));
    EXPECT_TRUE(dir.Exists(dir.Path("c/empty")));
    EXPECT_FALSE(dir.Exists("c/none"));
  }
  // `access` with `F_OK` failing means the path is gone, so the destructor removed the whole tree.
  EXPECT_NE(access(path.c_str(), F_OK), 0) << path << " was left behind";
}

// Dates are given in local time and read back through `localtime_r`, so the check holds in any
// time zone. The `ull` in `3ull << 30` keeps the 3 GiB shift out of `int` overflow.
TEST(AreaFilesTest, SetsSizeAndLocalDate) {
  TempDir dir;
  MakeAreaFiles(dir.Path(), {{"SMALL.ZIP", 1234, {1999, 12, 31, 23, 59, 0}},
                             {"HUGE.ISO", 3ull << 30, {2026, 2, 28, 8, 5, 0}}});
  struct Case {
    const char* name;
    std::uint64_t sizeBytes;
    int year, month, day, hour, minute;
  };
  const Case cases[] = {{"SMALL.ZIP", 1234, 1999, 12, 31, 23, 59}, {"HUGE.ISO", 3ull << 30, 2026, 2, 28, 8, 5}};
  for (const Case& c : cases) {
    struct stat st {};
    ASSERT_EQ(stat(dir.Path(c.name).c_str(), &st), 0) << c.name;
    EXPECT_EQ(static_cast<std::uint64_t>(st.st_size), c.sizeBytes) << c.name;
    std::tm local{};
    localtime_r(&st.st_mtime, &local);
    EXPECT_EQ(local.tm_year + 1900, c.year) << c.name;
    EXPECT_EQ(local.tm_mon + 1, c.month) << c.name;
    EXPECT_EQ(local.tm_mday, c.day) << c.name;
    EXPECT_EQ(local.tm_hour, c.hour) << c.name;
    EXPECT_EQ(local.tm_min, c.minute) << c.name;
  }
  struct stat huge {};
  ASSERT_EQ(stat(dir.Path("HUGE.ISO").c_str(), &huge), 0);
  // `st_blocks` counts 512-byte units. Less than 1 MiB allocated shows the file is sparse, so the
  // test needs no 3 GiB of disk.
  EXPECT_LT(huge.st_blocks * 512, 1 << 20) << "a 3 GiB area file must be sparse";
}

TEST(RunnerTest, ReportsExitCodeOutputAndEnvironment) {
  TempDir dir;
  struct Case {
    const char* script;
    int exitCode;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"echo out; echo err >&2; exit 3", 3, "out\n", "err\n"},
      {"printf '%s|%s|%s|%s' \"$MAVIK_DRIVES\" \"$NO_COLOR\" \"$EXTRA\" \"$SHELL_ONLY\"", 0, "C=/x|1|y|", ""},
      {"test -t 1 || echo not a terminal", 0, "not a terminal\n", ""},
  };
  // Set in the test process but expected empty in the child, which shows the child does not
  // inherit the caller's environment. It is unset again so later tests do not see it.
  setenv("SHELL_ONLY", "leaked", 1);
  // Each run sets `MAVIK_DRIVES` through `Drives`, `NO_COLOR` to 1 through `NoColor`, and `EXTRA`
  // through `Env`. The third script shows that standard output is not a terminal unless one is
  // asked for.
  for (const Case& c : cases) {
    const RunResult r = Runner("/bin/sh")
                            .Args({"-c", c.script})
                            .WorkingDir(dir.Path())
                            .Drives("C=/x")
                            .NoColor()
                            .Env("EXTRA", "y")
                            .Run();
    EXPECT_EQ(r.exitCode, c.exitCode) << c.script << "\n" << r.Describe();
    EXPECT_EQ(r.out, c.out) << c.script;
    EXPECT_EQ(r.err, c.err) << c.script;
  }
  unsetenv("SHELL_ONLY");

  EXPECT_EQ(Runner("/bin/pwd").WorkingDir(dir.Path()).Run().out, dir.Path() + "\n");
}

TEST(RunnerTest, FeedsStdinAndReportsCannotStart) {
  const RunResult r = Runner("/bin/cat").Stdin("line 1\nline 2\n").Run();
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "line 1\nline 2\n");

  // A binary that cannot start yields a nonfatal test failure with that message rather than a
  // crash.
  EXPECT_NONFATAL_FAILURE(Runner("/nonexistent/mavik").Run(), "cannot start '/nonexistent/mavik'");
}

// Each `InputWhen` waits for its prompt before typing, and `stepsDone` counts the steps done. The
// typed answers are not echoed because no terminal is involved, so the output reads "Name? Sure?
// Joe/yes".
TEST(RunnerTest, TypesAnswersWhenAsked) {
  const RunResult r = Runner("/bin/sh")
                          .Args({"-c", "printf 'Name? '; read a; printf 'Sure? '; read b; echo \"$a/$b\""})
                          .InputWhen("Joe\n", OutputContains("Name? "))
                          .InputWhen("yes\n", OutputContains("Sure? "))
                          .Run();
  EXPECT_EQ(r.stepsDone, 2);
  EXPECT_EQ(r.out, "Name? Sure? Joe/yes\n");
}

TEST(RunnerTest, RunsOnATerminalOfTheGivenSize) {
  const RunResult r =
      Runner("/bin/sh").Args({"-c", "test -t 0 && test -t 1 && stty size"}).Terminal(43, 100).Run();
  EXPECT_EQ(r.exitCode, 0) << r.Describe();
  // `stty size` prints rows then columns. The terminal turns the newline into CR LF.
  EXPECT_EQ(r.out, "43 100\r\n");
  ASSERT_TRUE(r.terminalModes.has_value());
  // `terminalModes` is read after the run. `ICANON` still being set shows the terminal was left in
  // cooked mode.
  EXPECT_NE(r.terminalModes->c_lflag & ICANON, 0u) << "the terminal is in cooked mode after the run";

  // Ctrl-C typed on the terminal reaches the program as a user's would.
  const RunResult typed = Runner("/bin/sh")
                              .Args({"-c", "echo ready; exec sleep 20"})
                              .Terminal()
                              .InputWhen("\x03", OutputContains("ready"))
                              .Timeout(milliseconds(10000))
                              .Run();
  // The terminal turned the typed \x03 into SIGINT, and `exec` made sleep the process that
  // received it.
  EXPECT_EQ(typed.signal, SIGINT) << typed.Describe();
}

TEST(RunnerTest, TimeoutKillsTheChildAndFailsTheTest) {
  RunResult r;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_NONFATAL_FAILURE(r = Runner("/bin/sleep").Arg("20").Timeout(milliseconds(200)).Run(),
                          "did not end within 200 ms");
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.signal, SIGKILL);
  // The 5-second bound shows the runner killed the child at its 200 ms timeout instead of waiting
  // out sleep's 20 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(RunnerTest, SendsSignalOnceTheConditionHolds) {
  TempDir dir;
  const std::string marker = dir.Path("started");
  // "sh" fills $0, so $1 in the script is the marker path. The condition holds once the script has
  // created that file.
  const RunResult r = Runner("/bin/sh")
                          .Args({"-c", "echo > \"$1\"; exec sleep 20", "sh", marker})
                          .SignalWhen(SIGINT, FileExists(marker))
                          .Timeout(milliseconds(10000))
                          .Run();
  EXPECT_EQ(r.stepsDone, 1);
  EXPECT_EQ(r.signal, SIGINT) << r.Describe();

  // `/bin/true` exits before the file appears, and the runner reports that as a failure naming
  // step 1.
  EXPECT_NONFATAL_FAILURE(
      Runner("/bin/true").SignalWhen(SIGINT, FileLargerThan(dir.Path("never"), 0)).Run(),
      "ended before the condition of step 1 held");
}

TEST(RunnerTest, FakeTimePinsTheClockButNotFileDates) {
  TempDir dir;
  MakeAreaFile(dir.Path("OLD.ZIP"), 10, {2003, 1, 5, 10, 30, 0});
  const RunResult r = Runner("/bin/sh")
                          .Args({"-c", "date '+%Y-%m-%d %H:%M'; date -r OLD.ZIP '+%Y-%m-%d %H:%M'"})
                          .WorkingDir(dir.Path())
                          .FakeTime("2026-12-12 14:05:00")
                          .Run();
  EXPECT_EQ(r.exitCode, 0) << r.Describe();
  // `FakeTime` pins what `date` shows, while `date -r` reads the file's real modification time.
  EXPECT_EQ(r.out, "2026-12-12 14:05\n2003-01-05 10:30\n");

  // The signal must reach the program, not a launcher standing in between.
  const RunResult interrupted = Runner("/bin/sh")
                                    .Args({"-c", "trap 'exit 7' INT; echo ready; while :; do sleep 0.05; done"})
                                    .FakeTime("2026-12-12 14:05:00")
                                    .SignalWhen(SIGINT, OutputContains("ready"))
                                    .Timeout(milliseconds(10000))
                                    .Run();
  // Exit code 7 comes only from the trap, so SIGINT reached the shell itself.
  EXPECT_EQ(interrupted.exitCode, 7) << interrupted.Describe();
}

TEST(MountsTest, SmallTmpfsHasRoughlyItsSize) {
  TempDir dir;
  SmallTmpfs disk(dir.Path("disk"), 256 * 1024);
  // Mounting may not be possible here, in which case the macro skips the test.
  FIXTURES_SKIP_UNLESS_READY(disk);
  EXPECT_NEAR(static_cast<double>(disk.FreeBytes()), 256 * 1024, 8 * 1024);
  // `Fill` returns the bytes it wrote: at most the amount asked for, and more than zero while
  // space is free.
  EXPECT_LE(disk.Fill(10000), 10000u);
  EXPECT_GT(disk.Fill(10000), 0u);
}

TEST(MountsTest, ReadOnlyDirRefusesNewFilesAndIsWritableAgainAfter) {
  TempDir dir;
  dir.WriteFile("area/FILES.BBS", "list");
  const std::string newFile = dir.Path("area/FILES.BAK");
  {
    ReadOnlyDir readOnly(dir.Path("area"));
    FIXTURES_SKIP_UNLESS_READY(readOnly);
    // `rename` must create a new name in the directory, so it fails while the directory is
    // read-only. `MethodName` says how read-only was achieved.
    EXPECT_NE(rename(dir.Path("area/FILES.BBS").c_str(), newFile.c_str()), 0) << readOnly.MethodName();
  }
  // The guard has gone out of scope, so the same rename now succeeds.
  EXPECT_EQ(rename(dir.Path("area/FILES.BBS").c_str(), newFile.c_str()), 0);
}

}  // namespace
}  // namespace fixtures
