// mavik's custom headers, master file list and summary bulletins, through the
// real binary, compared byte for byte.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>

#include "installation.h"

namespace fixtures {
namespace {

// Concatenates text the given number of times, so Repeat(" @MAVIK@\r\n", 16) gives a sixteen-line
// template; a count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Pads with spaces on the right up to width and never cuts: Pad("Games", 45) is "Games" and 40
// blanks, while text already longer than width comes back unchanged.
std::string Pad(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

const std::string kGamesList =
    "NEW.ZIP      A new file\r\n"
    "OLD.ZIP      An old file\r\n"
    " a continuation line\r\n"
    "GONE.ZIP     Gone file\r\n"
    "LONG.ZIP     Word01 Word02 Word03 Word04 Word05 Word06 Word07 Word08 Word09 Word10\r\n"
    "-----\r\n"
    "LONGFILENAME.ZIP A long name\r\n"
    "BARE.ZIP\r\n";

// The master file list's lines for kGamesList, made from the layout: name,
// size, date and new mark, or the missing text, then the description.
const std::string kGamesEntries =
    "NEW.ZIP         1234 12-02-26* A new file\r\n"
    "OLD.ZIP          100 12-01-26  An old file\r\n"
    " a continuation line\r\n"
    "GONE.ZIP     MISSING           Gone file\r\n"
    "LONG.ZIP        2048 01-05-01  Word01 Word02 Word03 Word04 Word05 Word06 Word07 \r\n" +
    std::string(31, ' ') + "Word08 Word09 Word10\r\n"
    "-----\r\n"
    "LONGFILENAME.ZIP       7 03-03-92  A long name\r\n"
    "BARE.ZIP           0 03-03-92  \r\n";

// Gives every test below the same two areas and all three outputs; each test changes cfg or writes
// extra files before Write(), which puts the installation on disk for the run.
struct OutputsInstallation : Installation {
  OutputsInstallation() {
    cfg.bbsName = "The Big BBS";
    cfg.masterFilelistPath = "ALLFILES.TXT";
    cfg.asciiBulletinPath = "C:\\MAVIK\\FILEAREA.ASC";
    cfg.ansiBulletinPath = "FILEAREA.ANS";
    cfg.newFileDays = "10";  // cutoff 2 December 2026
    cfg.wrapDescriptions = "1";
    // Five of the six listed files exist, which gives 1234 + 100 + 2048 + 7 + 0 = 3389 bytes. The
    // last argument reappears as the "20" level in the headers. With the run on 12-12-26 and a
    // ten-day window, NEW.ZIP (2 December) gets the new mark and OLD.ZIP (1 December) does not.
    AddArea("Games", "GAMES", kGamesList,
            {{"NEW.ZIP", 1234, {2026, 12, 2}},
             {"OLD.ZIP", 100, {2026, 12, 1}},
             {"LONG.ZIP", 2048, {2001, 1, 5}},
             {"LONGFILENAME.ZIP", 7, {1992, 3, 3}},
             {"BARE.ZIP", 0, {1992, 3, 3}}},
            20);
    // An area with an empty list: it gives the all-zero row in the bulletins and only a header in
    // the master file list.
    AddArea("Empty", "EMPTY", "");
  }
};

// Builds the expected ASCII bulletin. The Games row always shows 6 files and the Empty row zeros,
// so the total row repeats the Games figures. Names are left-justified in 45 columns, bytes take 9
// columns and files 14 (5 in the total row).
std::string AsciiBulletin(std::int64_t gamesBytes) {
  const std::string rule = " " + std::string(77, '-') + "\r\n";
  char games[128], empty[128], total[128];
  std::snprintf(games, sizeof games, "     %-45s%9lld%14d\r\n", "Games", static_cast<long long>(gamesBytes), 6);
  std::snprintf(empty, sizeof empty, "     %-45s%9d%14d\r\n", "Empty", 0, 0);
  std::snprintf(total, sizeof total, "     Total:                                       %9lld         %5d\r\n",
                static_cast<long long>(gamesBytes), 6);
  // " Mavikline v2.1  " is 17 characters and 8 blanks follow, so the 31-character title "The Big
  // BBS - File Area Summary" starts at column 25. The underline of 31 dashes below it is indented
  // by the same 25 blanks.
  return "\x0c\r\n Mavikline v2.1  " + std::string(8, ' ') + "The Big BBS - File Area Summary\r\n" +
         std::string(25, ' ') + std::string(31, '-') + "\r\n\r\n" +
         "     File Area                                        Bytes         Files\r\n" + rule + games + empty +
         rule + total;
}

// Both cases show that the top file's bytes head the master file list exactly as stored, with no
// line end added when the file lacks one.
TEST(MavikOutputsTest, MasterFileListAndBulletinsByteForByte) {
  struct Case {
    const char* name;
    std::string top;  // the top file's bytes; empty: no top file configured
  };
  const Case cases[] = {
      {"top file ending in a newline", "  Our files\r\n\r\n"},
      {"top file without a final newline", "  Our files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh installation for each case, so the second run never sees files left by the first.
    OutputsInstallation install;
    install.cfg.topFilePath = "TOP.TXT";
    install.dir.WriteFile("c/MAVIK/TOP.TXT", c.top);
    install.Write();
    const RunResult result = install.Mavik().Run();
    ASSERT_EQ(result.exitCode, 0) << result.Describe();

    // GONE.ZIP adds nothing because it is missing, and BARE.ZIP adds nothing because it is 0 bytes
    // long: 3389 in all.
    const std::int64_t bytes = 1234 + 100 + 2048 + 7;
    const std::string gamesHeader =
        StandardHeader(false, "The Big BBS", "Games", 6, std::to_string(bytes), "20", "12-12-26", "02:05 PM");
    const std::string emptyHeader = StandardHeader(false, "The Big BBS", "Empty", 0, "0", "0", "12-12-26", "02:05 PM");
    const std::string ascii = AsciiBulletin(bytes);
    EXPECT_EQ(Printable(install.dir.ReadFile("c/MAVIK/FILEAREA.ASC")), Printable(ascii));
    // Expected order in the master file list: the top file, then each area's header and entries,
    // each followed by a blank line pair. The ASCII bulletin comes last without its first byte,
    // the form feed. The Empty area contributes only its header.
    const std::string master =
        c.top + gamesHeader + kGamesEntries + "\r\n\r\n" + emptyHeader + "\r\n\r\n" + ascii.substr(1);
    EXPECT_EQ(Printable(install.dir.ReadFile("c/MAVIK/ALLFILES.TXT")), Printable(master));
    // The area's own list keeps its original lines under the new header; the reformatting seen in
    // kGamesEntries happens only in the master file list.
    EXPECT_EQ(install.dir.ReadFile("c/GAMES/FILES.BBS"), gamesHeader + kGamesList);

    // The screen table has the new-file column while the master file list is on.
    const std::vector<std::string> lines = SplitLines(result.out);
    ASSERT_GT(lines.size(), 10u);
    // Row 8 of the screen output is the table heading. Compare it with the shorter heading checked
    // when the master file list cannot be created.
    EXPECT_EQ(lines[8], "         File Area                                 Bytes     Files      New");
    char area[96], total[96];
    // Area number in 4 columns, name in 38, bytes in 9, files in 10 and new files in 9. The new
    // count is 1 because only NEW.ZIP falls inside the ten-day window.
    std::snprintf(area, sizeof area, "%4d ... %-38s%9lld%10d%9d", 1, "Games", static_cast<long long>(bytes), 6, 1);
    std::snprintf(total, sizeof total, "         Total:                                %9lld     %5d    %5d",
                  static_cast<long long>(bytes), 6, 1);
    EXPECT_EQ(lines[10], area);
    EXPECT_EQ(lines[13], total);
  }
}

// The same figures as the ASCII bulletin, with colour escapes around each field. The rule is 77
// copies of a single byte, and the title's underline uses the first 31 of them. 3389 is
// right-aligned in 9 columns as five blanks followed by the digits.
TEST(MavikOutputsTest, AnsiBulletinByteForByte) {
  OutputsInstallation install;
  install.Write();
  ASSERT_EQ(install.Mavik().Run().exitCode, 0);
  std::string box;
  for (int i = 0; i < 77; ++i) box += '\xC4';
  const std::string expected =
      "\x1B[0;30;40m\x0c\r\n\x1B[1;32m Mavikline v2.1  \x1B[37m" + std::string(8, ' ') +
      "The Big BBS \x1B[31m- \x1B[37mFile Area Summary\r\n\x1B[32m" + std::string(25, ' ') + "\x1B[31m" +
      std::string(box, 0, 31) + "\r\n\r\n" +
      "\x1B[32m     File Area                                        Bytes         Files\r\n" +
      "\x1B[0;32m " + box + "\x1B[1;36m\r\n" +
      "     \x1B[1;36m" + Pad("Games", 45) + "\x1B[37m     3389\x1B[33m             6\r\n" +
      "     \x1B[1;36m" + Pad("Empty", 45) + "\x1B[37m        0\x1B[33m             0\r\n" +
      "\x1B[0;32m " + box + "\x1B[1;32m\r\n" +
      "     Total:                                       \x1B[37m     3389         \x1B[33m    6\x1B[0;37m\r\n";
  EXPECT_EQ(Printable(install.dir.ReadFile("c/MAVIK/FILEAREA.ANS")), Printable(expected));
}

// The master file list's directory does not exist. The run only warns and ends with exit code 1:
// in these tests a warning gives 1 and an error gives 2.
TEST(MavikOutputsTest, OutputsThatCannotBeCreatedAreLeftOut) {
  OutputsInstallation install;
  install.cfg.masterFilelistPath = "C:\\NODIR\\ALL.TXT";
  install.Write();
  const RunResult result = install.Mavik().Run();
  EXPECT_EQ(result.exitCode, 1) << result.Describe();
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                               "WARNING!! -> Problem creating Masterfile list 'C:\\NODIR\\ALL.TXT'.\r\n");
  // No new-file column, and the ASCII bulletin is written but appended nowhere.
  EXPECT_NE(result.out.find("         File Area                                    Bytes           Files"),
            std::string::npos);
  // The ASCII bulletin is still complete, with the same 3389-byte total as when the master file
  // list is written.
  EXPECT_EQ(install.dir.ReadFile("c/MAVIK/FILEAREA.ASC"), AsciiBulletin(3389));
  // Only the bulletins, the configuration and mavik.err remain in the directory: no master file
  // list and no temporary file.
  EXPECT_EQ(install.dir.List("c/MAVIK"),
            (std::vector<std::string>{"FILEAREA.ANS", "FILEAREA.ASC", "MAVIK.CFG", "mavik.err"}));
}

// Header style "3" takes the header from mavik.hdr. Each variable fills its own width, and the
// text after it keeps its column.
TEST(MavikOutputsTest, CustomHeaderInListsAndMasterFileList) {
  OutputsInstallation install;
  install.cfg.headerStyle = "3";
  install.cfg.asciiBulletinPath.clear();
  install.dir.WriteFile("c/MAVIK/mavik.hdr",
                        " @FANAME@  files: @CNT@\r\n"
                        "                              @^FANAME@                    @>MAVIK@\r\n"
                        "-@>FA@ @BYT@ bytes, level @LV@\r\n"
                        "\r\n");
  install.Write();
  const RunResult result = install.Mavik().Run();
  ASSERT_EQ(result.exitCode, 0) << result.Describe();
  const std::string list = install.dir.ReadFile("c/GAMES/FILES.BBS");
  // Four header lines of 78 columns plus CRLF, with the end-mark byte added to the last line: 80 +
  // 80 + 80 + 81 = 321 bytes above the unchanged list.
  ASSERT_EQ(list.size(), 321u + kGamesList.size());
  // "@>FA@" right-aligns area number 1 in its 5 columns, and "@BYT@" left-aligns 3389 in 5.
  // "@>MAVIK@" occupies columns 59 to 66, so the 14-character title ends at column 66 and starts
  // at 53. The blank fourth template line becomes 78 blanks and the end mark.
  const std::string expectedHeader =
      Pad(" Games     files: 6", 78) + "\r\n" +
      Pad(std::string(33, ' ') + "Games" + std::string(15, ' ') + "Mavikline v2.1", 78) + "\r\n" +
      Pad("-    1 3389  bytes, level 20", 78) + "\r\n" + std::string(78, ' ') + "\xFF\r\n";
  EXPECT_EQ(Printable(list.substr(0, 321)), Printable(expectedHeader));
  EXPECT_EQ(list.substr(321), kGamesList);
  const std::string master = install.dir.ReadFile("c/MAVIK/ALLFILES.TXT");
  // Without a top file, the master file list opens with the first area's header, identical to the
  // one in FILES.BBS.
  EXPECT_EQ(Printable(master.substr(0, 321)), Printable(expectedHeader));
}

// A template and a top file saved by a Linux editor in UTF-8 give the bytes
// of the same files saved in code page 437.
TEST(MavikOutputsTest, Utf8TemplateAndTopFileGiveTheBytesOfTheirCodePage437Twins) {
  // The code page 437 bytes of the header; the next line holds the same characters as UTF-8 text.
  const std::string cp437Header = " \xC9\xCD\xCD @FANAME@ \xCD\xCD\xBB\r\n \xBA \x10 @MAVIK@ \x11 \xFA caf\x82 \xFE \xBA\r\n";
  const std::string utf8Header = " ╔══ @FANAME@ ══╗\r\n ║ ► @MAVIK@ ◄ · café ■ ║\r\n";
  const std::string cp437Top = "\xDA\xC4\xC4\xBF Welcome \x01\r\n\xC0\xC4\xC4\xD9\r\n";
  // Starts with the UTF-8 byte order mark. Because the outputs compare equal, the mark does not
  // reach the master file list.
  const std::string utf8Top = "\xEF\xBB\xBF┌──┐ Welcome ☺\r\n└──┘\r\n";
  // Index 0 collects the runs with code page 437 input and index 1 those with UTF-8 input. Each
  // holds both lists and the master file list, in the same order.
  std::vector<std::string> outputs[2];
  for (int utf8 = 0; utf8 < 2; ++utf8) {
    OutputsInstallation install;
    install.cfg.headerStyle = "3";
    install.cfg.topFilePath = "MAVIK.TOP";
    install.dir.WriteFile("c/MAVIK/mavik.hdr", utf8 ? utf8Header : cp437Header);
    install.dir.WriteFile("c/MAVIK/MAVIK.TOP", utf8 ? utf8Top : cp437Top);
    install.Write();
    const RunResult result = install.Mavik().Run();
    ASSERT_EQ(result.exitCode, 0) << result.Describe();
    for (const char* file : {"c/GAMES/FILES.BBS", "c/EMPTY/FILES.BBS", "c/MAVIK/ALLFILES.TXT"}) {
      outputs[utf8].push_back(install.dir.ReadFile(file));
    }
  }
  EXPECT_EQ(outputs[1], outputs[0]);
  EXPECT_EQ(outputs[0][2].substr(0, cp437Top.size()), cp437Top);
  // Seventeen bytes: a blank, three box bytes, a blank, "Games" padded to the 8 columns of
  // "@FANAME@", a blank and three more box bytes.
  EXPECT_EQ(outputs[0][0].substr(0, 17), " \xC9\xCD\xCD Games    \xCD\xCD\xBB");
}

TEST(MavikOutputsTest, Utf8WithACharacterCodePage437LacksIsRefusedAndCodePage437StaysAsItIs) {
  {
    OutputsInstallation install;
    install.cfg.headerStyle = "3";
    // Columns count characters, not bytes: blank, box edge, blank, "5", blank, then the euro sign
    // in column 6, even though the box edge takes three bytes in UTF-8.
    install.dir.WriteFile("c/MAVIK/mavik.hdr", " ═ @MAVIK@\r\n ║ 5 € ║\r\n");
    install.Write();
    const RunResult result = install.Mavik().Run();
    // The refused template is an error, so no list is rewritten and the Games list keeps its old
    // bytes.
    EXPECT_EQ(result.exitCode, 2) << result.Describe();
    EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                                 "ERROR!!   -> U+20AC in line 2, column 6 of header file \"mavik.hdr\"\r\n"
                                 "             has no code page 437 form.\r\n");
    EXPECT_EQ(install.dir.ReadFile("c/GAMES/FILES.BBS"), kGamesList);
  }
  {
    // Box edges before corners are valid UTF-8 pairs (U+037B, U+037C), which
    // code page 437 lacks: the file is code page 437 and its bytes stay.
    OutputsInstallation install;
    install.cfg.headerStyle = "3";
    install.cfg.topFilePath = "MAVIK.TOP";
    install.dir.WriteFile("c/MAVIK/mavik.hdr", " \xCD\xBB @MAVIK@        \xCD\xBC\r\n");
    install.dir.WriteFile("c/MAVIK/MAVIK.TOP", "\xCD\xBB top \xCD\xBC\r\n");
    install.Write();
    const RunResult result = install.Mavik().Run();
    ASSERT_EQ(result.exitCode, 0) << result.Describe();
    EXPECT_EQ(install.dir.ReadFile("c/GAMES/FILES.BBS").substr(0, 80),
              Pad(" \xCD\xBB Mavikline v2.1 \xCD\xBC", 78) + "\xFF\r");
    EXPECT_EQ(install.dir.ReadFile("c/MAVIK/ALLFILES.TXT").substr(0, 11), "\xCD\xBB top \xCD\xBC\r\n");
  }
  {
    // A top file with a character code page 437 lacks is left out, with a warning.
    OutputsInstallation install;
    install.cfg.topFilePath = "MAVIK.TOP";
    install.dir.WriteFile("c/MAVIK/MAVIK.TOP", "┌─┐\r\n│✓│\r\n");
    install.Write();
    const RunResult result = install.Mavik().Run();
    EXPECT_EQ(result.exitCode, 1) << result.Describe();
    EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                                 "WARNING!! -> U+2713 in line 2, column 2 of top file 'MAVIK.TOP'\r\n"
                                 "             has no code page 437 form; it is left out.\r\n");
    // The master file list starts with the header's blank instead of the top file's first bytes.
    EXPECT_EQ(install.dir.ReadFile("c/MAVIK/ALLFILES.TXT").substr(0, 1), " ");
  }
}

// Every case is refused before any list is written. The Games list keeps its bytes and no master
// file list is created.
TEST(MavikOutputsTest, TemplateProblemsStopTheRun) {
  struct Case {
    const char* name;
    std::string hdr;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"sixteen lines", Repeat(" @MAVIK@\r\n", 16), {"ERROR!!   -> Custom header cannot be more than 15 lines."}},
      {"bad column 1 on line 3 before a 20th line",
       " @MAVIK@\r\n-\r\nX\r\n" + Repeat(" \r\n", 17),
       {"ERROR!!   -> Custom headers use only spaces or minus characters in column 1.",
        "             Fix column 1 of line 3."}},
      {"no @MAVIK@", " @FANAME@\r\n @MAVIK \r\n", {"ERROR!!   -> Variable \"@MAVIK@\" must be in header file."}},
      {"empty template", "", {"ERROR!!   -> Variable \"@MAVIK@\" must be in header file."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputsInstallation install;
    // Even style "x" makes the run read mavik.hdr, as each case's errors show.
    install.cfg.headerStyle = "x";
    install.dir.WriteFile("c/MAVIK/mavik.hdr", c.hdr);
    install.Write();
    const RunResult result = install.Mavik().Run();
    EXPECT_EQ(result.exitCode, 2) << result.Describe();
    std::string log = kRunLogHeading;
    for (const std::string& line : c.messages) {
      log += line + "\r\n";
      // The screen shows each log line with an LF ending, while the log file uses CRLF.
      EXPECT_NE(result.out.find(line + "\n"), std::string::npos) << line;
    }
    EXPECT_EQ(install.Log(), log);
    EXPECT_EQ(install.dir.ReadFile("c/GAMES/FILES.BBS"), kGamesList);
    EXPECT_FALSE(install.dir.Exists("c/MAVIK/ALLFILES.TXT"));
  }
}

TEST(MavikOutputsTest, HiddenTitleStopsTheRunAndPutsTheListBack) {
  OutputsInstallation install;
  install.cfg.headerStyle = "3";
  // @MAVIK@ on lines 1 and 2: only the last is checked, and there it is cut off at index 78.
  install.dir.WriteFile("c/MAVIK/mavik.hdr", " @MAVIK@\r\n" + std::string(70, ' ') + "@MAVIK@\r\n");
  install.Write();
  const RunResult result = install.Mavik().Run();
  EXPECT_EQ(result.exitCode, 2) << result.Describe();
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                               "ERROR!!   -> The evaluated @MAVIK@ variable cannot be displayed.\r\n"
                               "             It is either overwritten from another variable or cut off.\r\n"
                               "             Edit \"mavik.hdr\" according to MAVIK.DOC\r\n"
                               "             Bulletins and Masterfile list will not be complete.\r\n");
  EXPECT_EQ(install.dir.ReadFile("c/GAMES/FILES.BBS"), kGamesList);
  EXPECT_EQ(install.dir.List("c/GAMES").size(), 6u) << "the list and its five files, nothing else";
}

TEST(MavikOutputsTest, TemplateChangedDuringTheRunPutsTheListBack) {
  OutputsInstallation install;
  install.cfg.headerStyle = "3";
  install.dir.WriteFile("c/MAVIK/mavik.hdr", " @MAVIK@\r\n");
  std::string big;
  while (big.size() < (40u << 20)) big += "F" + std::to_string(big.size()) + ".ZIP  x\r\n";
  install.AddArea("Big", "BIG", big);
  install.Write();
  const std::string hdr = install.dir.Path("c/MAVIK/mavik.hdr");
  const RunResult result = install.Mavik()
                               .InputWhen("", [&](const std::string&) {
                                 // Once the big list is being written, the template gains a line.
                                 if (!install.dir.Exists("c/BIG/files.$$$")) return false;
                                 install.dir.WriteFile("c/MAVIK/mavik.hdr", " @MAVIK@\r\n @FA@\r\n");
                                 return true;
                               })
                               .Timeout(std::chrono::seconds(120))
                               .Run();
  EXPECT_EQ(result.exitCode, 2) << result.Describe();
  // Compared with == inside EXPECT_TRUE so that a failure does not print two 40 MiB strings.
  EXPECT_TRUE(install.dir.ReadFile("c/BIG/FILES.BBS") == big);
  // The temporary file is gone and no backup remains; only the original list is left.
  EXPECT_EQ(install.dir.List("c/BIG"), std::vector<std::string>{"FILES.BBS"});
  EXPECT_NE(install.Log().find("ERROR!!   -> Header file \"mavik.hdr\" could not be read again or has changed."),
            std::string::npos)
      << install.Log();
}

TEST(MavikOutputsTest, AFullDiskUnderTheMasterFileListCostsOnlyThatList) {
  OutputsInstallation install;
  // A 64 KiB tmpfs mounted at c/SMALL, which is too small for a master file list that contains a
  // 256 KiB list. The next line skips the test when the mount cannot be made.
  SmallTmpfs disk(install.dir.Path("c/SMALL"), 64 * 1024);
  FIXTURES_SKIP_UNLESS_READY(disk);
  install.cfg.masterFilelistPath = "C:\\SMALL\\ALL.TXT";
  std::string big;
  while (big.size() < 256 * 1024) big += "F" + std::to_string(big.size()) + ".ZIP  a file of the big area\r\n";
  install.AddArea("Big", "BIG", big);
  install.Write();
  const RunResult result = install.Mavik().Run();
  EXPECT_EQ(result.exitCode, 1) << result.Describe();
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                               "WARNING!! -> Problem writing Masterfile list 'C:\\SMALL\\ALL.TXT'.\r\n"
                               "             No space left on device\r\n");
  // The lists are all rewritten, the bulletins complete.
  EXPECT_EQ(install.dir.ReadFile("c/BIG/FILES.BBS").substr(721), big);
  EXPECT_EQ(install.dir.ReadFile("c/GAMES/FILES.BBS").substr(721), kGamesList);
  EXPECT_NE(install.dir.ReadFile("c/MAVIK/FILEAREA.ASC").find("     Total:"), std::string::npos);
}

