// No input can make mavik lose a line of a list: bytes that end a DOS text
// line in names and settings, and outputs that name an input. Through the
// real binaries, whole files compared byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "installation.h"

namespace fixtures {
namespace {

// Runs mavikdel -2 in C:\MAVIK with the same drive map and no colour as Installation::Mavik(), but
// with no pinned clock.
Runner MavikDel(const Installation& install) {
  Runner runner(BinaryPath("mavikdel"));
  runner.WorkingDir(install.dir.Path("c/MAVIK")).Drives("C=" + install.dir.Path("c")).NoColor().Args({"-2"});
  return runner;
}

// Every byte that ends or breaks a DOS text line a blank, as in the outputs.
std::string Blanked(std::string text) {
  // Each of LF, CR, Ctrl-Z and NUL becomes one space, so the length is kept: "Line\nfeed" gives
  // "Line feed". Text placed with At() therefore lands at the same columns as the raw name would.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\x1A' || c == '\0'; },
                  ' ');
  return text;
}

// True when the text is sound DOS text: CR only before LF, LF only after CR,
// no Ctrl-Z and no NUL.
bool IsCleanDosText(const std::string& text) {
  // Empty text passes. "A\r\nB" passes; "A\nB" fails at the LF because the byte before it is 'A';
  // a CR as the last byte fails because no LF follows it.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\x1A' || c == '\0') return false;
    if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// A four-line template for header style 3, using @FANAME@, @MAVIK@, @BBS@ and @SYSOP@.
const std::string kCustomTemplate =
    " @FANAME@                                   @MAVIK@\r\n"
    " @BBS@\r\n"
    " @SYSOP@\r\n"
    " -----------------------------------------------------------------------------\r\n";

// The expected result of kCustomTemplate: four 78-character lines with CR LF, and the 0xFF end
// mark before the last CR LF. That makes 4 * 80 + 1 = 321 bytes, the style-3 headerBytes.
std::string CustomHeader(const std::string& areaName, const std::string& bbsName, const std::string& sysopName) {
  return At(At(kSpaces78, 1, areaName), 44, "Mavikline v2.1") + "\r\n" + At(kSpaces78, 1, bbsName) + "\r\n" +
         At(kSpaces78, 1, sysopName) + "\r\n" + " " + std::string(77, '-') + "\xFF\r\n";
}

TEST(MavikLineSafetyTest, LineEndsInNamesStayOffTheLinesAndEveryListComesBack) {
  // The explicit length keeps the embedded NUL; the headers expect it blanked, as "The BBS".
  const std::string bbsName("The\0BBS", 7);
  const std::string sysopName("Sam\0Sysop", 9);
  // Each name holds one line-breaking byte; the last holds all four.
  const std::vector<std::string> names = {"Ctrl-Z\x1Ahere", "Line\nfeed", "Carriage\rreturn",
                                          std::string("Nul\0byte", 8), std::string("All\x1A\n\r\0four", 11)};
  // Each header style gets a fresh installation, so no style sees another's lists.
  for (const std::string style : {"1", "2", "3"}) {
    SCOPED_TRACE("header style " + style);
    Installation install;
    install.cfg.headerStyle = style;
    install.cfg.bbsName = bbsName;
    install.cfg.sysopName = sysopName;
    install.cfg.masterFilelistPath = "ALLFILES.TXT";
    install.cfg.asciiBulletinPath = "AREAS.ASC";
    install.cfg.ansiBulletinPath = "AREAS.ANS";
    std::vector<std::string> lists;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      // The first entry carries a continuation line starting with a space, which must also survive
      // both runs and the removal.
      lists.push_back("ONE" + n + ".ZIP      The first file\r\n continued\r\nTWO" + n + ".ZIP      The second\r\n");
      install.AddArea(names[i], "AREA" + n, lists.back());
    }
    if (style == "3") install.dir.WriteFile("c/MAVIK/MAVIK.HDR", kCustomTemplate);
    install.Write();

    // Two runs: the second reads the lists as the first left them.
    for (const char* when : {kRunTime, "2026-12-13 09:30:00"}) {
      // The second run reads lists that already carry the first run's header. It must replace that
      // header, not add another. The expected header therefore shows only the second run's date
      // and time.
      const RunResult result = install.Mavik(when).Run();
      ASSERT_EQ(result.exitCode, 0) << result.Describe();
    }
    // Each header line is 78 characters plus CR LF, 80 bytes, plus one end mark: 9 * 80 + 1 = 721
    // for the standard header, 321 for the custom one.
    const std::size_t headerBytes = style == "3" ? 4 * 80 + 1 : 9 * 80 + 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE("area " + Printable(names[i]));
      const std::string list = install.dir.ReadFile("c/AREA" + std::to_string(i + 1) + "/FILES.BBS");
      const std::string header =
          style == "3" ? CustomHeader(Blanked(names[i]), "The BBS", "Sam Sysop")
                       : StandardHeader(style == "2", "The BBS", Blanked(names[i]), 2, "0", "0", "12-13-26", "09:30 AM");
      ASSERT_EQ(header.size(), headerBytes);
      // The whole list must be the new header followed by the original bytes unchanged.
      EXPECT_EQ(Printable(list), Printable(header + lists[i]));
    }
    const std::string bulletin = install.dir.ReadFile("c/MAVIK/AREAS.ASC");
    const std::string master = install.dir.ReadFile("c/MAVIK/ALLFILES.TXT");
    for (const std::string* output : {&bulletin, &master}) {
      // The bulletin is checked from its second byte on, the master list from its first.
      EXPECT_TRUE(IsCleanDosText(output->substr(output == &bulletin ? 1 : 0))) << Printable(*output);
    }
    for (const std::string& name : names) {
      char line[96];
      // The expected bulletin row: five spaces, the blanked name left-aligned in 45 columns, then
      // 0 right-aligned in 9 columns and 2 in 14.
      std::snprintf(line, sizeof line, "     %-45s%9d%14d\r\n", Blanked(name).c_str(), 0, 2);
      EXPECT_NE(bulletin.find(line), std::string::npos) << Printable(line);
    }
    // The master list must open with the same header bytes as area 1's list.
    EXPECT_EQ(Printable(master.substr(0, headerBytes)),
              Printable(install.dir.ReadFile("c/AREA1/FILES.BBS").substr(0, headerBytes)));

    // After two mavik runs, one mavikdel -2 must give back every list byte for byte. Each area
    // directory must then hold only FILES.BBS, with no backup or temporary file left.
    const RunResult del = MavikDel(install).Run();
    ASSERT_EQ(del.exitCode, 0) << del.Describe();
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::string directory = "c/AREA" + std::to_string(i + 1);
      EXPECT_EQ(Printable(install.dir.ReadFile(directory + "/FILES.BBS")), Printable(lists[i])) << i + 1;
      EXPECT_EQ(install.dir.List(directory), std::vector<std::string>{"FILES.BBS"});
    }
  }
}

