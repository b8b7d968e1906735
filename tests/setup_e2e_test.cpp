// mavikcfg through the real binary: in a real terminal under tmux (new files
// from RA and CONFIG.RA, edits in the form, the picker, Save and Abort, the
// 2.0 upgrade, Ctrl-C and signals, no processor time while waiting), from a
// script without a terminal, and with writes that fail for real.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/fixtures.h"

namespace fixtures {
namespace {

using namespace std::chrono_literals;

// Ends every line, the last one included, with CR LF, so {"2.1", "Sam"} becomes "2.1\r\nSam\r\n".
// That is the byte form the tests compare configuration files against.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// What a new configuration for C:\RA holds, line by line.
std::vector<std::string> NewFileLines(const std::string& sysop, const std::string& bbs, const std::string& alt) {
  // Sixteen lines in all. Only the sysop name, BBS name and alternate path (indexes 1, 2 and 4)
  // vary; tests change other indexes in copies of this vector.
  return {"2.1", sysop, bbs, "C:\\RA", alt, "MISSING", "", "1", "2", "2", "C:\\RA\\MAVIK.ASC", "C:\\RA\\MAVIK.ANS",
          "C:\\RA\\MAVIK.ALL", "C:\\RA\\MAVIK.TOP", "30", "1"};
}

// Drive C: is <tmp>/c with C:\RA; mavikcfg runs in C:\MAVIK.
struct SetupInstallation {
  // Temporary root for the run: c/ stands for drive C:, and the pid, status and run.sh files of
  // the tmux script sit beside it.
  TempDir dir;

  // FILES.RA gets areas 1 Games, 2 Utilities, an empty record 3 (the picker shows it as [Unused])
  // and 4 Pictures - GIF, with a record count of 200.
  SetupInstallation() {
    dir.MakeDir("c/RA");
    dir.MakeDir("c/MAVIK");
    FilesRaWriter filesRa;
    filesRa.Add(FilesRaRecord::Area("Games", "C:\\GAMES")).Add(FilesRaRecord::Area("Utilities", "C:\\UTILS"));
    filesRa.Add(FilesRaRecord()).Add(FilesRaRecord::Area("Pictures - GIF", "C:\\GIF")).RecordCount(200);
    filesRa.Write(dir.Path("c/RA/FILES.RA"));
  }

  // The configuration in C:\MAVIK: the default name creates "mavik.cfg" as
  // spelled, an existing file keeps its own spelling.
  std::string ConfigName() const { return dir.Exists("c/MAVIK/MAVIK.CFG") ? "c/MAVIK/MAVIK.CFG" : "c/MAVIK/mavik.cfg"; }
  // Reads whichever spelling ConfigName picks, so an upper-case MAVIK.CFG wins when both could
  // exist.
  std::string Config() const { return dir.ReadFile(ConfigName()); }
  bool HasConfig() const { return dir.Exists(ConfigName()); }

  // A script for tmux: mavikcfg in C:\MAVIK with a clean environment plus
  // `env`; its pid and then its exit code go to files; the shell stays, so
  // the pane shows the terminal as the program left it.
  std::string Script(const std::vector<std::string>& env, const std::vector<std::string>& args = {}) const {
    // env -i drops the test's own environment, so RA and anything else the program sees comes only
    // from this line and from the env argument.
    std::string command = "exec env -i PATH=/usr/bin:/bin HOME=/ LANG=C.UTF-8 TERM=xterm-256color ESCDELAY=25 " +
                          Tmux::Quote("MAVIK_DRIVES=C=" + dir.Path("c")) + " ASAN_OPTIONS=verify_asan_link_order=0";
    // Each variable and argument is quoted separately, so backslashes in paths such as C:\RA reach
    // the program unchanged.
    for (const std::string& variable : env) command += " " + Tmux::Quote(variable);
    command += " " + Tmux::Quote(BinaryPath("mavikcfg"));
    for (const std::string& arg : args) command += " " + Tmux::Quote(arg);
    // The shell outlives a Ctrl-C sent to the whole foreground group; a
    // trapped signal is back to its default in the program.
    const std::string script = "trap true INT\ncd " + Tmux::Quote(dir.Path("c/MAVIK")) + "\n" + "sh -c " +
                               Tmux::Quote("echo $$ > " + dir.Path("pid") + "; " + command) + "\n" + "echo $? > " +
                               dir.Path("status.tmp") + " && mv " + dir.Path("status.tmp") + " " + dir.Path("status") +
                               "\nsleep 60\n";
    // run.sh is rewritten on each call, so only the latest script is run.
    dir.WriteFile("run.sh", script);
    // tmux gets a short command line, and the quoting lives in the file rather than on tmux's own
    // command line.
    return "sh " + dir.Path("run.sh");
  }