// Real lists that do not pad their names to 12 columns, or have longer ones:
// each entry's description in the master file list is the text after its
// name and the blanks that follow, as a reader of the list sees it; entries
// in the standard form keep their description from index 13.
TEST(MavikOutputsTest, RealListsGiveTheTextAfterTheNameAsDescription) {
  std::vector<RealList> lists;
  for (RealList& list : RealLists()) {
    // rfind with position 0 is a starts-with test on the list's name.
    if (list.name.rfind("gus_archive", 0) == 0 || list.name.rfind("aminet_cd_10", 0) == 0) lists.push_back(std::move(list));
  }
  ASSERT_EQ(lists.size(), 2u);
  for (const RealList& list : lists) {
    SCOPED_TRACE(list.name);
    Installation install;
    install.cfg.masterFilelistPath = "ALL.TXT";
    // Wrapping is off, so each entry yields exactly one line in the master file list.
    install.cfg.wrapDescriptions = "0";
    install.AddArea("Real", "REAL", list.bytes);
    install.Write();
    const RunResult result = install.Mavik().Run();
    ASSERT_EQ(result.exitCode, 0) << result.Describe();

    std::string expected;
    int unpadded = 0;
    for (std::string line : SplitLines(list.bytes)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // An entry is a non-empty line that starts with neither a blank nor '-'. Anything else is
      // copied through as it is.
      const bool entry = !line.empty() && line[0] != ' ' && line[0] != '-';
      if (!entry) {
        expected += line + "\r\n";
        continue;
      }
      // With no blank in the line, find returns npos and min turns that into the line's length, so
      // the whole line is the name.
      const std::size_t nameEnd = std::min(line.find(' '), line.size());
      const std::string name = line.substr(0, nameEnd);
      const std::size_t text = line.find_first_not_of(' ', nameEnd);
      // "NEW.ZIP      A new file" has a 7-character name and text at index 13, so it is standard.
      // "LONGFILENAME.ZIP A long name" has a 16-character name, and text at index 8 after a short
      // name is too early; neither of these is standard.
      const bool standard = name.size() <= 12 && (text == std::string::npos || text >= 13);
      if (!standard) ++unpadded;
      // A standard entry has a description only if the line reaches index 13. Any other entry has
      // one if text follows its name.
      const bool described = standard ? line.size() >= 13 : text != std::string::npos;
      const std::string description = !described ? "" : standard ? line.substr(13) : line.substr(text);
      // None of these files is on disk: the missing text stands in for size and date.
      expected += Pad(name, 13) + (described ? Pad("MISSING", 18) + description : "MISSING") + "\r\n";
    }
    // More than ten non-standard entries ensure that the text-after-the-name path is really
    // exercised.
    EXPECT_GT(unpadded, 10);
    const std::string master = install.dir.ReadFile("c/MAVIK/ALL.TXT");
    ASSERT_GT(master.size(), 721u);
    // The expected text ends with the blank line pair that follows each area, as in the Games
    // master file list.
    EXPECT_EQ(Printable(master.substr(721)), Printable(expected + "\r\n\r\n"));
  }
}

