// mavikdel through the real binary: switches and questions, the screen word
// for word (stdout is a pipe, so plain lines), exit levels, whole lists byte
// for byte, round trips through mavik, Ctrl-C mid-list and a full disk.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/fixtures.h"

namespace fixtures {
namespace {

// ---------------------------------------------------------------------------
// The lists the tests start from.

// A v2.X block as mavik writes it: lines of 78 characters, the end mark
// after the last.
std::string V2Block(int lines) {
  // Each line is 78 characters and CR LF, 80 bytes, with one 0xFF more on the last, so a block of
  // n lines is n * 80 + 1 bytes: V2Block(2) is 161 bytes, the 2 * 80 + 1 cut off the list after
  // the run in the stale-backup test, and V2Block(9) has the 9 * 80 + 1 bytes that mavik's style 1
  // and 2 headers take in the round trip.
  std::string block;
  for (int i = 1; i <= lines; ++i) {
    block += std::string(78, i == 1 ? '=' : ' ');
    // Only the last line gets the end mark, just before its CR LF.
    if (i == lines) block += '\xFF';
    block += "\r\n";
  }
  return block;
}

// A first-version block: nine lines, the product name from index 63 of the third.
std::string V1Block() {
  // Nine lines of 80 bytes with no end mark, 720 bytes in all; the tests tell this block apart
  // from V2Block only by its content.
  std::string block;
  for (int i = 1; i <= 9; ++i) {
    std::string line(78, '-');
    // 63 blanks, the 14 characters of the name and one blank make 78, the width of the dashed
    // lines around it.
    if (i == 3) line = std::string(63, ' ') + "Mavikline v1.0" + std::string(1, ' ');
    block += line + "\r\n";
  }
  return block;
}

// What every header block is put in front of, and so what a list must be byte for byte once its
// header is deleted: a continuation line and a separator row that must not be taken for header
// lines.
const std::string kBody = CRLF(
    "GAME1.ZIP     A game\n"
    "              +continued description\n"
    "-------------------- separator --------------------\n"
    "GAME2.ZIP     Another game\n");

// ---------------------------------------------------------------------------
// The screen as a pipe shows it.

std::string Repeat(const std::string& glyph, int count) {
  // Appends `glyph` count times; a count of zero or less gives an empty string.
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// Screen rows hold it with one leading blank, both under the column title in Heading and in
// kClosing.
const std::string kRule = Repeat("\u2500", 75);  // 0xC4 in the PC character set

// Printed first on every run, and once more after the answers whenever the questions were asked.
const std::string kBanner =
    "Mavikline v2.1 Header Delete - takes the headers off RemoteAccess file lists\n"
    "Rebuilt for Linux: works on the files of your DOS installation, byte for byte.\n"
    "\n";

// Ends with the example row; what follows it depends on the run.
const std::string kUsage =
    "This program will delete headers from v1.X or v2.X.\n"
    "By default, it will operate using MAVIK.CFG in the current directory.\n"
    "It can be fully command-line driven by using the following syntax:\n"
    "\n"
    "MAVIKDEL [options]\n"
    "Option summary:  ('/' or '-' may be used for switch character)\n"
    "                 (Only one version of headers can be deleted at a time)\n"
    " /1      (delete v1.X headers)\n"
    " /2      (delete v2.X headers)\n"
    " config  (where config is the pathname to your Mavikline configuration file)\n"
    "\n"
    "Example:  MAVIKDEL -1 C:\\RA\\UTILS\\TEST.CFG\n";

// The answer read from the pipe shows after the question, one blank apart; an empty answer leaves
// just the question on its row.
std::string Question1(const std::string& answer) {
  return "Do you want to delete v1.X headers? (Y/[N])" + (answer.empty() ? "" : " " + answer) + "\n";
}

// The default in brackets is Yes here, where the first question's is No.
std::string Question2(const std::string& answer) {
  return "Do you want to delete v2.X headers? ([Y]/N)" + (answer.empty() ? "" : " " + answer) + "\n";
}

// The version line and the empty row after it.
std::string Choice(int version) {
  // The glyph is U+25A0; the empty row is part of the string, so callers add nothing between this
  // and the heading.
  return " \u25A0  Delete v" + std::to_string(version) + ".X file area headers.\n\n";
}

// The column title and the rule come after one empty row, and the area lines follow the rule
// directly.
std::string Heading(int version) {
  return "Deleting Mavikline v" + std::to_string(version) + ".X file area headers ...\n\n         File Area\n " +
         kRule + "\n";
}

// The number is right-aligned in four columns and the name left-aligned in forty: AreaLine(1,
// "Small", true) is "   1 ... Small", 35 blanks, then "Deleting header ...". Longer names are cut
// where the 80-byte buffer ends.
std::string AreaLine(int number, const std::string& name, bool headerFound) {
  char text[80];
  std::snprintf(text, sizeof text, "%4d ... %-40s", number, name.c_str());
  return text + std::string(headerFound ? "Deleting header ..." : "No header found") + "\n";
}

// The rule, an empty row, DONE and one more empty row: how every run that went through all areas
// ends.
const std::string kClosing = " " + kRule + "\n\n DONE\n\n";

// ---------------------------------------------------------------------------
// A RemoteAccess installation: drive C: is <tmp>/c, FILES.RA in C:\RA and
// MAVIK.CFG in C:\MAVIK, where the programs run.

struct Bbs {
  // The temporary tree; its c directory is the host side of drive C:.
  TempDir dir;
  // Written by Write only, so changes made after Write reach the program only after another Write.
  MavikCfg cfg;
  // The records in the order added: the first is area 1, and so on, with no gaps.
  FilesRaWriter filesRa;

  // Area directories are made by AddArea or by the tests themselves; only the two fixed ones exist
  // from the start.
  Bbs() {
    dir.MakeDir("c/RA");
    dir.MakeDir("c/MAVIK");
  }

  /// An area in C:\<directory> (given with '/'), recorded as \<directory>
  /// so the drive comes from the RA directory.
  void AddArea(const std::string& name, const std::string& directory, const std::string& list) {
    std::string dos = "\\" + directory;
    // "FILES/OLD" becomes "\FILES\OLD"; a trailing '/' gives a trailing backslash, as the Upload
    // area of the warnings test needs.
    std::replace(dos.begin(), dos.end(), '/', '\\');
    filesRa.Add(FilesRaRecord::Area(name, dos));
    dir.MakeDir("c/" + directory);
    // The list is always created as FILES.BBS in capitals, whatever case the program's messages
    // use for it.
    dir.WriteFile("c/" + directory + "/FILES.BBS", list);
  }

  // Call after every AddArea and cfg change; TwoGenerations calls it in its constructor, so tests
  // that change cfg afterwards call it again.
  void Write() const {
    filesRa.Write(dir.Path("c/RA/FILES.RA"));
    cfg.Write(dir.Path("c/MAVIK/MAVIK.CFG"));
  }

  // The program runs in C:\MAVIK, so a configuration named without a directory is looked for
  // there, and drive C: maps to the temporary tree.
  Runner Program(const std::string& name, std::vector<std::string> args) const {
    Runner runner(BinaryPath(name));
    runner.WorkingDir(dir.Path("c/MAVIK")).Drives("C=" + dir.Path("c")).Args(std::move(args));
    return runner;
  }
  // Shorthand for mavikdel with the same working directory and drives.
  Runner Del(std::vector<std::string> args) const { return Program("mavikdel", std::move(args)); }

  // Reads the list under the capitalised name AddArea gave it.
  std::string List(const std::string& directory) const { return dir.ReadFile("c/" + directory + "/FILES.BBS"); }
};

// Two areas: one with a first-version header, one with a current one.
struct TwoGenerations : Bbs {
  // Both members are set before the constructor body runs, so AddArea below already has them.
  const std::string v1List = V1Block() + kBody;
  const std::string v2List = V2Block(2) + kBody;

  // Area 1 holds only a first-version header and area 2 only a current one, so a run for either
  // version must change exactly one list.
  TwoGenerations() {
    AddArea("Old headers", "FILES/OLD", v1List);
    AddArea("New headers", "FILES/NEW", v2List);
    Write();
  }

  // Only the area of the chosen version shows "Deleting header ..."; the other shows "No header
  // found".
  std::string Table(int version) const {
    return Heading(version) + AreaLine(1, "Old headers", version == 1) + AreaLine(2, "New headers", version == 2) +
           kClosing;
  }

  // The chosen version's list must be kBody exactly, the other unchanged, and neither directory
  // may keep a backup or a temporary file.
  void ExpectRemoved(int version) const {
    EXPECT_EQ(Printable(List("FILES/OLD")), Printable(version == 1 ? kBody : v1List));
    EXPECT_EQ(Printable(List("FILES/NEW")), Printable(version == 2 ? kBody : v2List));
    EXPECT_EQ(dir.List("c/FILES/OLD"), std::vector<std::string>{"FILES.BBS"});
    EXPECT_EQ(dir.List("c/FILES/NEW"), std::vector<std::string>{"FILES.BBS"});
  }

  // Both lists as written, byte for byte, and nothing left beside them.
  void ExpectUntouched() const {
    EXPECT_EQ(List("FILES/OLD"), v1List);
    EXPECT_EQ(List("FILES/NEW"), v2List);
    EXPECT_EQ(dir.List("c/FILES/OLD"), std::vector<std::string>{"FILES.BBS"});
    EXPECT_EQ(dir.List("c/FILES/NEW"), std::vector<std::string>{"FILES.BBS"});
  }
};

// The trace label: each argument in single quotes, so empty or spaced ones show, and the input in
// Printable form.
std::string Describe(const std::vector<std::string>& args, const std::string& stdinText) {
  std::string text = "mavikdel";
  for (const std::string& arg : args) text += " '" + arg + "'";
  return text + " < \"" + Printable(stdinText) + "\"";
}

// ---------------------------------------------------------------------------

TEST(RemoverE2eTest, SwitchesChooseTheVersion) {
  // Each case is a command line, the input it gets, the question rows it should cause and the
  // version that ends up chosen.
  struct Case {
    std::vector<std::string> args;
    std::string stdinText;
    std::string questions;  ///< the question rows, when the switches chose nothing
    int version;
  };
  // "-3" and "-x /v1" are no switches, so they make the program ask: two empty answers take the
  // defaults, No then Yes, and give version 2, while "y" to the first question gives version 1. A
  // switch given twice counts once.
  const std::vector<Case> cases = {
      {{"-1"}, "", "", 1},
      {{"/1"}, "", "", 1},
      {{"-1", "-1"}, "", "", 1},
      {{"-2"}, "", "", 2},
      {{"/2"}, "", "", 2},
      {{"-2", "mavik.cfg"}, "", "", 2},
      {{"-3"}, "\n\n", Question1("") + Question2(""), 2},
      {{"-x", "/v1"}, "y\n", Question1("y"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.args, c.stdinText));
    TwoGenerations bbs;
    const RunResult run = bbs.Del(c.args).Stdin(c.stdinText).Run();
    // When questions are asked, the banner is printed again after them, before the choice line.
    const std::string chosen = c.questions.empty() ? std::string() : c.questions + kBanner;
    EXPECT_EQ(run.out, kBanner + chosen + Choice(c.version) + bbs.Table(c.version)) << run.Describe();
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
    bbs.ExpectRemoved(c.version);
  }
}

TEST(RemoverE2eTest, BothVersionsIsAnErrorOnceTheConfigurationIsRead) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      // The RA directory does not exist: the switches are refused before it is checked.
      {{"-1", "-2"}, "ERROR!!   -> Only one version of headers can be deleted at a time.\n"},
      {{"/2", "-1", "/1"}, "ERROR!!   -> Only one version of headers can be deleted at a time.\n"},
      // A missing configuration is found first.
      {{"-1", "-2", "none.cfg"},
       "ERROR!!   -> Could not find config. file \"none.cfg\".\n"
       "             'none.cfg' was looked for as '<c>/MAVIK/none.cfg'.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.args, ""));
    TwoGenerations bbs;
    // An RA directory that does not exist: for the cases where the switch error shows, the
    // switches were refused before the RA directory was looked at. Write again, since the
    // constructor already wrote the configuration.
    bbs.cfg.raDirectory = "C:\\NORA";
    bbs.Write();
    const RunResult run = bbs.Del(c.args).Run();
    // The host path of drive C: is passed with the expected text, which names '<c>' where that
    // path appears.
    EXPECT_EQ(run.out, kBanner + AsShown(c.error, bbs.dir.Path("c")) + "\n") << run.Describe();
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    bbs.ExpectUntouched();
  }
}

// a.cfg is version 2.0 and stops the run, b.cfg is good; whichever path comes last decides. The
// DOS path C:\MAVIK\B.CFG is accepted for the file written as b.cfg, and a host path starting with
// '/' is read as a path although '/' also starts switches.
TEST(RemoverE2eTest, TheLastConfigurationPathWins) {
  struct Case {
    std::vector<std::string> args;
    bool runs;  ///< else stops on the 2.0 configuration
  };
  const std::vector<Case> cases = {
      {{"a.cfg", "b.cfg", "-2"}, true},
      {{"b.cfg", "-2", "a.cfg"}, false},
      {{"a.cfg", "-2", "C:\\MAVIK\\B.CFG"}, true},
      // A path of this machine is not taken for a switch.
      {{"a.cfg", "-2", "<native>"}, true},
  };
  // Taken by value so the "<native>" placeholder can be replaced in this copy.
  for (Case c : cases) {
    TwoGenerations bbs;
    for (std::string& arg : c.args) {
      // The host path exists only once this case's temporary tree does.
      if (arg == "<native>") arg = bbs.dir.Path("c/MAVIK/b.cfg");
    }
    SCOPED_TRACE(Describe(c.args, ""));
    // A copy of the good configuration that differs only in its version.
    MavikCfg old = bbs.cfg;
    old.version = "2.0";
    old.Write(bbs.dir.Path("c/MAVIK/a.cfg"));
    bbs.cfg.Write(bbs.dir.Path("c/MAVIK/b.cfg"));
    const RunResult run = bbs.Del(c.args).Run();
    if (c.runs) {
      EXPECT_EQ(run.out, kBanner + Choice(2) + bbs.Table(2)) << run.Describe();
      EXPECT_EQ(run.exitCode, 0) << run.Describe();
      bbs.ExpectRemoved(2);
    } else {
      // The message names the configuration as it was given on the command line, not as found on
      // disk.
      EXPECT_EQ(run.out, kBanner +
                             "ERROR!!   -> \"a.cfg\" is not fully compatible with Mavikline v2.1.\n"
                             "             Please run MAVIKCFG.EXE to correct this problem.\n\n")
          << run.Describe();
      EXPECT_EQ(run.exitCode, 2) << run.Describe();
      bbs.ExpectUntouched();
    }
  }
}

// Only Y or YES in any case counts as yes, and only N or NO as no; an empty answer takes the
// default. Anything else, a leading blank included, asks the same question again, and the second
// question comes only after an accepted No to the first.
TEST(RemoverE2eTest, QuestionsAndAnswers) {
  struct Case {
    std::vector<std::string> args;
    std::string stdinText;
    std::string questions;
    int version;  ///< 0: none chosen, nothing touched
    bool inputEnds = false;  ///< the last question's row is ended by the finish, not by an answer
  };
  const std::vector<Case> cases = {
      {{}, "\n\n", Question1("") + Question2(""), 2},
      {{}, "y\n", Question1("y"), 1},
      {{}, "Yes\n", Question1("Yes"), 1},
      {{}, "YES\n", Question1("YES"), 1},
      {{}, "ye\n\n\n", Question1("ye") + Question1("") + Question2(""), 2},
      {{}, " y\nnope\nNO\nyEs\n", Question1(" y") + Question1("nope") + Question1("NO") + Question2("yEs"), 2},
      {{}, "n\nY\n", Question1("n") + Question2("Y"), 2},
      {{}, "n\nn\n", Question1("n") + Question2("n"), 0},
      {{}, "no\nye\nN\n", Question1("no") + Question2("ye") + Question2("N"), 0},
      // Input that ends is no answer: nothing is touched, even where Enter means Yes.
      {{}, "", Question1(""), 0, true},
      {{}, "\n", Question1("") + Question2(""), 0, true},
      // A configuration path alone: the questions without the usage text.
      {{"MAVIK.CFG"}, "y\n", Question1("y"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.args, c.stdinText));
    TwoGenerations bbs;
    const RunResult run = bbs.Del(c.args).Stdin(c.stdinText).Run();
    // Without any argument the usage text and an empty row come before the questions; a
    // configuration path alone skips them.
    const std::string start = kBanner + (c.args.empty() ? kUsage + "\n" : "") + c.questions;
    if (c.version == 0) {
      // A run that chose nothing ends with one empty row, unless the input ended, when the last
      // question's row is the end of the screen.
      EXPECT_EQ(run.out, start + (c.inputEnds ? "" : "\n")) << run.Describe();
      bbs.ExpectUntouched();
    } else {
      EXPECT_EQ(run.out, start + kBanner + Choice(c.version) + bbs.Table(c.version)) << run.Describe();
      bbs.ExpectRemoved(c.version);
    }
    // Choosing nothing is no error: exit level 0 like a run that deleted headers.
    EXPECT_EQ(run.exitCode, 0) << run.Describe();
  }
}

TEST(RemoverE2eTest, ErrorsEndTheRunWithExitLevel2) {
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::string cfgBytes;  ///< "<none>": no configuration file
    bool filesRa;
    std::string out;  ///< after the banner
  };
  // One good configuration and four copies that each differ in one field.
  const MavikCfg good;
  MavikCfg old = good;
  old.version = "2.0";
  MavikCfg blank = good;
  // "2.1 " with a trailing blank must be refused like an older version.
  blank.version = "2.1 ";
  MavikCfg noRa = good;
  noRa.raDirectory = "C:\\NORA\\";
  MavikCfg eightLines = good;
  // Only eight of the sixteen lines are written, for the "8 of the 16 lines" message.
  eightLines.linesWritten = 8;
  const std::vector<Case> cases = {
      {"no configuration", {"-2"}, "<none>", true,
       "ERROR!!   -> Could not find config. file \"mavik.cfg\".\n"
       "             'mavik.cfg' was looked for as '<c>/MAVIK/mavik.cfg'.\n\n"},
      {"version 2.0",
       {"-2"},
       old.Bytes(),
       true,
       "ERROR!!   -> \"mavik.cfg\" is not fully compatible with Mavikline v2.1.\n"
       "             Please run MAVIKCFG.EXE to correct this problem.\n\n"},
      {"version with a trailing blank",
       {"-1", "MAVIK.CFG"},
       blank.Bytes(),
       true,
       "ERROR!!   -> \"MAVIK.CFG\" is not fully compatible with Mavikline v2.1.\n"
       "             Please run MAVIKCFG.EXE to correct this problem.\n\n"},
      {"empty configuration", {"-2"}, "", true,
       "ERROR!!   -> \"mavik.cfg\" holds 0 of the 16 lines of a configuration file.\n"
       "             Please run MAVIKCFG.EXE to complete it.\n\n"},
      {"configuration of 8 lines", {"-2"}, eightLines.Bytes(), true,
       "ERROR!!   -> \"mavik.cfg\" holds 8 of the 16 lines of a configuration file.\n"
       "             Please run MAVIKCFG.EXE to complete it.\n\n"},
      {"RA directory missing", {"-2"}, noRa.Bytes(), true,
       Choice(2) + "ERROR!!   -> RA directory 'C:\\NORA' not found.\n"
                   "             'C:\\NORA' was looked for as '<c>/NORA'.\n\n"},
      {"FILES.RA missing", {"-1"}, good.Bytes(), false,
       Choice(1) + "ERROR!!   -> FILES.RA not found in 'C:\\RA'.\n"
                   "             'C:\\RA\\files.ra' was looked for as '<c>/RA/files.ra'.\n\n"},
      // Without arguments the message gets a row of its own below the usage text.
      {"no configuration, no arguments", {}, "<none>", true,
       kUsage + "ERROR!!   -> Could not find config. file \"mavik.cfg\".\n"
                "             'mavik.cfg' was looked for as '<c>/MAVIK/mavik.cfg'.\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoGenerations bbs;
    bbs.dir.WriteFile("c/MAVIK/MAVIK.CFG", c.cfgBytes);
    if (c.cfgBytes == "<none>") std::filesystem::remove(bbs.dir.Path("c/MAVIK/MAVIK.CFG"));
    // The constructor wrote FILES.RA, so the missing case removes it again.
    if (!c.filesRa) std::filesystem::remove(bbs.dir.Path("c/RA/FILES.RA"));
    // Two empty answers are ready in case questions are asked; the case without arguments stops at
    // the configuration error right after the usage text. The configuration errors show no choice
    // line, while the RA and FILES.RA errors come after it.
    const RunResult run = bbs.Del(c.args).Stdin("\n\n").Run();
    EXPECT_EQ(run.out, kBanner + AsShown(c.out, bbs.dir.Path("c"))) << run.Describe();
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    bbs.ExpectUntouched();
  }
}

TEST(RemoverE2eTest, SkippedAreasAndWarningsGiveExitLevel1) {
  Bbs bbs;
  // A record with no name and no path: an unused area, which gets no line and no warning.
  bbs.filesRa.Add(FilesRaRecord());                                     // 1: unused
  bbs.filesRa.Add(FilesRaRecord::Area("No directory", "\\FILES\\GONE"));  // 2
  bbs.AddArea("Excluded", "FILES/EXCL", V2Block(2) + kBody);            // 3
  bbs.filesRa.Add(FilesRaRecord::Area("No list", "\\FILES\\EMPTY"));   // 4
  bbs.dir.MakeDir("c/FILES/EMPTY");
  bbs.AddArea("Upload", "FILES/UPLOAD/", V2Block(9) + kBody);           // 5: trailing backslash
  bbs.filesRa.Add(FilesRaRecord().Name("Empty directory"));            // 6
  bbs.AddArea("Plain", "FILES/PLAIN", kBody);                          // 7
  // Area 0 and area 250 do not exist and the empty entry means nothing, so only area 3 is skipped,
  // silently.
  bbs.cfg.excludedAreas = "0, 3,,250";
  bbs.Write();
  // Seven records, so the area numbers in the expected messages are those in the comments above.
  ASSERT_EQ(bbs.filesRa.Count(), 7);

  // The warnings for areas 2 and 4 come before area 5's line, area 6's after it, and the warnings
  // alone raise the exit level to 1.
  const RunResult run = bbs.Del({"-2"}).Run();
  EXPECT_EQ(run.out, kBanner + Choice(2) + Heading(2) +
                         AsShown("WARNING!! -> Directory not found for file area 2.\n"
                                 "             'C:\\FILES\\GONE' was looked for as '<c>/FILES/GONE'.\n"
                                 "WARNING!! -> FILES.BBS not found for file area 4.\n"
                                 "             'C:\\FILES\\EMPTY\\files.bbs' was looked for as '<c>/FILES/EMPTY/files.bbs'.\n",
                                 bbs.dir.Path("c")) +
                         AreaLine(5, "Upload", true) + "WARNING!! -> Directory not found for file area 6.\n" +
                         "             No path is given.\n" + AreaLine(7, "Plain", false) + kClosing)
      << run.Describe();
  EXPECT_EQ(run.exitCode, 1) << run.Describe();
  EXPECT_EQ(bbs.List("FILES/EXCL"), V2Block(2) + kBody);
  EXPECT_EQ(bbs.List("FILES/UPLOAD"), kBody);
  EXPECT_EQ(bbs.List("FILES/PLAIN"), kBody);
  // An area without a list gets no file made for it.
  EXPECT_EQ(bbs.dir.List("c/FILES/EMPTY"), std::vector<std::string>{});
}

TEST(RemoverE2eTest, AlternateListsAndKeptBackups) {
  Bbs bbs;
  const std::string cdList = V2Block(4) + "CD1.ZIP       On the disc\n";
  const std::string ownList = V2Block(3) + kBody;
  // Its directory is on drive D:, but its list is FILES.1 in the alternate directory, named by its
  // area number.
  bbs.filesRa.Add(FilesRaRecord::Area("CD-ROM", "D:\\CD"));  // 1: its list is FILES.1 in C:\LISTS
  bbs.AddArea("Own list", "FILES/OWN", ownList);            // 2: no files.2 in the alternate directory
  bbs.dir.WriteFile("c/LISTS/FILES.1", cdList);
  bbs.dir.MakeDir("d/CD");
  bbs.cfg.altFileListPath = "C:\\LISTS\\";
  bbs.cfg.keepBackupFiles = "1";
  bbs.Write();

  // Two drive mappings, joined by ';', so both C: and D: resolve.
  const RunResult run = bbs.Del({"-2"}).Drives("C=" + bbs.dir.Path("c") + ";D=" + bbs.dir.Path("d")).Run();
  EXPECT_EQ(run.out, kBanner + Choice(2) + Heading(2) + AreaLine(1, "CD-ROM", true) + AreaLine(2, "Own list", true) +
                         kClosing)
      << run.Describe();
  EXPECT_EQ(run.exitCode, 0) << run.Describe();
  // The four-line header is gone and the one entry stays, as DOS text.
  EXPECT_EQ(bbs.dir.ReadFile("c/LISTS/FILES.1"), CRLF("CD1.ZIP       On the disc\n"));
  EXPECT_EQ(Printable(bbs.dir.ReadFile("c/LISTS/files1.bak")), Printable(cdList));
  EXPECT_EQ(bbs.List("FILES/OWN"), kBody);
  EXPECT_EQ(Printable(bbs.dir.ReadFile("c/FILES/OWN/files.bak")), Printable(ownList));
  // The backup of an alternate list is named after its area number, files1.bak, in the alternate
  // directory; an area's own list keeps its backup as files.bak beside it.
  EXPECT_EQ(bbs.dir.List("c/LISTS"), (std::vector<std::string>{"FILES.1", "files1.bak"}));
  EXPECT_EQ(bbs.dir.List("c/FILES/OWN"), (std::vector<std::string>{"FILES.BBS", "files.bak"}));

  // A missing alternate directory is not used and not reported.
  Bbs second;
  second.AddArea("Own list", "FILES/OWN", ownList);
  // Area 1's list would be FILES.1 in C:\NOWHERE; since that directory is missing, the area's own
  // FILES.BBS is used with no warning.
  second.cfg.altFileListPath = "C:\\NOWHERE";
  second.Write();
  const RunResult quiet = second.Del({"-2"}).Run();
  EXPECT_EQ(quiet.out, kBanner + Choice(2) + Heading(2) + AreaLine(1, "Own list", true) + kClosing)
      << quiet.Describe();
  EXPECT_EQ(quiet.exitCode, 0) << quiet.Describe();
}

TEST(RemoverE2eTest, ANewListThatCannotBeCreatedLeavesTheListWhole) {
  TwoGenerations bbs;
  // Only area 2's directory is read-only; area 1 has no v2 header, so nothing needs writing there.
  ReadOnlyDir readOnly(bbs.dir.Path("c/FILES/NEW"));
  FIXTURES_SKIP_UNLESS_READY(readOnly);
  const RunResult run = bbs.Del({"-2"}).Run();
  // Everything before the error is compared whole; the error is checked only as far as its fixed
  // part.
  EXPECT_EQ(run.out.substr(0, run.out.find("ERROR")),
            kBanner + Choice(2) + Heading(2) + AreaLine(1, "Old headers", false))
      << run.Describe();
  // The second line is the host's reason, which depends on how the directory was made read-only.
  ASSERT_NE(run.out.find("ERROR"), std::string::npos) << run.Describe();
  const std::string error = "ERROR!!   -> Cannot write to a new 'C:\\FILES\\NEW\\files.bbs'.\n             ";
  EXPECT_EQ(run.out.substr(run.out.find("ERROR"), error.size()), error) << run.Describe();
  // The run ends after the error with an empty row and no closing rule.
  EXPECT_EQ(run.out.substr(run.out.size() - 2), "\n\n") << run.Describe();
  EXPECT_EQ(run.exitCode, 2) << run.Describe();
  EXPECT_EQ(bbs.List("FILES/NEW"), bbs.v2List);
  EXPECT_EQ(bbs.dir.List("c/FILES/NEW"), std::vector<std::string>{"FILES.BBS"});
}

// Lists as sysops have them, for the round trips through mavik.
std::vector<std::pair<std::string, std::string>> FixtureLists() {
  return {
      {"plain", kBody},
      {"LF line ends", "A.ZIP         One\n              +more\nB.ZIP         Two\n"},
      {"stray CRs", "A.ZIP     One\r\r\nB.ZIP\rC.ZIP Two\r\n\r"},
      {"Ctrl-Z and bytes after it", CRLF("A.ZIP   One\nB.ZIP   Two\n") + "\x1A" + "C.ZIP   garbage\r\n\x1A\x1A"},
      {"long lines", "LONG.ZIP " + std::string(291, 'd') + "\r\n" + std::string(254, 'e') + "\r\n" +
                         std::string(255, 'f') + "\r\n" + std::string(256, 'g') + "\r\nHUGE.ZIP " +
                         std::string(1200, 'h') + "\r\nEND.ZIP\r\n"},
      {"no final newline", CRLF("A.ZIP   One\n") + "B.ZIP   Two"},
      {"empty", ""},
      {"blank lines, tabs and CP437", CRLF("\n\nA.ZIP\tTab\there\n \xB0\xB1\xB2\xDB \x81" "ber \xE1" "eta\n\n")},
      {"a line of 78 characters ending in 0xFF below line 15",
       CRLF("A.ZIP\nB.ZIP\nC.ZIP\nD.ZIP\nE.ZIP\nF.ZIP\nG.ZIP\nH.ZIP\nI.ZIP\nJ.ZIP\nK.ZIP\nL.ZIP\nM.ZIP\nN.ZIP\nO.ZIP\n"
            "P.ZIP\n") +
           std::string(78, '-') + "\xFF\r\n"},
  };
}

// The custom header of the round trip; its header is expected to take four lines of 80 bytes and
// the end mark, 4 * 80 + 1 bytes.
const char* const kCustomTemplate =
    " ------------------------------------------------------------------------------\r\n"
    "  @FANAME@                                              @MAVIK@\r\n"
    "  @CNT@ files, @BYTC@ bytes                             @DT@ @TM@\r\n"
    " ------------------------------------------------------------------------------\r\n";

// mavik puts a header on every list, mavikdel takes it off again: the lists
// come back with their own lines exactly, as DOS text.
TEST(RemoverE2eTest, RoundTripThroughMavik) {
  struct Case {
    std::string headerStyle;
    std::string removeSwitch;
  };
  // Header style and deleting switch; every case, including the two with the v1 switch, expects
  // each area's header to be found and deleted.
  const std::vector<Case> cases = {{"1", "-2"}, {"2", "-2"}, {"3", "-2"}, {"1", "-1"}, {"2", "/1"}};
  std::vector<std::pair<std::string, std::string>> lists = FixtureLists();
  const std::vector<RealList> realLists = RealLists();
  ASSERT_FALSE(realLists.empty());
  // The fixture lists come first, so their area numbers stay the same whatever real lists there
  // are.
  for (const RealList& real : realLists) lists.emplace_back(real.name, real.bytes);

  for (const Case& c : cases) {
    SCOPED_TRACE("header style " + c.headerStyle + ", mavikdel " + c.removeSwitch);
    Bbs bbs;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      bbs.AddArea("Area " + std::to_string(i + 1), "FILES/A" + std::to_string(i + 1), lists[i].second);
    }
    bbs.cfg.headerStyle = c.headerStyle;
    if (c.headerStyle == "3") bbs.dir.WriteFile("c/MAVIK/mavik.hdr", kCustomTemplate);
    bbs.Write();

    const RunResult mavik = bbs.Program("mavik", {}).Run();
    ASSERT_EQ(mavik.exitCode, 0) << mavik.Describe();
    // Nine lines for styles 1 and 2, four for the custom template, each 80 bytes plus the one
    // end-mark byte.
    const std::size_t headerBytes = c.headerStyle == "3" ? 4 * 80 + 1 : 9 * 80 + 1;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const std::string list = bbs.List("FILES/A" + std::to_string(i + 1));
      // Checks mavik's work first; ASSERT stops the case so a mavik fault is not reported as a
      // mavikdel one.
      ASSERT_EQ(list.substr(headerBytes), AsDosText(lists[i].second)) << lists[i].first << " after mavik";
    }