  // The exit code once mavikcfg has ended, "" after the time limit.
  std::string WaitForExit(std::chrono::seconds limit = 20s) const {
    // Polls every 20 ms. The script moves status.tmp onto status only after the code is written,
    // so once status exists it holds the whole code, such as "0\n".
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!dir.Exists("status")) {
      // The empty string never equals "0\n" or "1\n", so a program that hangs fails the caller's
      // ASSERT_EQ instead of blocking the test.
      if (std::chrono::steady_clock::now() > end) return "";
      std::this_thread::sleep_for(20ms);
    }
    return dir.ReadFile("status");
  }

  // The pid file holds the pid of the sh -c shell; that shell execs env, which execs mavikcfg, so
  // the pid is the program's own. It returns 0 when no pid file appears within 10 s.
  int Pid() const {
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!dir.Exists("pid") && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    return dir.Exists("pid") ? std::stoi(dir.ReadFile("pid")) : 0;
  }
};

// Tests that need a real terminal start with this; the tests driven through Runner run without
// tmux.
#define SKIP_WITHOUT_TMUX() \
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed"

// Seeing this title is how tests know the form is on screen.
constexpr const char* kTitle = "Mavikline v2.1 Setup Program";

// Leaves the form with Esc and answers the box.
void LeaveWith(Tmux& tmux, const std::string& answer) {
  // Esc on the form opens the Save/Abort box; the answer is typed only after the box is seen, so
  // the key is not read by the form.
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("Save/Abort Changes")) << tmux.Capture();
  tmux.Type(answer);
}

