// --help and --version of every program the build has, through the real
// binaries: the texts on standard output, exit 0, and not a file or a screen
// cell touched on the way. Any other argument keeps its meaning.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "installation.h"

namespace fixtures {
namespace {

// What each program's help must name besides its usage line: the
// environment it reads.
const std::map<std::string, std::vector<std::string>> kHelpMentions = {
    {"mavik", {"MAVIK_DRIVES", "NO_COLOR", "TZ", "mavik.cfg", "mavik.err", "/etc/mavikline/drives"}},
    {"mavikdel", {"MAVIK_DRIVES", "NO_COLOR", "mavik.cfg", "-1", "-2", "/etc/mavikline/drives"}},
    {"mavikcfg", {"MAVIK_DRIVES", "NO_COLOR", "RA", "mavik.cfg", "/etc/mavikline/drives"}},
    {"mavikvu", {"MAVIK_DRIVES", "NO_COLOR", "TZ", "mavik.cfg", ".HDR", "/etc/mavikline/drives"}},
};

// Every file below the directory with its bytes, and every directory name:
// what a run must leave as it was.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& path : dir.ListTree()) files[path] = dir.ReadFile(path);
  for (const std::string& name : dir.List("c")) files["c/" + name + "/"] = "";
  for (const std::string& name : dir.List("c/MAVIK")) files["c/MAVIK/" + name + "#"] = "";
  return files;
}

// An installation mavik would work on: a list to rewrite and all three outputs.
struct Bbs : Installation {
  Bbs() {
    AddArea("Games", "GAMES", "DOOM.ZIP     Shareware Doom\r\n");
    cfg.asciiBulletinPath = "C:\\MAVIK\\MAVIK.ASC";
    cfg.ansiBulletinPath = "C:\\MAVIK\\MAVIK.ANS";
    cfg.masterFilelistPath = "C:\\MAVIK\\MAVIK.ALL";
    Write();
  }
  Runner Program(const std::string& program, std::vector<std::string> args) const {
    Runner runner(BinaryPath(program));
    runner.Args(std::move(args)).WorkingDir(dir.Path("c/MAVIK")).Drives("C=" + dir.Path("c")).FakeTime(kRunTime);
    return runner;
  }
};

TEST(ProgramInfoTest, EveryProgramOfTheBuildHasItsHelpWordsListed) {
  for (const std::string& program : Programs()) {
    EXPECT_TRUE(kHelpMentions.count(program) == 1) << program << " has no entry in kHelpMentions";
  }
}

TEST(ProgramInfoTest, HelpAndVersionAnswerOnStandardOutputAndTouchNothing) {
  struct Case {
    std::vector<std::string> args;  // "%" stands for the option
    bool terminal;
  };
  const std::vector<Case> cases = {
      {{"%"}, false},
      {{"%"}, true},  // no screen cleared, no colour, the terminal as it was
      {{"MAVIK.CFG", "%"}, false},
      {{"-2", "%", "MAVIK.CFG"}, false},
  };
  for (const std::string& program : Programs()) {
    for (const std::string option : {"--help", "--version"}) {
      for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        std::string shown = program;
        for (std::string& arg : args) {
          if (arg == "%") arg = option;
          shown += " " + arg;
        }
        SCOPED_TRACE(shown + (c.terminal ? " on a terminal" : " into a pipe"));
        Bbs bbs;
        const auto before = Snapshot(bbs.dir);
        Runner runner = bbs.Program(program, args);
        if (c.terminal) runner.Terminal();
        const RunResult result = runner.Run();
        ASSERT_EQ(result.exitCode, 0) << result.Describe();
        EXPECT_EQ(result.err, "") << result.Describe();
        EXPECT_EQ(Snapshot(bbs.dir), before) << "a file was created or changed";
        std::string out = result.out;
        if (c.terminal) {
          EXPECT_EQ(out.find('\x1B'), std::string::npos) << "escape sequences: " << Printable(out);
          std::string plain;
          for (const char ch : out) {
            if (ch != '\r') plain += ch;
          }
          out = plain;
        }
        if (option == "--version") {
          EXPECT_EQ(out.substr(0, out.find('\n') + 1), program + " (Mavikline) 2.1\n");
          EXPECT_NE(out.find("\nLicence: MIT."), std::string::npos) << out;
          EXPECT_NE(out.find("The Mavikline developers"), std::string::npos) << out;
        } else {
          EXPECT_EQ(out.rfind("Usage: " + program + " ", 0), 0u) << out;
          for (const char* word : {"--help", "--version", "Environment:", "Files", "Exit status:"}) {
            EXPECT_NE(out.find(word), std::string::npos) << word << " missing from:\n" << out;
          }
          for (const std::string& word : kHelpMentions.at(program)) {
            EXPECT_NE(out.find(word), std::string::npos) << word << " missing from:\n" << out;
          }
        }
      }
    }
  }
}

// The four helps point at the same manuals, word the colour switch alike (as
// the programs read it: set and not empty) and fit a terminal of 80 columns.
TEST(ProgramInfoTest, EveryHelpEndsAlikeAndWordsNoColorAlike) {
  const std::string seeLine = "See mavik(1), mavikcfg(1), mavikvu(1), mavikdel(1), mavik.cfg(5) and MAVIK.DOC.\n";
  for (const std::string& program : Programs()) {
    SCOPED_TRACE(program);
    const RunResult result = Runner(BinaryPath(program)).Arg("--help").Run();
    ASSERT_EQ(result.exitCode, 0) << result.Describe();
    const std::string& help = result.out;
    ASSERT_GE(help.size(), seeLine.size());
    EXPECT_EQ(help.substr(help.size() - seeLine.size()), seeLine) << help;
    EXPECT_NE(help.find("\n  NO_COLOR      when set and not empty: no colours\n"), std::string::npos) << help;
    for (const std::string& line : SplitLines(help)) EXPECT_LE(line.size(), 80u) << line;
  }
}

// Only the two exact long options are taken: anything near them is still the
// configuration path, and the run behaves as it always did.
TEST(ProgramInfoTest, OtherArgumentsKeepTheirMeaning) {
  for (const std::string arg : {"-h", "--HELP", "--help=1", "-help", "--versions", "-V"}) {
    SCOPED_TRACE("mavik " + arg);
    Bbs bbs;
    const RunResult result = bbs.Program("mavik", {arg}).Run();
    EXPECT_EQ(result.exitCode, 2) << result.Describe();
    const std::string message = "ERROR!!   -> Could not find config. file \"" + arg + "\".";
    EXPECT_NE(result.out.find(message), std::string::npos) << result.Describe();
    EXPECT_EQ(bbs.Log(), kRunLogHeading + message + "\r\n");
  }
  // A run without the options changes the installation this test watches,
  // so the snapshot above would have seen a touch.
  Bbs bbs;
  const auto before = Snapshot(bbs.dir);
  const RunResult result = bbs.Program("mavik", {}).Run();
  ASSERT_EQ(result.exitCode, 0) << result.Describe();
  EXPECT_NE(Snapshot(bbs.dir), before);
}

}  // namespace
}  // namespace fixtures