    const RunResult del = bbs.Del({c.removeSwitch}).Run();
    EXPECT_EQ(del.exitCode, 0) << del.Describe();
    // The switch's last character gives the version: "-2" gives '2' - '0', 2, and "/1" gives 1.
    const int version = c.removeSwitch.back() - '0';
    std::string table;
    for (std::size_t i = 0; i < lists.size(); ++i) table += AreaLine(static_cast<int>(i) + 1, "Area " + std::to_string(i + 1), true);
    EXPECT_EQ(del.out, kBanner + Choice(version) + Heading(version) + table + kClosing) << del.Describe();
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const std::string directory = "FILES/A" + std::to_string(i + 1);
      EXPECT_EQ(Printable(bbs.List(directory)), Printable(AsDosText(lists[i].second))) << lists[i].first;
      EXPECT_EQ(bbs.dir.List("c/" + directory), std::vector<std::string>{"FILES.BBS"}) << lists[i].first;
    }
  }
}

// A list of about 40 MB with a header block: wide enough a window to send
// SIGINT while the new list is being written.
std::string BigList() {
  // A nine-line header block, then numbered lines until 40 MiB is reached; the last line
  // overshoots by less than one line, so the 41 MiB reserve avoids a reallocation.
  std::string list = V2Block(9);
  list.reserve(41u << 20);
  char line[96];
  for (int i = 0; list.size() < (40u << 20); ++i) {
    std::snprintf(line, sizeof line, "F%07d.ZIP  A file of the big area, number %07d, with some words\r\n", i, i);
    list += line;
  }
  return list;
}