// Every file of the installation and its bytes, the run log aside.
std::map<std::string, std::string> Snapshot(const Installation& install) {
  // Keys are the paths ListTree gives; mavik.err is left out because a refused run writes its log
  // there.
  std::map<std::string, std::string> files;
  for (const std::string& path : install.dir.ListTree()) {
    if (path != "c/MAVIK/mavik.err") files[path] = install.dir.ReadFile(path);
  }
  return files;
}

TEST(MavikLineSafetyTest, AnOutputThatNamesAnInputIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    std::function<void(Installation&)> setUp;
    std::vector<std::string> message;
  };
  // The three-line message. The second and third lines are indented 13 spaces, the width of
  // "ERROR!!   -> ", so the input lines up under the output.
  const auto lines = [](const std::string& output, const std::string& input) {
    return std::vector<std::string>{"ERROR!!   -> " + output + " would overwrite", "             " + input + ".",
                                    "             Give the output a path of its own with MAVIKCFG.EXE."};
  };
  // Each case sets one output to collide with an input or another output. Area 1 is Games and area
  // 2 is Tools, from the AddArea calls below.
  const Case cases[] = {
      {"an area's list", [](Installation& i) { i.cfg.masterFilelistPath = "C:\\GAMES\\FILES.BBS"; },
       lines("Masterfile list 'C:\\GAMES\\FILES.BBS'", "the file list of file area 1 'C:\\GAMES\\files.bbs'")},
      {"an area's list spelled in other case", [](Installation& i) { i.cfg.ansiBulletinPath = "c:\\games\\Files.Bbs"; },
       lines("ANSI bulletin 'c:\\games\\Files.Bbs'", "the file list of file area 1 'C:\\GAMES\\files.bbs'")},
      {"a FILES.n",
       [](Installation& i) {
         // With an alternate list directory, C:\ALT\FILES.2 is area 2's list, so an output naming
         // it must be refused.
         i.cfg.altFileListPath = "C:\\ALT";
         i.dir.WriteFile("c/ALT/FILES.2", "CD.ZIP       On the disc\r\n");
         i.cfg.asciiBulletinPath = "C:\\ALT\\FILES.2";
       },
       lines("ASCII bulletin 'C:\\ALT\\FILES.2'", "the file list of file area 2 'C:\\ALT\\files.2'")},
      {"an excluded area's list",
       [](Installation& i) {
         // Area 2 is excluded, yet its list is still guarded.
         i.cfg.excludedAreas = "2";
         i.cfg.masterFilelistPath = "C:\\TOOLS\\FILES.BBS";
       },
       lines("Masterfile list 'C:\\TOOLS\\FILES.BBS'", "the file list of file area 2 'C:\\TOOLS\\files.bbs'")},
      {"an area's backup", [](Installation& i) { i.cfg.masterFilelistPath = "C:\\TOOLS\\FILES.BAK"; },
       lines("Masterfile list 'C:\\TOOLS\\FILES.BAK'", "the backup list of file area 2 'C:\\TOOLS\\files.bak'")},
      {"an area's temporary list", [](Installation& i) { i.cfg.masterFilelistPath = "\\TOOLS\\FILES.$$$"; },
       lines("Masterfile list '\\TOOLS\\FILES.$$$'", "the temporary list of file area 2 'C:\\TOOLS\\files.$$$'")},
      {"a second name of a list",
       [](Installation& i) {
         // A hard link gives the same file under another name, so only a file-identity check
         // catches it. It runs after AddArea has created GAMES/FILES.BBS.
         ASSERT_EQ(link(i.dir.Path("c/GAMES/FILES.BBS").c_str(), i.dir.Path("c/MAVIK/LINKED.TXT").c_str()), 0);
         i.cfg.masterFilelistPath = "LINKED.TXT";
       },
       lines("Masterfile list 'LINKED.TXT'", "the file list of file area 1 'C:\\GAMES\\files.bbs'")},
      {"MAVIK.CFG", [](Installation& i) { i.cfg.ansiBulletinPath = "C:\\MAVIK\\MAVIK.CFG"; },
       lines("ANSI bulletin 'C:\\MAVIK\\MAVIK.CFG'", "the configuration file 'mavik.cfg'")},
      {"FILES.RA", [](Installation& i) { i.cfg.masterFilelistPath = "c:\\ra\\files.ra"; },
       lines("Masterfile list 'c:\\ra\\files.ra'", "FILES.RA 'C:\\RA\\files.ra'")},
      {"the top file",
       [](Installation& i) {
         i.dir.WriteFile("c/MAVIK/TOP.TXT", "Welcome to the file areas\r\n");
         i.cfg.masterFilelistPath = "ALLFILES.TXT";
         i.cfg.topFilePath = "TOP.TXT";
         i.cfg.asciiBulletinPath = "C:\\MAVIK\\top.txt";
       },
       lines("ASCII bulletin 'C:\\MAVIK\\top.txt'", "the top file 'TOP.TXT'")},
      {"MAVIK.HDR",
       [](Installation& i) {
         i.cfg.headerStyle = "3";
         i.dir.WriteFile("c/MAVIK/MAVIK.HDR", kCustomTemplate);
         i.cfg.masterFilelistPath = "mavik.hdr";
       },
       lines("Masterfile list 'mavik.hdr'", "the header file 'mavik.hdr'")},
      {"one output over another",
       [](Installation& i) {
         i.cfg.masterFilelistPath = "ALLFILES.TXT";
         i.cfg.asciiBulletinPath = "C:\\MAVIK\\allfiles.txt";
       },
       lines("ASCII bulletin 'C:\\MAVIK\\allfiles.txt'", "the Masterfile list 'ALLFILES.TXT'")},
  };
  // Every case starts from a fresh installation with the same two areas before its own setUp.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    install.AddArea("Games", "GAMES", "GAME.ZIP     A game\r\n");
    install.AddArea("Tools", "TOOLS", "TOOL.ZIP     A tool\r\n");
    c.setUp(install);
    install.Write();
    // Taken after Write(), so any file the run creates, changes or removes (other than the log)
    // shows up as a difference.
    const std::map<std::string, std::string> before = Snapshot(install);

    const RunResult result = install.Mavik().Run();
    EXPECT_EQ(result.exitCode, 2) << result.Describe();
    const std::vector<std::string> shown = SplitLines(result.out);
    // The three message lines must appear consecutively somewhere in the screen output.
    const auto at = std::search(shown.begin(), shown.end(), c.message.begin(), c.message.end());
    EXPECT_NE(at, shown.end()) << result.Describe();
    // The log must hold exactly the kRunTime heading and the message lines, each ended with CR LF.
    std::string logged = kRunLogHeading;
    for (const std::string& line : c.message) logged += line + "\r\n";
    EXPECT_EQ(install.Log(), logged);
    EXPECT_EQ(Snapshot(install), before);
  }
}

}  // namespace
}  // namespace fixtures