// CONFIG.RA has a version the program takes without asking, so the form opens straight away on a
// new mavik.cfg.
TEST(SetupE2eTest, NewConfigurationFromRaAndConfigRaEditedAndSaved) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  ConfigRaWriter().Version(1, 0x11).SysopName("Sam Sysop").BbsName("The Test BBS").AltFileListPath("\\CDLISTS\\")
      .Write(install.dir.Path("c/RA/CONFIG.RA"));
  Tmux tmux(install.dir.Path());
  // RA=C:\RA points the program at the RA directory, so it never asks for it.
  ASSERT_TRUE(tmux.Start(install.Script({"RA=C:\\RA"})));
  ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
  // Written whole before the form showed anything.
  EXPECT_EQ(install.Config(), Lines(NewFileLines("Sam Sysop", "The Test BBS", "C:\\CDLISTS")));
  // The form runs on the alternate screen; after it ends, the normal screen must be back.
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "1\n");
  // Capture(true) keeps the escape sequences, so colours can be checked as raw SGR codes next to
  // the text.
  const std::string colours = tmux.Capture(true);
  EXPECT_NE(colours.find("\x1B[93m\u25BA"), std::string::npos) << "the marker in yellow\n" << colours;
  EXPECT_NE(colours.find("\x1B[97mMavikline"), std::string::npos) << "the title in white\n" << colours;
  EXPECT_NE(colours.find("\x1B[97m\x1B[44mSam Sysop\x1B[94m\x1B[49m\u2591\u2591"), std::string::npos)
      << "the active value white on blue, its bar light blue\n" << colours;

  // A text field: BBS Name loses "BBS" and gets "Board".
  tmux.SendKeys("Down BSpace BSpace BSpace");
  tmux.Type("Board");
  ASSERT_TRUE(tmux.WaitFor("The Test Board"));
  // A choice: Header Style from EXT ASCII to CUSTOM.
  tmux.SendKeys("Down Down Down Down Down Down Right");
  ASSERT_TRUE(tmux.WaitFor("Mavikline will use the custom header called MAVIK.HDR.")) << tmux.Capture();
  // The picker: areas 1, 2 and 4.
  tmux.SendKeys("Up Up F2");
  ASSERT_TRUE(tmux.WaitFor("[ EXCLUDED File Areas ]")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("    4   Pictures - GIF")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("    3   [Unused]")) << tmux.Capture();
  // The keys must leave 1, 2 and 4 marked with 3 passed over, as the summary checked after Esc
  // expects.
  tmux.SendKeys("Enter Enter Down Space");
  ASSERT_TRUE(tmux.WaitFor("    4 \u25A0 Pictures - GIF")) << tmux.Capture();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForGone("[ EXCLUDED File Areas ]")) << tmux.Capture();
  tmux.SendKeys("Down");
  // After the picker closes, the field shows the marked areas as a comma list.
  ASSERT_TRUE(tmux.WaitFor("File Areas to Exclude: 1,2,4")) << tmux.Capture();
  LeaveWith(tmux, "s");
  ASSERT_EQ(install.WaitForExit(), "0\n") << tmux.Capture();

  std::vector<std::string> expected = NewFileLines("Sam Sysop", "The Test Board", "C:\\CDLISTS");
  // Index 6 takes the excluded areas and index 8 the header choice, moved one step right from "2"
  // to "3".
  expected[6] = "1,2,4";
  expected[8] = "3";
  EXPECT_EQ(install.Config(), Lines(expected));
  // A save must leave no temporary file beside the configuration.
  EXPECT_FALSE(install.dir.Exists("c/MAVIK/mavik.tmp"));
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0\n");
  // Besides the normal screen, the cursor must be visible again when the program exits.
  EXPECT_EQ(tmux.Display("#{cursor_flag}"), "1\n");
}

// An unknown CONFIG.RA version makes the program show what it read and ask; "y" takes those
// values, "n" keeps the defaults.
TEST(SetupE2eTest, AnUnknownConfigRaVersionIsShownAndAnswered) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* answer;
    std::vector<std::string> lines;
  };
  // For "n" the alternate path becomes C:\RA\CDROM, because that directory is created in each
  // case.
  const Case cases[] = {
      {"y", NewFileLines("Sam Sysop", "The Test BBS", "C:\\CDLISTS")},
      {"n", NewFileLines("", "", "C:\\RA\\CDROM")},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh installation and tmux session, so the first answer cannot
    // leave a file behind for the second.
    SetupInstallation install;
    install.dir.MakeDir("c/RA/CDROM");
    ConfigRaWriter().Version(2, 0).SysopName("Sam Sysop").BbsName("The Test BBS").AltFileListPath("\\CDLISTS")
        .Write(install.dir.Path("c/RA/CONFIG.RA"));
    Tmux tmux(install.dir.Path());
    ASSERT_TRUE(tmux.Start(install.Script({"RA=C:\\RA"})));
    ASSERT_TRUE(tmux.WaitFor("Is this correct? (Y/N):")) << tmux.Capture();
    const std::string screen = tmux.Capture();
    EXPECT_NE(screen.find("                 Sysop Name: \"Sam Sysop\""), std::string::npos) << screen;
    EXPECT_NE(screen.find("                   BBS Name: \"The Test BBS\""), std::string::npos) << screen;
    EXPECT_NE(screen.find("  Alternate Files List Path: \"C:\\CDLISTS\""), std::string::npos) << screen;
    // Until the question is answered, no file may exist.
    EXPECT_FALSE(install.HasConfig()) << "nothing written before the answer";
    tmux.Type(c.answer);
    ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
    // The file is complete as soon as the form shows; the save with no edits must leave it
    // identical.
    EXPECT_EQ(install.Config(), Lines(c.lines)) << c.answer;
    LeaveWith(tmux, "s");
    ASSERT_EQ(install.WaitForExit(), "0\n") << tmux.Capture();
    EXPECT_EQ(install.Config(), Lines(c.lines)) << c.answer;
  }
}