TEST(RemoverE2eTest, CtrlCWhileAListIsRewrittenLeavesItAsItWas) {
  Bbs bbs;
  const std::string big = BigList();
  bbs.AddArea("Small", "FILES/SMALL", V2Block(2) + kBody);
  bbs.AddArea("Big", "FILES/BIG", big);
  bbs.AddArea("After", "FILES/AFTER", V2Block(2) + kBody);
  bbs.cfg.keepBackupFiles = "1";
  bbs.Write();

  // The signal goes once the temporary list passes 1 MiB, with most of the 40 MiB still to copy.
  const RunResult run = bbs.Del({"-2"})
                            // Well into the copy, so the area line with its status is out.
                            .SignalWhen(SIGINT, FileLargerThan(bbs.dir.Path("c/FILES/BIG/files.$$$"), 1u << 20))
                            .Timeout(std::chrono::seconds(120))
                            .Run();
  // The break warning follows the big area's line; the closing rule and DONE never come.
  EXPECT_EQ(run.out, kBanner + Choice(2) + Heading(2) + AreaLine(1, "Small", true) + AreaLine(2, "Big", true) +
                         "WARNING!! -> Break detected.  Please review FILES.BBS files.\n\n")
      << run.Describe();
  // Even with backups kept, the interrupted area leaves neither a backup nor the temporary list.
  EXPECT_EQ(run.exitCode, 1) << run.Describe();
  EXPECT_TRUE(bbs.List("FILES/BIG") == big) << "the big list changed";
  EXPECT_EQ(bbs.dir.List("c/FILES/BIG"), std::vector<std::string>{"FILES.BBS"});
  // The area before was done, the one after never started.
  EXPECT_EQ(bbs.List("FILES/SMALL"), kBody);
  EXPECT_EQ(bbs.List("FILES/AFTER"), V2Block(2) + kBody);
}