// Every file below the installation whose name says it is a temporary one.
std::vector<std::string> TemporaryFiles(const TempDir& dir) {
  std::vector<std::string> found;
  for (const std::string& path : dir.ListTree()) {
    // A '$' in the name, as in the files.$$$ that the runs write beside a list.
    if (path.find('$') != std::string::npos) found.push_back(path);
  }
  return found;
}

// A run that stops with an error leaves the master file list and both
// bulletins of the run before as they were, and no temporary file; the same
// run without the fault replaces them.
TEST(MavikOutputsTest, ARunThatStopsWithAnErrorLeavesThePreviousOutputs) {
  // A list that takes long enough to rewrite for a signal to land in it.
  std::string huge;
  // Reserving the 24 MiB first avoids repeated reallocation while the loop grows the string.
  huge.reserve(24u << 20);
  while (huge.size() < (24u << 20)) huge += "FILE" + std::to_string(huge.size()) + ".ZIP  a file that is not there\r\n";
  // Fills a page-rounded tmpfs of twice its size so that the list passes the
  // free-space check but its new copy, a header longer, does not fit.
  const std::string fullDiskList(64 * 1024 - 200, 'x');

  struct Case {
    const char* name;
    std::function<void(OutputsInstallation&)> setUp;      // before FILES.RA and MAVIK.CFG are written
    std::function<RunResult(OutputsInstallation&)> run;   // with the fault, taken away again after
    std::string message;                                  // the error's first line
  };
  const std::vector<Case> cases = {
      {"an area directory that cannot be written",
       [](OutputsInstallation& i) { i.AddArea("Locked", "LOCKED", "L.ZIP        locked\r\n"); },
       [](OutputsInstallation& i) {
         // The directory stays read-only only while this object lives, so the clean run later in
         // the loop can write there.
         ReadOnlyDir locked(i.dir.Path("c/LOCKED"));
         // A default RunResult means the fault could not be made here, and the loop skips the
         // case.
         if (!locked.Ready()) return RunResult{};
         return i.Mavik().Run();
       },
       "ERROR!!   -> Cannot write to a new 'C:\\LOCKED\\files.bbs'."},
      {"a template refused in the third area",
       [](OutputsInstallation& i) {
         // This becomes area 3, after Games and Empty, and its name is long enough to run over
         // "@MAVIK@".
         i.AddArea("A rather long area name", "LONGNAME", "N.ZIP        named\r\n");
         i.cfg.headerStyle = "3";
         i.dir.WriteFile("c/MAVIK/mavik.hdr", " @MAVIK@\r\n");
       },
       [](OutputsInstallation& i) {
         // Short names leave the title visible; the third area's hides it.
         i.dir.WriteFile("c/MAVIK/mavik.hdr", "  @FANAME@@MAVIK@\r\n");
         const RunResult result = i.Mavik().Run();
         // The valid template goes back at once, so that the clean run that follows succeeds.
         i.dir.WriteFile("c/MAVIK/mavik.hdr", " @MAVIK@\r\n");
         return result;
       },
       "ERROR!!   -> The evaluated @MAVIK@ variable cannot be displayed."},
      {"Ctrl-C while the second area is written", [&huge](OutputsInstallation& i) { i.AddArea("Huge", "HUGE", huge); },
       [](OutputsInstallation& i) {
         return i.Mavik()
             .SignalWhen(SIGINT, FileLargerThan(i.dir.Path("c/HUGE/files.$$$"), 1u << 20))
             .Timeout(std::chrono::seconds(120))
             .Run();
       },
       "ERROR!!   -> Break detected.  Please review FILES.BBS file for area 3."},
      {"SIGTERM while the second area is written", [&huge](OutputsInstallation& i) { i.AddArea("Huge", "HUGE", huge); },
       [](OutputsInstallation& i) {
         return i.Mavik()
             .SignalWhen(SIGTERM, FileLargerThan(i.dir.Path("c/HUGE/files.$$$"), 1u << 20))
             .Timeout(std::chrono::seconds(120))
             .Run();
       },
       "ERROR!!   -> Break detected.  Please review FILES.BBS file for area 3."},
      {"a full disk while the master file list is written",
       [](OutputsInstallation& i) {
         i.filesRa.Add(FilesRaRecord::Area("Full", "C:\\SMALL\\FULL", 0));
         i.dir.MakeDir("c/SMALL");
       },
       [&fullDiskList](OutputsInstallation& i) {
         // Twice 64 KiB, mounted over the c/SMALL made in setUp; it disappears when the lambda
         // returns.
         SmallTmpfs disk(i.dir.Path("c/SMALL"), 2 * 64 * 1024);
         if (!disk.Ready()) return RunResult{};
         i.dir.MakeDir("c/SMALL/FULL");
         i.dir.WriteFile("c/SMALL/FULL/FILES.BBS", fullDiskList);
         return i.Mavik().Run();
       },
       "ERROR!!   -> Cannot write to a new 'C:\\SMALL\\FULL\\files.bbs'."},
  };
  // Contents written as if by an earlier run; each must survive the failing run and be replaced by
  // the clean one.
  const std::map<std::string, std::string> previous = {
      {"c/MAVIK/ALLFILES.TXT", "The master file list of last night\r\n"},
      {"c/MAVIK/FILEAREA.ASC", "\x0c\r\nLast night's ASCII bulletin\r\n"},
      {"c/MAVIK/FILEAREA.ANS", "\x1B[0;30;40m\x0c\r\nLast night's ANSI bulletin\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OutputsInstallation install;
    c.setUp(install);
    install.Write();
    // Written after Write(), so these files are exactly what stands on disk when the failing run
    // starts.
    for (const auto& [path, bytes] : previous) install.dir.WriteFile(path, bytes);

    const RunResult failed = c.run(install);
    // A skipped case reaches none of the checks below.
    if (failed.exitCode == -1 && failed.signal == 0) {
      std::printf("[  SKIPPED ] %s: the fault cannot be made here\n", c.name);
      continue;
    }
    EXPECT_EQ(failed.exitCode, 2) << failed.Describe();
    EXPECT_TRUE(HasLine(failed.out, c.message)) << failed.Describe();
    for (const auto& [path, bytes] : previous) EXPECT_EQ(Printable(install.dir.ReadFile(path)), Printable(bytes)) << path;
    EXPECT_EQ(TemporaryFiles(install.dir), std::vector<std::string>{});

    // By now each fault is gone: the directory is writable again, the template restored, the tmpfs
    // unmounted and no signal is sent. Exit code 1, from warnings, is still accepted.
    const RunResult clean = install.Mavik().Timeout(std::chrono::seconds(120)).Run();
    EXPECT_NE(clean.exitCode, 2) << clean.Describe();
    for (const auto& [path, bytes] : previous) {
      const std::string now = install.dir.ReadFile(path);
      EXPECT_NE(now, bytes) << path << " was not replaced";
    }
    EXPECT_NE(install.dir.ReadFile("c/MAVIK/ALLFILES.TXT").find("Games"), std::string::npos);
    EXPECT_NE(install.dir.ReadFile("c/MAVIK/FILEAREA.ASC").find("     Total:"), std::string::npos);
    EXPECT_EQ(TemporaryFiles(install.dir), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace fixtures