// With no RA variable the program asks for the directory, before switching to the alternate
// screen.
TEST(SetupE2eTest, TheRaDirectoryIsAskedForOnTheNormalScreen) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  install.dir.MakeDir("c/RA/TXTFILES");
  Tmux tmux(install.dir.Path());
  ASSERT_TRUE(tmux.Start(install.Script({})));
  ASSERT_TRUE(tmux.WaitFor("Enter the pathname of your RA directory:")) << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0\n");
  // Typed in lower case; the form must still open.
  tmux.Type("c:\\ra");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
  LeaveWith(tmux, "a");
  ASSERT_EQ(install.WaitForExit(), "0\n") << tmux.Capture();
  EXPECT_FALSE(install.HasConfig()) << "Abort removes the file this run created";
  // After Abort, C:\MAVIK must be empty, not just free of mavik.cfg.
  EXPECT_TRUE(install.dir.List("c/MAVIK").empty());
}

// The argument spells the name in lower case while the file on disk is MAVIK.CFG; RA points at a
// directory that does not exist.
TEST(SetupE2eTest, AbortAfterEditingAnExistingFileLeavesItByteForByte) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  MavikCfg cfg;
  cfg.extraLines = {"kept as it is"};
  cfg.Write(install.dir.Path("c/MAVIK/MAVIK.CFG"));
  const std::string before = install.Config();
  Tmux tmux(install.dir.Path());
  ASSERT_TRUE(tmux.Start(install.Script({"RA=C:\\OTHER"}, {"C:\\MAVIK\\mavik.cfg"})));
  ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
  // " Jr." goes onto the sysop name; the edit is confirmed on screen before Abort, so Abort really
  // discards a change.
  tmux.Type(" Jr.");
  tmux.SendKeys("Up Left");
  ASSERT_TRUE(tmux.WaitFor("Sam Sysop Jr.")) << tmux.Capture();
  LeaveWith(tmux, "a");
  ASSERT_EQ(install.WaitForExit(), "0\n") << tmux.Capture();
  // Compared with == so that a failure prints the file through Printable rather than as raw bytes.
  EXPECT_TRUE(install.Config() == before) << Printable(install.Config());
}

TEST(SetupE2eTest, AVersionTwoZeroFileIsUpgradedInPlace) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  // A 2.0 file of fifteen lines; the upgrade happens before the form shows and is written in
  // place.
  const std::vector<std::string> old = {"2.0", "Sam", "BBS", "C:\\RA", "", "MISSING", "2", "0", "4", "3",
                                        "C:\\RA\\MAVIK.ASC", "", "", "", "14"};
  install.dir.WriteFile("c/MAVIK/MAVIK.CFG", Lines(old));
  ASSERT_EQ(chmod(install.dir.Path("c/MAVIK/MAVIK.CFG").c_str(), 0640), 0);
  Tmux tmux(install.dir.Path());
  ASSERT_TRUE(tmux.Start(install.Script({})));
  ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
  // The upgrade rewrites the version, changes indexes 8 and 9 from "4" and "3" to "3" and "2", and
  // appends a sixteenth line "1".
  std::vector<std::string> upgraded = old;
  upgraded[0] = "2.1";
  upgraded[8] = "3";
  upgraded[9] = "2";
  upgraded.push_back("1");
  EXPECT_EQ(install.Config(), Lines(upgraded));
  // The directory must hold only MAVIK.CFG after the upgrade.
  EXPECT_EQ(install.dir.List("c/MAVIK"), std::vector<std::string>{"MAVIK.CFG"}) << "no temporary file";
  struct stat st {};
  ASSERT_EQ(stat(install.dir.Path("c/MAVIK/MAVIK.CFG").c_str(), &st), 0);
  // The mode set with chmod must survive the rewrite.
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the mode of the old file";
  LeaveWith(tmux, "a");
  ASSERT_EQ(install.WaitForExit(), "0\n") << tmux.Capture();
  // Abort discards only form edits; the upgrade written at start stays.
  EXPECT_EQ(install.Config(), Lines(upgraded)) << "Abort after an upgrade keeps the upgrade";
}