// A list of `bytes` bytes: a header block and lines of 64 bytes, CR LF.
std::string ListOfSize(std::size_t bytes) {
  // Numbered lines while another line still fits, then resize cuts or pads with '-' to exactly
  // `bytes`, so ListOfSize(200000) is 200000 bytes whatever the line length.
  std::string list = V2Block(2);
  char line[80];
  for (int i = 0; list.size() + 64 <= bytes; ++i) {
    std::snprintf(line, sizeof line, "F%07d.ZIP  %-50s\r\n", i, "a file on a nearly full disk");
    list += line;
  }
  list.resize(bytes, '-');
  return list;
}

// The area's directory on a tmpfs of 1 MiB, filled to leave little room.
struct FullDisk : Bbs {
  // Declared after the Bbs base, so dir exists when its path is taken; the mount lives as long as
  // the test's installation.
  SmallTmpfs disk{dir.Path("c/DISK"), 1u << 20};
  void AddArea(const std::string& list) {
    // Where the disk could not be mounted no area is added; the tests skip on Ready before relying
    // on it.
    if (disk.Ready()) Bbs::AddArea("Nearly full", "DISK/AREA", list);
  }
  std::string List() const { return Bbs::List("DISK/AREA"); }
  std::vector<std::string> Names() const { return dir.List("c/DISK/AREA"); }
};

