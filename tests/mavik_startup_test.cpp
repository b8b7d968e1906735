// mavik from start-up to the area loop: configuration, RemoteAccess checks,
// outputs, run log and exit levels, through the real binary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

#include "installation.h"

namespace fixtures {
namespace {

bool HasLine(const std::string& output, const std::string& line) {
  const std::vector<std::string> lines = SplitLines(output);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MavikStartupTest, ProblemsBeforeTheAreaLoop) {
  struct Case {
    const char* name;
    std::function<void(Installation&)> setUp;
    std::vector<std::string> messages;
    int exitCode;
  };
  const Case cases[] = {
      {"no configuration", [](Installation& i) { i.filesRa.Write(i.dir.Path("c/RA/FILES.RA")); },
       {"ERROR!!   -> Could not find config. file \"mavik.cfg\"."}, 2},
      {"version 2.0", [](Installation& i) { i.cfg.version = "2.0"; },
       {"ERROR!!   -> \"mavik.cfg\" is not fully compatible with Mavikline v2.1.",
        "             Please run MAVIKCFG.EXE to correct this problem."},
       2},
      {"sysop name of 36", [](Installation& i) { i.cfg.sysopName = std::string(36, 's'); },
       {"ERROR!!   -> The sysop name has too many characters.",
        "             Like in RACONFIG.EXE, the maximum length is 35 characters."},
       2},
      {"BBS name of 31", [](Installation& i) { i.cfg.bbsName = std::string(31, 'b'); },
       {"ERROR!!   -> The BBS name has too many characters.",
        "             Like in RACONFIG.EXE, the maximum length is 30 characters."},
       2},
      {"missing files string of 11", [](Installation& i) { i.cfg.missingFilesString = "12345678901"; },
       {"ERROR!!   -> The maximum Missing Files String length is 10 characters."}, 2},
      {"empty configuration", [](Installation& i) { i.cfg.linesWritten = 0; },
       {"ERROR!!   -> RA directory '' not found."}, 2},
      {"RA directory missing", [](Installation& i) { i.cfg.raDirectory = "C:\\NORA\\"; },
       {"ERROR!!   -> RA directory 'C:\\NORA' not found."}, 2},
      {"RA directory on an unmapped drive", [](Installation& i) { i.cfg.raDirectory = "Q:\\RA"; },
       {"ERROR!!   -> RA directory 'Q:\\RA' not found.",
        "             Drive Q: is not mapped; set MAVIK_DRIVES='Q=/path/to/drive'."},
       2},
      {"FILES.RA missing",
       [](Installation& i) {
         i.dir.MakeDir("c/OTHER");
         i.cfg.raDirectory = "C:\\OTHER";
       },
       {"ERROR!!   -> FILES.RA not found in 'C:\\OTHER'."}, 2},
      {"alternate directory missing", [](Installation& i) { i.cfg.altFileListPath = "C:\\LISTS\\"; },
       {"WARNING!! -> Alternate Files List Directory 'C:\\LISTS' not found."}, 1},
      {"outputs that cannot be created",
       [](Installation& i) {
         i.cfg.masterFilelistPath = "Q:\\ALL.TXT";
         i.cfg.ansiBulletinPath = "C:\\NODIR\\B.ANS";
         i.cfg.asciiBulletinPath = "C:\\NODIR\\B.ASC";
       },
       {"WARNING!! -> Problem creating Masterfile list 'Q:\\ALL.TXT'.",
        "WARNING!! -> Problem creating ANSI bulletin 'C:\\NODIR\\B.ANS'.",
        "WARNING!! -> Problem creating ASCII bulletin 'C:\\NODIR\\B.ASC'."},
       1},
      {"top file missing",
       [](Installation& i) {
         i.cfg.masterFilelistPath = "ALL.TXT";
         i.cfg.topFilePath = "TOP.TXT";
       },
       {"WARNING!! -> Top of master filelist 'TOP.TXT' not found."}, 1},
      {"a warning then an error",
       [](Installation& i) {
         i.cfg.altFileListPath = "C:\\LISTS";
         i.cfg.missingFilesString = "12345678901";
       },
       {"WARNING!! -> Alternate Files List Directory 'C:\\LISTS' not found.",
        "ERROR!!   -> The maximum Missing Files String length is 10 characters."},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    c.setUp(install);
    if (!install.dir.Exists("c/RA/FILES.RA")) install.Write();
    const RunResult result = install.Mavik().Run();
    EXPECT_EQ(result.exitCode, c.exitCode) << result.Describe();
    std::string expectedLog = kRunLogHeading;
    for (const std::string& line : c.messages) {
      expectedLog += line + "\r\n";
      EXPECT_TRUE(HasLine(result.out, line)) << line << "\n" << result.Describe();
    }
    EXPECT_EQ(Printable(install.Log()), Printable(expectedLog));
  }
}

TEST(MavikStartupTest, CleanRunShowsTheTableAndLeavesNoLog) {
  Installation install;
  install.Write();
  const RunResult result = install.Mavik().Run();
  EXPECT_EQ(result.exitCode, 0) << result.Describe();
  EXPECT_FALSE(install.dir.Exists("c/MAVIK/mavik.err"));
  std::string box;
  for (int i = 0; i < 76; ++i) box += "\u2500";
  // Piped output: plain lines, no escape sequence, trailing blanks trimmed.
  const std::vector<std::string> expected = {
      "Mavikline v2.1 - file list headers for RemoteAccess, December 2026",
      "Rebuilt for Linux: works on the files of your DOS installation, byte for byte.",
      "",
      " \u25A0  Create file area headers.",
      "",
      "         File Area                                    Bytes           Files",
      " " + box,
      " " + box,
      "         Total:                                           0               0",
      "",
  };
  EXPECT_EQ(SplitLines(result.out), expected) << result.Describe();
  EXPECT_EQ(result.out.find('\x1B'), std::string::npos);
}

TEST(MavikStartupTest, ConfigurationPathFromTheCommandLine) {
  Installation install;
  install.cfg.version = "1.0";
  install.Write();
  install.cfg.version = "2.1";
  install.cfg.Write(install.dir.Path("c/OTHER.CFG"));
  EXPECT_EQ(install.Mavik().Run().exitCode, 2);
  const RunResult result = install.Mavik().Args({"C:\\OTHER.CFG", "ignored"}).Run();
  EXPECT_EQ(result.exitCode, 0) << result.Describe();
}

TEST(MavikStartupTest, EveryRunWithProblemsGetsItsOwnHeading) {
  Installation install;
  install.cfg.altFileListPath = "C:\\LISTS";
  install.Write();
  EXPECT_EQ(install.Mavik().Run().exitCode, 1);
  EXPECT_EQ(install.Mavik("2026-12-13 00:30:00").Run().exitCode, 1);
  const std::string warning = "WARNING!! -> Alternate Files List Directory 'C:\\LISTS' not found.\r\n";
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) + warning + "\r\n*** 12-13-26  12:30 AM ***\r\n" + warning);
}

TEST(MavikStartupTest, ConfigurationOnADosDriveFoundWhateverTheCase) {
  Installation install;
  install.Write();
  // The directories on disk are c/RA and c/MAVIK; the configuration says c:\ra.
  install.cfg.raDirectory = "c:\\ra";
  install.cfg.Write(install.dir.Path("c/MAVIK/lower.cfg"));
  const RunResult result = install.Mavik().Args({"C:\\mavik\\LOWER.CFG"}).Run();
  EXPECT_EQ(result.exitCode, 0) << result.Describe();
}

TEST(MavikStartupTest, BreakWhileTheConfigurationIsReadNamesAreaZero) {
  Installation install;
  install.filesRa.Write(install.dir.Path("c/RA/FILES.RA"));
  // A FIFO as the configuration: mavik waits in its open until the signal.
  ASSERT_EQ(mkfifo(install.dir.Path("c/MAVIK/MAVIK.CFG").c_str(), 0644), 0);
  // The banner comes just before the break handler; mavik then waits in the
  // FIFO's open. Give it a moment past the banner so the signal meets the handler.
  std::optional<std::chrono::steady_clock::time_point> bannerSeen;
  const RunResult result = install.Mavik()
                               .SignalWhen(SIGINT,
                                           [&bannerSeen](const std::string& out) {
                                             if (out.find("Rebuilt for Linux") == std::string::npos) return false;
                                             const auto now = std::chrono::steady_clock::now();
                                             if (!bannerSeen) bannerSeen = now;
                                             return now - *bannerSeen > std::chrono::milliseconds(300);
                                           })
                               .Run();
  EXPECT_EQ(result.exitCode, 2) << result.Describe();
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                               "ERROR!!   -> Break detected.  Please review FILES.BBS file for area 0.\r\n"
                               "             Bulletins and Masterfile list will not be complete.\r\n");
  EXPECT_TRUE(HasLine(result.out, "ERROR!!   -> Break detected.  Please review FILES.BBS file for area 0."));
}

}  // namespace
}  // namespace fixtures