// Ctrl-C and signals must end the run as Abort does: exit code 0, a new file removed, an existing
// file untouched, and the terminal restored.
TEST(SetupE2eTest, SignalsOnTheFormEndTheRunAsAbortDoes) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    const char* what;
    int signal;  // 0: Ctrl-C typed
    bool existing;
  };
  const Case cases[] = {
      {"Ctrl-C, new file", 0, false},
      {"SIGTERM, new file", SIGTERM, false},
      {"SIGHUP, existing file", SIGHUP, true},
      {"Ctrl-C, existing file", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupInstallation install;
    if (c.existing) MavikCfg().Write(install.dir.Path("c/MAVIK/MAVIK.CFG"));
    const std::string before = c.existing ? install.Config() : "";
    Tmux tmux(install.dir.Path());
    ASSERT_TRUE(tmux.Start(install.Script({"RA=C:\\RA"})));
    ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
    // An edit is made first, so an existing file that stays unchanged shows the edit was dropped.
    tmux.Type("typed");
    ASSERT_TRUE(tmux.WaitFor("typed"));
    if (c.signal == 0) {
      // C-c goes through the terminal; the script's trap keeps the shell alive so status is still
      // written.
      tmux.SendKeys("C-c");
    } else {
      // Sent straight to the program's pid, read from the pid file.
      ASSERT_EQ(kill(install.Pid(), c.signal), 0);
    }
    ASSERT_EQ(install.WaitForExit(), "0\n") << tmux.Capture();
    if (c.existing) {
      EXPECT_TRUE(install.Config() == before);
    } else {
      EXPECT_FALSE(install.HasConfig());
    }
    EXPECT_FALSE(install.dir.Exists("c/MAVIK/mavik.tmp"));
    EXPECT_EQ(tmux.Display("#{alternate_on}"), "0\n");
    EXPECT_EQ(tmux.Display("#{cursor_flag}"), "1\n");
  }
}