TEST(RemoverE2eTest, InsufficientDiskSpaceSkipsTheArea) {
  // With backups kept the missing room is reported for files.bak, otherwise for the temporary
  // file.
  for (const std::string keep : {"0", "1"}) {
    SCOPED_TRACE("Keep Backup Files " + keep);
    FullDisk bbs;
    FIXTURES_SKIP_UNLESS_READY(bbs.disk);
    const std::string list = ListOfSize(200000);
    bbs.AddArea(list);
    bbs.cfg.keepBackupFiles = keep;
    bbs.Write();
    // Fill leaves about 64 KiB free and returns what is free, which must be less than the 200000
    // bytes the space test asks for.
    ASSERT_LT(bbs.disk.Fill(64 << 10), list.size());

    const RunResult run = bbs.Del({"-2"}).Run();
    EXPECT_EQ(run.out, kBanner + Choice(2) + Heading(2) +
                           (keep == "1" ? "WARNING!! -> Insufficient disk space for files.bak in file area 1.\n"
                                        : "WARNING!! -> Insufficient disk space for temporary file in file area 1.\n") +
                           "             A minimum of 200000 bytes of free disk space (equal to size of\n"
                           "             files.bbs) is needed to process this file area.\n" +
                           kClosing)
        << run.Describe();
    EXPECT_EQ(run.exitCode, 1) << run.Describe();
    EXPECT_TRUE(bbs.List() == list);
    EXPECT_EQ(bbs.Names(), std::vector<std::string>{"FILES.BBS"});
  }
}

