// mavik from start-up to the area loop: configuration, RemoteAccess checks,
// outputs, run log and exit levels, through the real binary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>

#include "installation.h"

namespace fixtures {
namespace {

// Every file below the installation with its bytes, but the run log.
std::map<std::string, std::string> Files(const Installation& install) {
  // The map is keyed by path, so comparing two snapshots ignores listing order; the run log is
  // left out because runs with problems append to it, while every other file must stay as it was.
  std::map<std::string, std::string> files;
  for (const std::string& path : install.dir.ListTree()) {
    if (path != "c/MAVIK/mavik.err") files[path] = install.dir.ReadFile(path);
  }
  return files;
}

// FILES.RA with two areas, cut `bytes` into the second record.
void CutFilesRa(Installation& i, std::size_t bytes) {
  // Both areas are written in full first; then FILES.RA is cut short, and the loop in
  // ProblemsBeforeTheAreaLoop sees that FILES.RA exists and does not write the installation again.
  i.AddArea("Games", "GAMES", "DOOM.ZIP     Doom\r\n");
  i.AddArea("Cut", "CUT", "CUT.ZIP      cut\r\n");
  i.Write();
  const std::string filesRa = i.dir.ReadFile("c/RA/FILES.RA");
  // With bytes = 40 the file keeps 166 bytes, and the matching case expects 86 bytes to be missing
  // from area 2's record; 1 keeps 127 and expects 125.
  i.dir.WriteFile("c/RA/FILES.RA", filesRa.substr(0, 126 + bytes));
}

// Each case breaks one thing before the area loop and checks the screen lines, the run log, the
// exit level and, on errors, that no other file changed.
TEST(MavikStartupTest, ProblemsBeforeTheAreaLoop) {
  struct Case {
    const char* name;
    std::function<void(Installation&)> setUp;
    std::vector<std::string> messages;  // "<c>" stands for drive C:'s directory
    int exitCode;
    // Appended straight after the C= mapping, so an extra drive must begin with ';'.
    std::string drives = "";  // added to the drive map
  };
  const Case cases[] = {
      {"no configuration", [](Installation& i) { i.filesRa.Write(i.dir.Path("c/RA/FILES.RA")); },
       {"ERROR!!   -> Could not find config. file \"mavik.cfg\".",
        "             'mavik.cfg' was looked for as '<c>/MAVIK/mavik.cfg'."},
       2},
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
       {"ERROR!!   -> \"mavik.cfg\" holds 0 of the 16 lines of a configuration file.",
        "             Please run MAVIKCFG.EXE to complete it."},
       2},
      {"configuration of 5 lines", [](Installation& i) { i.cfg.linesWritten = 5; },
       {"ERROR!!   -> \"mavik.cfg\" holds 5 of the 16 lines of a configuration file.",
        "             Please run MAVIKCFG.EXE to complete it."},
       2},
      {"configuration of 15 lines", [](Installation& i) { i.cfg.linesWritten = 15; },
       {"ERROR!!   -> \"mavik.cfg\" holds 15 of the 16 lines of a configuration file.",
        "             Please run MAVIKCFG.EXE to complete it."},
       2},
      {"RA directory missing", [](Installation& i) { i.cfg.raDirectory = "C:\\NORA\\"; },
       {"ERROR!!   -> RA directory 'C:\\NORA' not found.", "             'C:\\NORA' was looked for as '<c>/NORA'."},
       2},
      {"RA directory on an unmapped drive", [](Installation& i) { i.cfg.raDirectory = "Q:\\RA"; },
       {"ERROR!!   -> RA directory 'Q:\\RA' not found.",
        "             'Q:\\RA' is on drive Q:, which is not mapped; set MAVIK_DRIVES='Q=/path/to/drive'."},
       2},
      {"RA directory on a drive mapped to a directory that does not exist",
       [](Installation& i) { i.cfg.raDirectory = "D:\\RA"; },
       {"ERROR!!   -> RA directory 'D:\\RA' not found.",
        "             'D:\\RA' is on drive D:, mapped to '/nonexistent', which does not exist."},
       2, ";D=/nonexistent"},
      {"FILES.RA missing",
       [](Installation& i) {
         // The directory exists, so the run gets past the RA directory check and fails only on the
         // missing FILES.RA.
         i.dir.MakeDir("c/OTHER");
         i.cfg.raDirectory = "C:\\OTHER";
       },
       {"ERROR!!   -> FILES.RA not found in 'C:\\OTHER'.",
        "             'C:\\OTHER\\files.ra' was looked for as '<c>/OTHER/files.ra'."},
       2},
      {"FILES.RA cut 1 byte into its last record", [](Installation& i) { CutFilesRa(i, 1); },
       {"WARNING!! -> FILES.RA ends inside the record of file area 2: 125 bytes are missing.",
        "             The area is left out of this run."},
       1},
      {"FILES.RA cut 40 bytes into its last record", [](Installation& i) { CutFilesRa(i, 40); },
       {"WARNING!! -> FILES.RA ends inside the record of file area 2: 86 bytes are missing.",
        "             The area is left out of this run."},
       1},
      {"FILES.RA cut 100 bytes into its last record", [](Installation& i) { CutFilesRa(i, 100); },
       {"WARNING!! -> FILES.RA ends inside the record of file area 2: 26 bytes are missing.",
        "             The area is left out of this run."},
       1},
      {"area directories not found on a mapped and on an unmapped drive",
       [](Installation& i) {
         // C:\GONE has no directory under c, and drive E: is never mapped, so the two areas give
         // the two kinds of not-found message.
         i.filesRa.Add(FilesRaRecord::Area("Gone", "C:\\GONE", 0));
         i.filesRa.Add(FilesRaRecord::Area("CD-ROM", "E:\\CD", 0));
       },
       {"WARNING!! -> Directory not found for file area 1.", "             'C:\\GONE' was looked for as '<c>/GONE'.",
        "WARNING!! -> Directory not found for file area 2.",
        "             'E:\\CD' is on drive E:, which is not mapped; set MAVIK_DRIVES='E=/path/to/drive'."},
       1},
      {"list not found",
       [](Installation& i) {
         // The area directory exists but holds no FILES.BBS, so the failure is the list alone.
         i.filesRa.Add(FilesRaRecord::Area("Games", "C:\\GAMES", 0));
         i.dir.MakeDir("c/GAMES");
       },
       {"WARNING!! -> FILES.BBS not found for file area 1.",
        "             'C:\\GAMES\\files.bbs' was looked for as '<c>/GAMES/files.bbs'."},
       1},
      {"alternate directory missing", [](Installation& i) { i.cfg.altFileListPath = "C:\\LISTS\\"; },
       {"WARNING!! -> Alternate Files List Directory 'C:\\LISTS' not found.",
        "             'C:\\LISTS' was looked for as '<c>/LISTS'."},
       1},
      {"outputs that cannot be created",
       [](Installation& i) {
         // Q: is unmapped and C:\NODIR does not exist, so none of the three outputs can be opened;
         // each is expected as a warning only.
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
         // Relative names are expected to resolve under '<c>/MAVIK', as the second message shows.
         i.cfg.masterFilelistPath = "ALL.TXT";
         i.cfg.topFilePath = "TOP.TXT";
       },
       {"WARNING!! -> Top of master filelist 'TOP.TXT' not found.",
        "             'TOP.TXT' was looked for as '<c>/MAVIK/TOP.TXT'."},
       1},
      {"header file missing", [](Installation& i) { i.cfg.headerStyle = "3"; },
       {"ERROR!!   -> Header file \"mavik.hdr\" was not found.",
        "             'mavik.hdr' was looked for as '<c>/MAVIK/mavik.hdr'."},
       2},
      {"a warning then an error",
       [](Installation& i) {
         // The warning is logged first and the run still ends with the error's level 2, so both
         // messages appear in order.
         i.cfg.altFileListPath = "C:\\LISTS";
         i.cfg.missingFilesString = "12345678901";
       },
       {"WARNING!! -> Alternate Files List Directory 'C:\\LISTS' not found.",
        "             'C:\\LISTS' was looked for as '<c>/LISTS'.",
        "ERROR!!   -> The maximum Missing Files String length is 10 characters."},
       2},
  };
  // Each case gets a fresh Installation, so no setup leaks into the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    c.setUp(install);
    // Cases that write FILES.RA themselves ("no configuration", the cut cases) must not be
    // overwritten; the first of these has no mavik.cfg at all.
    if (!install.dir.Exists("c/RA/FILES.RA")) install.Write();
    // Snapshot taken after setup, so only what mavik itself changes is compared.
    const auto before = Files(install);
    // Drive C: always maps to the test's c directory; a case's extra drives follow it.
    const RunResult result = install.Mavik().Drives("C=" + install.dir.Path("c") + c.drives).Run();
    EXPECT_EQ(result.exitCode, c.exitCode) << result.Describe();
    std::string expectedLog = kRunLogHeading;
    for (std::string line : c.messages) {
      const std::size_t drive = line.find("<c>");
      // Only the first "<c>" is replaced; no message holds more than one.
      if (drive != std::string::npos) line.replace(drive, 3, install.dir.Path("c"));
      // The run log uses CRLF line ends, the heading first and then each message in the listed
      // order.
      expectedLog += line + "\r\n";
      // A line longer than the screen goes on in the rows below it.
      EXPECT_TRUE(HasLine(result.out, line.substr(0, 80))) << line << "\n" << result.Describe();
    }
    // The whole log must match: no message beyond those listed and no second heading.
    EXPECT_EQ(Printable(install.Log()), Printable(expectedLog));
    // An error stops the run before it touches a file; so does a warning
    // about what could not be found, for the area it names.
    if (c.exitCode == 2) {
      // For exit level 2 every file but the run log must be byte for byte as before the run.
      EXPECT_EQ(Files(install), before);
    }
    // Only the cut cases create this list; since the cut area is left out, its FILES.BBS must keep
    // the bytes CutFilesRa gave it.
    if (install.dir.Exists("c/CUT/FILES.BBS")) {
      EXPECT_EQ(install.dir.ReadFile("c/CUT/FILES.BBS"), "CUT.ZIP      cut\r\n");
    }
  }
}