// The program needs at least 80x25. 80x24 fails on rows and 79x25 on columns, each with exit code
// 1 and the sizes in the message.
TEST(SetupE2eTest, TerminalSizes) {
  SKIP_WITHOUT_TMUX();
  struct Case {
    int columns, rows;
    const char* exitCode;
    const char* shown;
  };
  const Case cases[] = {
      {80, 50, "0\n", kTitle},
      {100, 43, "0\n", kTitle},
      {80, 24, "1\n", "mavikcfg needs a terminal of at least 80x25 characters; this one is 80x24."},
      {79, 25, "1\n", "mavikcfg needs a terminal of at least 80x25 characters; this one is 79x25."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    SetupInstallation install;
    Tmux tmux(install.dir.Path());
    // The session starts at the case's size, so the check runs on the program's first look at the
    // terminal.
    ASSERT_TRUE(tmux.Start(install.Script({"RA=C:\\RA"}), c.columns, c.rows));
    ASSERT_TRUE(tmux.WaitFor(c.shown)) << tmux.Capture();
    // Only a form that opened is left with Save; the failing cases exit by themselves.
    if (std::string(c.exitCode) == "0\n") LeaveWith(tmux, "s");
    ASSERT_EQ(install.WaitForExit(), c.exitCode) << tmux.Capture();
    // In every case, the new file with empty sysop, BBS and alternate path was written before the
    // size check and stays.
    EXPECT_EQ(install.Config(), Lines(NewFileLines("", "", ""))) << "written before the form, kept";
  }
}

// Five Downs reach the excluded-areas field, so F2 opens the picker; the resize arrives while it
// is open.
TEST(SetupE2eTest, AResizeWhileThePickerIsOpenKeepsTheProgramWorking) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  Tmux tmux(install.dir.Path());
  ASSERT_TRUE(tmux.Start(install.Script({"RA=C:\\RA"})));
  ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
  tmux.SendKeys("Down Down Down Down Down F2");
  ASSERT_TRUE(tmux.WaitFor("[ EXCLUDED File Areas ]")) << tmux.Capture();
  tmux.Resize(90, 30);
  // Gives the program time to handle the size change before the next key.
  std::this_thread::sleep_for(300ms);
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForGone("[ EXCLUDED File Areas ]")) << tmux.Capture();
  const std::string screen = tmux.Capture();
  EXPECT_NE(screen.find(kTitle), std::string::npos) << screen;
  // This help line belongs to the excluded-areas field, so the form is back on the same field
  // after the picker closes.
  EXPECT_NE(screen.find("Press F2 to edit from a list of your file areas."), std::string::npos) << screen;
  LeaveWith(tmux, "s");
  ASSERT_EQ(install.WaitForExit(), "0\n") << tmux.Capture();
}

// Each stop is measured over 2 s after 300 ms to settle; any CPU tick counted in between fails
// that stop.
TEST(SetupE2eTest, WaitingForAKeyUsesNoProcessorTime) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  Tmux tmux(install.dir.Path());
  ASSERT_TRUE(tmux.Start(install.Script({"RA=C:\\RA"})));
  ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
  const int pid = install.Pid();
  for (const char* where : {"the form", "the picker", "the Save/Abort box"}) {
    std::this_thread::sleep_for(300ms);
    const long before = CpuTicks(pid);
    ASSERT_GE(before, 0) << "no such process: " << pid;
    std::this_thread::sleep_for(2s);
    const long after = CpuTicks(pid);
    EXPECT_EQ(after - before, 0) << "ticks while waiting on " << where;
    std::printf("[ measured ] %s: %ld ticks over 2 s of waiting\n", where, after - before);
    // Moves to the next stop: form to picker, then picker to the Save/Abort box. The box is left
    // with "a" after the loop.
    if (std::string(where) == "the form") {
      tmux.SendKeys("Down Down Down Down Down F2");
      ASSERT_TRUE(tmux.WaitFor("[ EXCLUDED File Areas ]"));
    } else if (std::string(where) == "the picker") {
      tmux.SendKeys("Escape");
      ASSERT_TRUE(tmux.WaitForGone("[ EXCLUDED File Areas ]"));
      tmux.SendKeys("Escape");
      ASSERT_TRUE(tmux.WaitFor("Save/Abort Changes"));
    }
  }
  tmux.Type("a");
  ASSERT_EQ(install.WaitForExit(), "0\n");
}

// Without a terminal the new file is still created, then the form is refused with exit code 1.
TEST(SetupE2eTest, WithoutATerminalANewFileIsCreatedAndTheFormRefused) {
  SetupInstallation install;
  const RunResult result = Runner(BinaryPath("mavikcfg"))
                               .WorkingDir(install.dir.Path("c/MAVIK"))
                               .Drives("C=" + install.dir.Path("c"))
                               .Env("RA", "C:\\RA")
                               .Stdin("")
                               .Run();
  EXPECT_EQ(result.exitCode, 1) << result.Describe();
  // The file uses the default spelling mavik.cfg.
  EXPECT_EQ(install.dir.ReadFile("c/MAVIK/mavik.cfg"), Lines(NewFileLines("", "", "")));
  EXPECT_EQ(result.out,
            "mavikcfg needs a terminal: its input and output must not be redirected.\n"
            "The form did not open; the configuration file is left as it is now.\n");
}