// A FILES.BAK as large as the list already on the nearly full disk, with backups not kept.
TEST(RemoverE2eTest, AStaleBackupIsDeletedAndTheAreaProcessedWithoutTheSpaceTest) {
  FullDisk bbs;
  FIXTURES_SKIP_UNLESS_READY(bbs.disk);
  const std::string list = ListOfSize(200000);
  bbs.AddArea(list);
  // A stale backup as large as the list; deleting it frees more than the new list needs.
  bbs.dir.WriteFile("c/DISK/AREA/FILES.BAK", list);
  bbs.Write();
  ASSERT_LT(bbs.disk.Fill(64 << 10), list.size());

  // Deleting the old backup makes the room the new list needs.
  const RunResult run = bbs.Del({"-2"}).Run();
  EXPECT_EQ(run.out, kBanner + Choice(2) + Heading(2) + AreaLine(1, "Nearly full", true) + kClosing)
      << run.Describe();
  EXPECT_EQ(run.exitCode, 0) << run.Describe();
  // The area's list loses its two-line header, 161 bytes, and the backup is gone.
  EXPECT_TRUE(bbs.List() == list.substr(2 * 80 + 1));
  EXPECT_EQ(bbs.Names(), std::vector<std::string>{"FILES.BBS"});
}

// A write that fails on a full disk ends the run; the list stays whole.
TEST(RemoverE2eTest, AFullDiskWhileWritingLeavesTheListWhole) {
  struct Case {
    std::string what;
    std::string list;
    std::string staleBackup;  ///< empty: none
    std::uint64_t leaveFree;
    bool headerFound;
  };
  // 51200 rows of "a\n", 102400 bytes, which become 153600 as CR LF.
  std::string lfOnly;
  while (lfOnly.size() < 102400) lfOnly += "a\n";  // grows by half when written as CR LF
  const std::vector<Case> cases = {
      {"old backup too small to make room", ListOfSize(200000), "old", 64 << 10, true},
      {"list grows from LF to CR LF", lfOnly, "", 120 << 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FullDisk bbs;
    FIXTURES_SKIP_UNLESS_READY(bbs.disk);
    bbs.AddArea(c.list);
    if (!c.staleBackup.empty()) bbs.dir.WriteFile("c/DISK/AREA/files.bak", c.staleBackup);
    bbs.Write();
    const std::uint64_t free = bbs.disk.Fill(c.leaveFree);
    // Less room than the new list needs, so the write must fail whatever the space test decided.
    ASSERT_LT(free, AsDosText(c.list).size());

    const RunResult run = bbs.Del({"-2"}).Run();
    EXPECT_EQ(run.out, kBanner + Choice(2) + Heading(2) + AreaLine(1, "Nearly full", c.headerFound) +
                           "ERROR!!   -> Cannot write to a new 'C:\\DISK\\AREA\\files.bbs'.\n"
                           "             No space left on device\n\n")
        << run.Describe();
    EXPECT_EQ(run.exitCode, 2) << run.Describe();
    EXPECT_TRUE(bbs.List() == c.list) << "the list changed";
    EXPECT_EQ(bbs.Names(), std::vector<std::string>{"FILES.BBS"});
  }
}

}  // namespace
}  // namespace fixtures
