// Where the drives are, through the real binaries: a malformed MAVIK_DRIVES or
// drives file stops every program before it touches a file, with the entry
// named; without MAVIK_DRIVES the drives file serves a whole installation.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "installation.h"

namespace fixtures {
namespace {

// Every file below the directory with its bytes: what a refused run leaves.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& path : dir.ListTree()) files[path] = dir.ReadFile(path);
  return files;
}

// An installation each program would change or at least read: a list to
// rewrite, a template, the outputs.
struct Bbs : Installation {
  Bbs() {
    AddArea("Games", "GAMES", "DOOM.ZIP     Shareware Doom\r\n");
    dir.WriteFile("c/MAVIK/TUTOR.HDR", "@MAVIK@\r\n");
    Write();
  }
  Runner Program(const std::string& program) const {
    Runner runner(BinaryPath(program));
    if (program == "mavikdel") runner.Arg("-2");
    runner.WorkingDir(dir.Path("c/MAVIK")).FakeTime(kRunTime);
    return runner;
  }
};

// The message as each program words a problem found before its run: the
// run's own error style for the line programs, the program's name for the
// full-screen ones (on standard error, where their start-up problems go).
struct Shown {
  std::string out;
  std::string err;
};
Shown Expected(const std::string& program, const std::vector<std::string>& lines) {
  const bool runMessages = program == "mavik" || program == "mavikdel";
  const std::string first = runMessages ? "ERROR!!   -> " : program + ": ";
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? first : std::string(first.size(), ' ')) + lines[i] + "\n";
  return runMessages ? Shown{text, ""} : Shown{"", text};
}

TEST(DriveMapE2eTest, AMalformedMavikDrivesStopsEveryProgramBeforeItTouchesAFile) {
  for (const std::string& program : Programs()) {
    for (const std::string entry : {"C:/srv/x", "garbage", "C=relative"}) {
      SCOPED_TRACE(program + " with MAVIK_DRIVES='C=/tmp;" + entry + "'");
      Bbs bbs;
      const auto before = Snapshot(bbs.dir);
      const RunResult result = bbs.Program(program).Drives("C=" + bbs.dir.Path("c") + ";" + entry).Run();
      EXPECT_EQ(result.exitCode, 2) << result.Describe();
      const Shown expected = Expected(program, {"MAVIK_DRIVES entry \"" + entry + "\" is not LETTER=/absolute/path,",
                                                "e.g. MAVIK_DRIVES='C=/srv/bbs/c;D=/srv/cdrom'."});
      EXPECT_EQ(result.out, expected.out);
      EXPECT_EQ(result.err, expected.err);
      EXPECT_EQ(Snapshot(bbs.dir), before) << "a file was created or changed";
    }
  }
}

TEST(DriveMapE2eTest, AMalformedDrivesFileLineIsNamedWithItsFileAndNumber) {
  for (const std::string& program : Programs()) {
    SCOPED_TRACE(program);
    Bbs bbs;
    const std::string file = bbs.dir.Path("config/mavikline/drives");
    bbs.dir.WriteFile(file, "# the BBS\nC=" + bbs.dir.Path("c") + "\n\nD:/srv/cdrom\n");
    const auto before = Snapshot(bbs.dir);
    const RunResult result = bbs.Program(program).Unset("MAVIK_DRIVES").Env("XDG_CONFIG_HOME", bbs.dir.Path("config")).Run();
    EXPECT_EQ(result.exitCode, 2) << result.Describe();
    const Shown expected = Expected(program, {file + ", line 4: \"D:/srv/cdrom\" is not LETTER=/absolute/path,",
                                              "e.g. C=/srv/bbs/c (one drive a line, # starts a comment)."});
    EXPECT_EQ(result.out, expected.out);
    EXPECT_EQ(result.err, expected.err);
    EXPECT_EQ(Snapshot(bbs.dir), before) << "a file was created or changed";
  }
}

// The demo installation run by mavik and then mavikdel, once with
// MAVIK_DRIVES and once with only a drives file: the same bytes everywhere.
TEST(DriveMapE2eTest, TheDrivesFileServesAsMavikDrivesDoes) {
  TempDir withVariable;
  TempDir withFile;
  for (const TempDir* dir : {&withVariable, &withFile}) {
    const RunResult made = Runner(BinaryPath("make_installation")).Args({"demo", dir->Path("bbs")}).FakeTime(kRunTime).Run();
    ASSERT_EQ(made.exitCode, 0) << made.Describe();
  }
  withFile.WriteFile("config/mavikline/drives", "# Where the DOS drives of the BBS are.\n\nC=" +
                                                    withFile.Path("bbs/c") + "\r\n  d = " + withFile.Path("bbs/d") +
                                                    "/\n");
  const std::vector<std::vector<std::string>> runs = {{"mavik"}, {"mavikdel", "-2"}};
  for (const std::vector<std::string>& run : runs) {
    if (run[0] == "mavikdel" && std::string(MAVIK_PROGRAMS).find("mavikdel") == std::string::npos) continue;
    SCOPED_TRACE(run[0]);
    Runner byVariable(BinaryPath(run[0]));
    byVariable.Args({run.begin() + 1, run.end()})
        .WorkingDir(withVariable.Path("bbs/c/MAVIK"))
        .Drives("C=" + withVariable.Path("bbs/c") + ";D=" + withVariable.Path("bbs/d"))
        .FakeTime(kRunTime);
    Runner byFile(BinaryPath(run[0]));
    byFile.Args({run.begin() + 1, run.end()})
        .WorkingDir(withFile.Path("bbs/c/MAVIK"))
        .Unset("MAVIK_DRIVES")
        .Env("XDG_CONFIG_HOME", withFile.Path("config"))
        .FakeTime(kRunTime);
    const RunResult first = byVariable.Run();
    const RunResult second = byFile.Run();
    EXPECT_EQ(second.exitCode, first.exitCode) << second.Describe();
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(second.err, first.err);
    std::map<std::string, std::string> expected = Snapshot(withVariable);
    std::map<std::string, std::string> got = Snapshot(withFile);
    got.erase("config/mavikline/drives");
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [path, bytes] : expected) EXPECT_TRUE(got[path] == bytes) << path << " differs";
  }
}

}  // namespace
}  // namespace fixtures