// The directory question and the version question read standard input: "c:\other" answers the
// first and "yes" the second.
TEST(SetupE2eTest, WithoutATerminalTheLineStepsReadStandardInput) {
  SetupInstallation install;
  install.dir.WriteFile("c/OTHER/CONFIG.RA", ConfigRaWriter().Version(2, 0).SysopName("Sam").Bytes());
  const RunResult result = Runner(BinaryPath("mavikcfg"))
                               .Arg("C:\\MAVIK\\NEW.CFG")
                               .WorkingDir(install.dir.Path())
                               .Drives("C=" + install.dir.Path("c"))
                               .Stdin("c:\\other\nyes\n")
                               .Run();
  EXPECT_EQ(result.exitCode, 1) << result.Describe();
  // With RA at C:\OTHER, index 3 and the four file paths in indexes 10 to 13 move there.
  std::vector<std::string> lines = NewFileLines("Sam", "", "");
  lines[3] = "C:\\OTHER";
  // "C:\RA" is five characters, so "C:\RA\MAVIK.ASC" becomes "C:\OTHER\MAVIK.ASC".
  for (int line = 10; line <= 13; ++line) lines[static_cast<std::size_t>(line)].replace(0, 5, "C:\\OTHER");
  EXPECT_EQ(install.dir.ReadFile("c/MAVIK/NEW.CFG"), Lines(lines));
  // Each answer read from input is echoed after its prompt.
  EXPECT_NE(result.out.find("Enter the pathname of your RA directory:  c:\\other\n"), std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("                 Sysop Name: \"Sam\"\n"), std::string::npos) << result.out;
}

// Both options exit 0 without creating anything in C:\MAVIK.
TEST(SetupE2eTest, HelpAndVersionTouchNoFile) {
  for (const char* option : {"--help", "--version"}) {
    SetupInstallation install;
    const RunResult result = Runner(BinaryPath("mavikcfg"))
                                 .Arg(option)
                                 .WorkingDir(install.dir.Path("c/MAVIK"))
                                 .Drives("C=" + install.dir.Path("c"))
                                 .Env("RA", "C:\\RA")
                                 .Run();
    EXPECT_EQ(result.exitCode, 0) << result.Describe();
    EXPECT_TRUE(install.dir.List("c/MAVIK").empty()) << option;
    // rfind from position 0 is a prefix test: it returns 0 only if the output starts with the
    // text.
    EXPECT_EQ(result.out.rfind(std::string(option) == "--help" ? "Usage: mavikcfg" : "mavikcfg (Mavikline) 2.1", 0),
              0u)
        << result.out;
  }
}

// A new file aimed at a locked directory: the failure is reported with exit code 1 and the
// directory stays empty.
TEST(SetupE2eTest, ANewFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
  SetupInstallation install;
  install.dir.MakeDir("c/LOCKED");
  ReadOnlyDir locked(install.dir.Path("c/LOCKED"));
  // The test goes on only if the macro finds locked ready.
  FIXTURES_SKIP_UNLESS_READY(locked);
  const RunResult result = Runner(BinaryPath("mavikcfg"))
                               .Arg("C:\\LOCKED\\MAVIK.CFG")
                               .WorkingDir(install.dir.Path("c/MAVIK"))
                               .Drives("C=" + install.dir.Path("c"))
                               .Env("RA", "C:\\RA")
                               .Stdin("")
                               .Run();
  EXPECT_EQ(result.exitCode, 1) << result.Describe();
  EXPECT_NE(result.out.find("The configuration file \"C:\\LOCKED\\MAVIK.CFG\" could not be written:\n"),
            std::string::npos)
      << result.out;
  EXPECT_TRUE(install.dir.List("c/LOCKED").empty());
}