// With a default installation and no areas, the run ends at level 0 and creates no mavik.err.
TEST(MavikStartupTest, CleanRunShowsTheTableAndLeavesNoLog) {
  Installation install;
  install.Write();
  const RunResult result = install.Mavik().Run();
  EXPECT_EQ(result.exitCode, 0) << result.Describe();
  EXPECT_FALSE(install.dir.Exists("c/MAVIK/mavik.err"));
  std::string box;
  // The rule is 76 copies of U+2500; with its leading blank it is one column wider.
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
  // The comparison is line by line, so blank lines and their order count too.
  EXPECT_EQ(SplitLines(result.out), expected) << result.Describe();
  // Output to a pipe must carry no ESC byte at all, hence no colour or cursor codes.
  EXPECT_EQ(result.out.find('\x1B'), std::string::npos);
}

TEST(MavikStartupTest, ConfigurationPathFromTheCommandLine) {
  Installation install;
  // The default mavik.cfg is written as version 1.0, so a run without arguments stops at level 2.
  install.cfg.version = "1.0";
  install.Write();
  install.cfg.version = "2.1";
  // Only the configuration is written to this second path, with the accepted version.
  install.cfg.Write(install.dir.Path("c/OTHER.CFG"));
  EXPECT_EQ(install.Mavik().Run().exitCode, 2);
  // The first argument names the configuration as a DOS path on drive C:; any further argument is
  // expected to change nothing.
  const RunResult result = install.Mavik().Args({"C:\\OTHER.CFG", "ignored"}).Run();
  EXPECT_EQ(result.exitCode, 0) << result.Describe();
}

// Two runs with the same warning append to one log; the second run's heading carries its clock as
// month-day-year with a 12-hour time, so 00:30 becomes 12:30 AM.
TEST(MavikStartupTest, EveryRunWithProblemsGetsItsOwnHeading) {
  Installation install;
  install.cfg.altFileListPath = "C:\\LISTS";
  install.Write();
  EXPECT_EQ(install.Mavik().Run().exitCode, 1);
  EXPECT_EQ(install.Mavik("2026-12-13 00:30:00").Run().exitCode, 1);
  const std::string warning = "WARNING!! -> Alternate Files List Directory 'C:\\LISTS' not found.\r\n"
                              "             'C:\\LISTS' was looked for as '" + install.dir.Path("c/LISTS") + "'.\r\n";
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) + warning + "\r\n*** 12-13-26  12:30 AM ***\r\n" + warning);
}

// Both the configured RA directory and the command-line path differ in case from the names on
// disk, yet the run must succeed.
TEST(MavikStartupTest, ConfigurationOnADosDriveFoundWhateverTheCase) {
  Installation install;
  install.Write();
  // The directories on disk are c/RA and c/MAVIK; the configuration says c:\ra.
  install.cfg.raDirectory = "c:\\ra";
  install.cfg.Write(install.dir.Path("c/MAVIK/lower.cfg"));
  // The file on disk is lower.cfg in c/MAVIK; the argument spells it LOWER.CFG under \mavik.
  const RunResult result = install.Mavik().Args({"C:\\mavik\\LOWER.CFG"}).Run();
  EXPECT_EQ(result.exitCode, 0) << result.Describe();
}

TEST(MavikStartupTest, BreakWhileTheConfigurationIsReadNamesAreaZero) {
  Installation install;
  // Only FILES.RA is written; the configuration is the FIFO made next, found under an upper-case
  // name.
  install.filesRa.Write(install.dir.Path("c/RA/FILES.RA"));
  // A FIFO as the configuration: mavik waits in its open until the signal.
  ASSERT_EQ(mkfifo(install.dir.Path("c/MAVIK/MAVIK.CFG").c_str(), 0644), 0);
  // The banner comes just before the break handler; mavik then waits in the
  // FIFO's open. Give it a moment past the banner so the signal meets the handler.
  std::optional<std::chrono::steady_clock::time_point> bannerSeen;
  const RunResult result = install.Mavik()
                               .SignalWhen(SIGINT,
                                           [&bannerSeen](const std::string& out) {
                                             // The predicate is polled with the output so far and
                                             // sends SIGINT once it returns true.
                                             if (out.find("Rebuilt for Linux") == std::string::npos) return false;
                                             const auto now = std::chrono::steady_clock::now();
                                             // The first sighting is kept, so the 300 ms are
                                             // counted from when the banner first appeared, not
                                             // from each poll.
                                             if (!bannerSeen) bannerSeen = now;
                                             return now - *bannerSeen > std::chrono::milliseconds(300);
                                           })
                               .Run();
  // No area has been started yet, so the break names area 0 and ends with level 2.
  EXPECT_EQ(result.exitCode, 2) << result.Describe();
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                               "ERROR!!   -> Break detected.  Please review FILES.BBS file for area 0.\r\n"
                               "             Bulletins and Masterfile list will not be complete.\r\n");
  EXPECT_TRUE(HasLine(result.out, "ERROR!!   -> Break detected.  Please review FILES.BBS file for area 0."));
}

}  // namespace
}  // namespace fixtures