// The directory is locked only after the file exists, so creation works and the removal on Abort
// fails.
TEST(SetupE2eTest, ANewFileThatCannotBeRemovedOnAbortIsReported) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  Tmux tmux(install.dir.Path());
  ASSERT_TRUE(tmux.Start(install.Script({"RA=C:\\RA"})));
  ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
  const std::string created = install.Config();
  ReadOnlyDir locked(install.dir.Path("c/MAVIK"));
  FIXTURES_SKIP_UNLESS_READY(locked);
  LeaveWith(tmux, "a");
  // The failed removal gives exit code 1, with the message on the normal screen.
  ASSERT_EQ(install.WaitForExit(), "1\n") << tmux.Capture();
  EXPECT_EQ(tmux.Display("#{alternate_on}"), "0\n");
  EXPECT_NE(tmux.Capture().find("The new configuration file \"mavik.cfg\" could not be removed:"), std::string::npos)
      << tmux.Capture();
  // The created file must stay complete, not partly removed.
  EXPECT_EQ(install.Config(), created) << "left whole";
}

// Save onto a disk that refuses the new file: the reason in the help window,
// the form still open, the old file byte for byte.
void ExpectFailedSave(SetupInstallation& install, const std::string& configDir, const std::string& reason) {
  // Compared before and after, both while the form is open and after Abort.
  const std::string path = configDir + "/MAVIK.CFG";
  const std::string before = install.dir.ReadFile(path);
  Tmux tmux(install.dir.Path());
  // The argument is the host path of the file, not a C: path.
  ASSERT_TRUE(tmux.Start(install.Script({}, {install.dir.Path(path)})));
  ASSERT_TRUE(tmux.WaitFor(kTitle)) << tmux.Capture();
  tmux.Type(" Jr.");
  LeaveWith(tmux, "s");
  // After the failed save the form stays open, with the reason shown and the edit kept.
  ASSERT_TRUE(tmux.WaitFor("The changes could not be saved in")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor(reason + ".")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitFor("The file on disk is as it was.  Esc opens the Save/Abort box again."));
  EXPECT_TRUE(tmux.WaitFor("Sam Sysop Jr.")) << "the form keeps the edit";
  EXPECT_TRUE(install.dir.ReadFile(path) == before);
  // Abort after a failed save exits 0; no temporary file is left.
  LeaveWith(tmux, "a");
  ASSERT_EQ(install.WaitForExit(), "0\n") << tmux.Capture();
  EXPECT_TRUE(install.dir.ReadFile(path) == before);
  EXPECT_FALSE(install.dir.Exists(configDir + "/mavik.tmp"));
}

TEST(SetupE2eTest, ASaveOntoAReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  MavikCfg().Write(install.dir.Path("c/MAVIK/MAVIK.CFG"));
  ReadOnlyDir locked(install.dir.Path("c/MAVIK"));
  FIXTURES_SKIP_UNLESS_READY(locked);
  // The expected system error text depends on how the directory was locked: a read-only mount,
  // mode 0555, or anything else.
  const std::string reason = locked.MethodName() == "read-only bind mount" ? "Read-only file system"
                             : locked.MethodName() == "mode 0555"          ? "Permission denied"
                                                                           : "Operation not permitted";
  ExpectFailedSave(install, "c/MAVIK", reason);
}

TEST(SetupE2eTest, ASaveOntoAFullDiskFailsAndKeepsTheOldFile) {
  SKIP_WITHOUT_TMUX();
  SetupInstallation install;
  // The file is written first, so only the save meets the full disk.
  SmallTmpfs disk(install.dir.Path("c/FULL"), 64 * 1024);
  FIXTURES_SKIP_UNLESS_READY(disk);
  MavikCfg().Write(install.dir.Path("c/FULL/MAVIK.CFG"));
  // The disk is filled only now, after MAVIK.CFG is written.
  disk.Fill(0);
  ExpectFailedSave(install, "c/FULL", "No space left on device");
}

}  // namespace
}  // namespace fixtures
