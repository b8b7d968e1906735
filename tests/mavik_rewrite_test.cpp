// mavik rewriting file lists with the standard header, through the real
// binary: whole lists compared byte for byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "installation.h"

namespace fixtures {
namespace {

// The list has 133 entries but only PICS.GIF on disk, so the header gives 133 files and 13471413
// bytes. The continuation line, the separator and the blank line are not counted.
TEST(MavikRewriteTest, WorkedExampleByteForByteInBothStyles) {
  for (const bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "EXT ASCII" : "ASCII");
    Installation install;
    install.cfg.bbsName = "The Owl BBS!";
    install.cfg.headerStyle = extended ? "2" : "1";
    std::string list = "PICS.GIF     The one picture that is here\r\n";
    for (int i = 2; i <= 133; ++i) list += "P" + std::to_string(1000 + i) + ".GIF    gone\r\n";
    list += " continuation line\r\n-- separator\r\n\r\n";
    install.AddArea("Pictures - GIF", "PICS", list, {{"PICS.GIF", 13471413, {1992, 9, 1}}}, 5);
    install.Write();
    // The run's clock is set to 1992-10-10 02:05, which the header shows as "10-10-92" and "02:05
    // AM".
    const RunResult result = install.Mavik("1992-10-10 02:05:00").Run();
    ASSERT_EQ(result.exitCode, 0) << result.Describe();
    const std::string expected =
        StandardHeader(extended, "The Owl BBS!", "Pictures - GIF", 133, "13471413", "5", "10-10-92", "02:05 AM") + list;
    EXPECT_EQ(Printable(install.dir.ReadFile("c/PICS/FILES.BBS")), Printable(expected));
    // Without keepBackupFiles no files.bak is left. Compare the backup test, which sets it.
    EXPECT_FALSE(install.dir.Exists("c/PICS/files.bak"));
    EXPECT_EQ(install.dir.List("c/PICS"), (std::vector<std::string>{"FILES.BBS", "PICS.GIF"}));
  }
}

TEST(MavikRewriteTest, OldHeaderBlocksAreReplacedNotStacked) {
  const std::string body = "A.ZIP        first\r\n B continuation\r\n";
  struct Case {
    const char* name;
    std::string oldTop;  // what stands above the body before the run
  };
  // Two 80-byte lines, the second being 78 blanks followed by the end-mark byte. This is the
  // smallest block taken as an old header.
  const std::string oldBlock = std::string(78, '-') + "\r\n" + std::string(78, ' ') + "\xFF\r\n";
  const Case cases[] = {
      {"no header", ""},
      {"a two-line block", oldBlock},
      {"operator lines above a block", "junk above\r\nmore junk\r\n" + oldBlock},
      // An end mark first found on line 16 is no header: everything stays.
      {"end mark too late", [] {
         std::string top;
         for (int i = 0; i < 15; ++i) top += " line\r\n";
         return top + std::string(78, ' ') + "\xFF\r\n";
       }()},
      {"79 characters and the mark but more after it", std::string(78, ' ') + "\xFFX\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    install.AddArea("Area", "AREA", c.oldTop + body, {{"A.ZIP", 10, {2020, 1, 1}}});
    install.Write();
    ASSERT_EQ(install.Mavik().Run().exitCode, 0);
    const std::string first = install.dir.ReadFile("c/AREA/FILES.BBS");
    // Only the cases whose names contain "block" lose their top. Everything above the mark goes
    // with it, including the operator lines.
    const bool dropped = std::string(c.name).find("block") != std::string::npos;
    const std::string expectedBody = dropped ? body : c.oldTop + body;
    ASSERT_GE(first.size(), 721u);
    EXPECT_EQ(Printable(first.substr(721)), Printable(expectedBody));
    // Run again later: only the date and time in the header change.
    ASSERT_EQ(install.Mavik("2027-01-02 23:59:00").Run().exitCode, 0);
    std::string second = install.dir.ReadFile("c/AREA/FILES.BBS");
    // The same size after the second run shows that the old header was replaced, not stacked under
    // the new one.
    ASSERT_EQ(second.size(), first.size());
    const std::size_t line5 = 80 * 4;
    EXPECT_EQ(second.substr(line5 + 59, 19), "01-02-27  11:59 PM ");
    // Copies the first run's date back in, so that the whole-file comparison proves nothing else
    // changed.
    second.replace(line5 + 59, 19, first.substr(line5 + 59, 19));
    EXPECT_EQ(Printable(second), Printable(first));
  }
}

TEST(MavikRewriteTest, SkipAndWarningRules) {
  Installation install;
  // Area 6's list is taken from here as FILES.6, because its own FILES.BBS is empty. Area 7 has no
  // FILES.7 here and keeps its own list.
  install.cfg.altFileListPath = "C:\\LISTS\\";
  install.cfg.excludedAreas = "3, 11";
  install.dir.MakeDir("c/LISTS");
  const std::string list = "X.ZIP        x\r\n";
  // A blank record: area 1 shows neither a table row nor a warning.
  install.filesRa.Add(FilesRaRecord());                                     // 1: unused
  install.AddArea("Used", "USED", list);                                    // 2
  install.AddArea("Excluded", "EXCL", list);                                // 3
  install.filesRa.Add(FilesRaRecord::Area("No directory", "C:\\GONE"));    // 4
  install.filesRa.Add(FilesRaRecord::Area("No list", "C:\\EMPTY"));        // 5
  install.dir.MakeDir("c/EMPTY");
  install.AddArea("CD-ROM", "CDROM", "");                                   // 6: list in C:\LISTS
  install.dir.WriteFile("c/LISTS/FILES.6", list);
  install.AddArea("CD-ROM without list", "CDROM2", list);                   // 7: own FILES.BBS
  // A path without a drive is looked for on C:.
  install.filesRa.Add(FilesRaRecord::Area("Fixed up", "\\FIXUP\\"));       // 8: \FIXUP on C:
  install.dir.MakeDir("c/FIXUP");
  install.dir.WriteFile("c/FIXUP/files.bbs", list);
  install.filesRa.Add(FilesRaRecord::Area("Drive root", "C:\\"));          // 9
  install.dir.WriteFile("c/FILES.BBS", list);
  install.filesRa.Add(FilesRaRecord::Area("Empty directory", ""));          // 10
  install.AddArea("Excluded too", "EXCL2", list);                           // 11
  install.Write();

  const RunResult result = install.Mavik().Run();
  EXPECT_EQ(result.exitCode, 1) << result.Describe();
  const std::vector<std::string> lines = SplitLines(result.out);
  const auto from = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("File Area") != std::string::npos; });
  ASSERT_NE(from, lines.end());
  // The table's rows and the first lines of the warnings; the lines that say
  // where a path was looked for are in the log below.
  std::vector<std::string> table;
  // Starts two lines below the heading and skips lines indented by 13 blanks, which continue a
  // warning. At most 8 rows are collected.
  for (auto row = from + 2; row != lines.end() && table.size() < 8; ++row) {
    if (row->rfind("             ", 0) != 0) table.push_back(*row);
  }
  auto area = [](int number, const char* name) {
    char line[96];
    // No listed file exists on disk, so every row shows 0 bytes and 1 file.
    std::snprintf(line, sizeof line, "%4d ... %-41s%9d%16d", number, name, 0, 1);
    return std::string(line);
  };
  const std::vector<std::string> expected = {
      area(2, "Used"),
      "WARNING!! -> Directory not found for file area 4.",
      "WARNING!! -> FILES.BBS not found for file area 5.",
      area(6, "CD-ROM"),
      area(7, "CD-ROM without list"),
      area(8, "Fixed up"),
      area(9, "Drive root"),
      "WARNING!! -> Directory not found for file area 10.",
  };
  EXPECT_EQ(table, expected) << result.Describe();
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                               "WARNING!! -> Directory not found for file area 4.\r\n"
                               "             'C:\\GONE' was looked for as '" + install.dir.Path("c/GONE") + "'.\r\n"
                               "WARNING!! -> FILES.BBS not found for file area 5.\r\n"
                               "             'C:\\EMPTY\\files.bbs' was looked for as '" +
                               install.dir.Path("c/EMPTY/files.bbs") + "'.\r\n"
                               "WARNING!! -> Directory not found for file area 10.\r\n"
                               "             No path is given.\r\n");
  // Rewritten: 2, the CD-ROM list in C:\LISTS, 7, 8 and the drive root; untouched: 3, 11 and area 6's own list.
  for (const char* path : {"c/USED/FILES.BBS", "c/LISTS/FILES.6", "c/CDROM2/FILES.BBS", "c/FIXUP/files.bbs", "c/FILES.BBS"}) {
    // 721 header bytes plus the 16-byte list.
    EXPECT_EQ(install.dir.FileSize(path), 721u + list.size()) << path;
  }
  for (const char* path : {"c/EXCL/FILES.BBS", "c/EXCL2/FILES.BBS", "c/CDROM/FILES.BBS"}) {
    // Area 6's own FILES.BBS stays empty, since its rewritten list is the one in C:\LISTS.
    EXPECT_EQ(install.dir.FileSize(path), path == std::string("c/CDROM/FILES.BBS") ? 0u : list.size()) << path;
  }
  // No backup or temporary file is left next to FILES.6.
  EXPECT_EQ(install.dir.List("c/LISTS"), std::vector<std::string>{"FILES.6"});
}

TEST(MavikRewriteTest, CountsFilesAndBytesWhateverTheCaseAndSize) {
  Installation install;
  install.cfg.keepBackupFiles = "1";
  const std::string list =
      "big.iso      a CD image of over 2 GiB\r\n"
      "SMALL.TXT    listed in upper case, lower case on disk\r\n"
      "Gone.zip     missing: counted as a file, not in the bytes\r\n"
      "WILD*.DOC    a wildcard takes its first hit\r\n";
  // 3221225472 is 3 GiB, above 2^31 − 1. The total 3221225577 is that plus small.txt's 100 and
  // WILDA.DOC's 5, so WILDB.DOC's 7 is not counted. Gone.zip is counted as one of the 4 files but
  // adds no bytes.
  install.AddArea("Mixed", "MIXED", list,
                  {{"BIG.ISO", 3221225472ull, {2001, 1, 5}},
                   {"small.txt", 100, {2001, 1, 5}},
                   {"WILDB.DOC", 7, {2001, 1, 5}},
                   {"WILDA.DOC", 5, {2001, 1, 5}}});
  install.Write();
  const std::string before = install.dir.ReadFile("c/MIXED/FILES.BBS");
  const RunResult result = install.Mavik().Run();
  ASSERT_EQ(result.exitCode, 0) << result.Describe();
  const std::string after = install.dir.ReadFile("c/MIXED/FILES.BBS");
  EXPECT_EQ(after.substr(80 * 4, 35), "       Number of Files:           4");
  EXPECT_EQ(after.substr(80 * 5, 37), "       Number of Bytes:   3221225577 ");
  // The backup holds the list as it was; both keep their spelling on disk.
  EXPECT_EQ(install.dir.ReadFile("c/MIXED/files.bak"), before);
  EXPECT_TRUE(install.dir.Exists("c/MIXED/FILES.BBS"));
  EXPECT_NE(SplitLines(result.out)[7].find("3221225577"), std::string::npos) << result.Describe();
}

TEST(MavikRewriteTest, RealListsKeepEveryLine) {
  const std::vector<RealList> lists = RealLists();
  ASSERT_FALSE(lists.empty());

  Installation install;
  std::map<std::string, std::string> originals;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    originals["A" + std::to_string(i)] = lists[i].bytes;
    // Names are cut to 30 characters.
    install.AddArea(lists[i].name.substr(0, 30), "A" + std::to_string(i), lists[i].bytes);
  }
  install.Write();
  const RunResult result = install.Mavik().Run();
  ASSERT_EQ(result.exitCode, 0) << result.Describe();
  for (const auto& [area, bytes] : originals) {
    SCOPED_TRACE(area);
    const std::string after = install.dir.ReadFile("c/" + area + "/FILES.BBS");
    ASSERT_GT(after.size(), 721u);
    // The body below the 721-byte header must equal what AsDosText makes of the original list.
    EXPECT_TRUE(after.substr(721) == AsDosText(bytes)) << "lines lost or changed below the header";
    // Count entries the way a reader of the list would: 255-character pieces,
    // each an entry unless it starts with a space, '-' or is empty.
    int entries = 0;
    const std::string text = AsDosText(bytes);
    std::string plain;
    for (const char c : text) {
      if (c != '\r') plain += c;
    }
    std::size_t pos = 0;
    while (pos < plain.size()) {
      std::size_t end = plain.find('\n', pos);
      end = end == std::string::npos ? plain.size() : end + 1;
      // A line of 600 characters is split into pieces at 0, 255 and 510, and each piece is counted
      // unless it starts with a blank, '-' or the LF.
      for (std::size_t piece = pos; piece < end; piece += 255) {
        const char first = plain[piece];
        if (first != ' ' && first != '-' && first != '\n') ++entries;
      }
      pos = end;
    }
    char count[16];
    std::snprintf(count, sizeof count, "%5d", entries);
    EXPECT_EQ(after.substr(80 * 4 + 30, 5), count);
  }
}

TEST(MavikRewriteTest, ARewrittenListKeepsItsOwnerAndMode) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  Installation install;
  install.AddArea("Area", "AREA", "A.ZIP        a\r\n");
  install.Write();
  const std::string list = install.dir.Path("c/AREA/FILES.BBS");
  // The BBS runs as its own user; the sysop's cron job as root.
  ASSERT_EQ(chown(list.c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod(list.c_str(), 0640), 0);
  const RunResult result = install.Mavik().Run();
  ASSERT_EQ(result.exitCode, 0) << result.Describe();
  struct stat st {};
  ASSERT_EQ(stat(list.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // 721 header bytes plus the 16-byte list.
  EXPECT_EQ(install.dir.FileSize("c/AREA/FILES.BBS"), 721u + 16u);
}

TEST(MavikRewriteTest, VersionOneHeaderStopsTheRunAndLeavesTheList) {
  Installation install;
  // The third line carries "Mavikline v1.2" at column 63, which the run treats as a version 1
  // header.
  const std::string list = "line 1\r\nline 2\r\n" + std::string(63, ' ') + "Mavikline v1.2\r\nA.ZIP  x\r\n";
  install.AddArea("Old", "OLD", list);
  install.AddArea("Later", "LATER", "B.ZIP   y\r\n");
  install.Write();
  const RunResult result = install.Mavik().Run();
  EXPECT_EQ(result.exitCode, 2) << result.Describe();
  EXPECT_EQ(install.dir.ReadFile("c/OLD/FILES.BBS"), list);
  EXPECT_EQ(install.dir.List("c/OLD"), std::vector<std::string>{"FILES.BBS"});
  // Area 2 comes after the refused area and is not rewritten either, so the error stops the whole
  // run.
  EXPECT_EQ(install.dir.ReadFile("c/LATER/FILES.BBS"), "B.ZIP   y\r\n");
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                               "ERROR!!   -> Old header format (v1.X) detected.  Run MAVIKDEL.EXE to fix.\r\n");
}

TEST(MavikRewriteTest, CtrlCWhileAListIsRewrittenLeavesItAsItWas) {
  Installation install;
  std::string list;
  list.reserve(60u << 20);
  while (list.size() < (60u << 20)) list += "FILE" + std::to_string(list.size()) + ".ZIP  a file that is not there\r\n";
  install.AddArea("Small first", "FIRST", "A.ZIP  a\r\n");
  install.AddArea("Huge", "HUGE", list);
  install.Write();
  const RunResult result = install.Mavik()
                               .SignalWhen(SIGINT, FileLargerThan(install.dir.Path("c/HUGE/files.$$$"), 1u << 20))
                               .Timeout(std::chrono::seconds(120))
                               .Run();
  EXPECT_EQ(result.exitCode, 2) << result.Describe();
  EXPECT_TRUE(install.dir.ReadFile("c/HUGE/FILES.BBS") == list) << "the list changed";
  EXPECT_EQ(install.dir.List("c/HUGE"), std::vector<std::string>{"FILES.BBS"});
  // Area 1 comes first and was already rewritten: 721 header bytes plus its 10-byte list.
  EXPECT_EQ(install.dir.FileSize("c/FIRST/FILES.BBS"), 721u + 10u);
  EXPECT_EQ(install.Log(), std::string(kRunLogHeading) +
                               "ERROR!!   -> Break detected.  Please review FILES.BBS file for area 2.\r\n"
                               "             Bulletins and Masterfile list will not be complete.\r\n");
}

TEST(MavikRewriteTest, KilledWhileAListIsRewrittenTheListIsWholeAndTheNextRunGoesOn) {
  Installation install;
  std::string list;
  while (list.size() < (40u << 20)) list += "FILE" + std::to_string(list.size()) + ".ZIP  a file that is not there\r\n";
  install.AddArea("Huge", "HUGE", list);
  install.Write();
  // SIGKILL: no handler runs, nothing is cleaned up.
  const RunResult killed = install.Mavik()
                               .SignalWhen(SIGKILL, FileLargerThan(install.dir.Path("c/HUGE/files.$$$"), 1u << 20))
                               .Timeout(std::chrono::seconds(120))
                               .Run();
  // The run ends by the signal, not with an exit code, so files.$$$ is left behind for the next
  // run.
  EXPECT_EQ(killed.signal, SIGKILL) << killed.Describe();
  EXPECT_TRUE(install.dir.ReadFile("c/HUGE/FILES.BBS") == list) << "the list changed";
  // The next run writes over the leftover and finishes the job.
  const RunResult next = install.Mavik().Timeout(std::chrono::seconds(120)).Run();
  EXPECT_EQ(next.exitCode, 0) << next.Describe();
  // After the clean run only FILES.BBS remains in the directory: the leftover temporary file is
  // gone.
  EXPECT_EQ(install.dir.List("c/HUGE"), std::vector<std::string>{"FILES.BBS"});
  EXPECT_TRUE(install.dir.ReadFile("c/HUGE/FILES.BBS").substr(721) == list);
}

TEST(MavikRewriteTest, ASecondRunAtTheSameTimeStopsBeforeItTouchesAnything) {
  Installation install;
  std::string list;
  while (list.size() < (40u << 20)) list += "FILE" + std::to_string(list.size()) + ".ZIP  a file that is not there\r\n";
  install.AddArea("Huge", "HUGE", list);
  install.Write();
  RunResult second;
  const RunResult first = install.Mavik()
                              .InputWhen("",
                                         [&](const std::string&) {
                                           if (!install.dir.Exists("c/HUGE/files.$$$")) return false;
                                           // The second run starts and ends inside the callback,
                                           // while the first is still writing HUGE's temporary
                                           // file.
                                           second = install.Mavik().Run();
                                           return true;
                                         })
                              .Timeout(std::chrono::seconds(120))
                              .Run();
  EXPECT_EQ(second.exitCode, 2) << second.Describe();
  EXPECT_NE(second.out.find("ERROR!!   -> Another Mavikline program is working on the areas of 'C:\\RA'.\n"
                            "             Run again when it has finished.\n"),
            std::string::npos)
      << second.Describe();
  EXPECT_EQ(first.exitCode, 0) << first.Describe();
  EXPECT_TRUE(install.dir.ReadFile("c/HUGE/FILES.BBS").substr(721) == list) << "the list was damaged";
  // The first run finished normally and left no temporary file.
  EXPECT_EQ(install.dir.List("c/HUGE"), std::vector<std::string>{"FILES.BBS"});
}

TEST(MavikRewriteTest, FreeSpaceOnASmallDisk) {
  // Each case: the list's size and its old header, the free space left beside it.
  struct Case {
    const char* name;
    std::size_t listBytes;
    bool oldHeader;
    std::uint64_t freeBytes;
    int exitCode;
  };
  // Each case fills the disk so that exactly freeBytes remain before the run.
  const Case cases[] = {
      // With an old header the new list is as large as the old one: it fits exactly.
      {"list of exactly the free space", 32768, true, 32768, 0},
      {"one byte more", 32769, true, 32768, 1},
      // Without one the new list grows by its header and the disk fills up.
      {"disk fills up while writing", 32768, false, 32768, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    SmallTmpfs disk(install.dir.Path("c/SMALL"), 256 * 1024);
    FIXTURES_SKIP_UNLESS_READY(disk);
    std::string list;
    if (c.oldHeader) {
      // Eight lines of 78 '=' and CRLF, then a ninth with the end mark: 9 × 80 + 1 = 721 bytes,
      // the new header's size.
      for (int i = 0; i < 8; ++i) list += std::string(78, '=') + "\r\n";
      list += std::string(78, '=') + "\xFF\r\n";
    }
    while (list.size() < c.listBytes) list += "F.ZIP  x\r\n";
    // Cut two bytes short and end with CRLF, so the list is exactly listBytes long and ends on a
    // whole line.
    list.resize(c.listBytes - 2);
    list += "\r\n";
    install.AddArea("Small disk", "SMALL", list);
    install.Write();
    // Fill must leave exactly the free space asked for; otherwise the case would test a different
    // size.
    ASSERT_EQ(disk.Fill(c.freeBytes), c.freeBytes);
    const RunResult result = install.Mavik().Run();
    EXPECT_EQ(result.exitCode, c.exitCode) << result.Describe();
    std::string log = install.Log();
    const std::string after = install.dir.ReadFile("c/SMALL/FILES.BBS");
    if (c.exitCode == 0) {
      EXPECT_EQ(after.size(), list.size());
      EXPECT_EQ(after.substr(721), list.substr(721));
    } else {
      // On a warning or an error the list keeps every byte.
      EXPECT_TRUE(after == list) << "the list changed";
    }
    // No temporary or backup file may remain beside the list.
    EXPECT_EQ(install.dir.List("c/SMALL").size(), 2u) << "FILES.BBS and the filler only";
    if (c.exitCode == 1) {
      // A list of 32769 bytes needs 32769 free bytes, one more than the disk has, so the area is
      // skipped with a warning.
      EXPECT_EQ(log, std::string(kRunLogHeading) +
                         "WARNING!! -> Insufficient disk space for temporary file in file area 1.\r\n"
                         "             A minimum of 32769 bytes of free disk space (equal to size of\r\n"
                         "             FILES.BBS) is needed to process this file area.\r\n");
      // The screen spells the name in lower case, while the log spells it in upper case.
      EXPECT_NE(result.out.find("             files.bbs) is needed to process this file area."), std::string::npos);
    }
    if (c.exitCode == 2) {
      // Without an old header, 32768 free bytes pass the check, but the new copy needs 721 more
      // and the write fails.
      EXPECT_EQ(log, std::string(kRunLogHeading) +
                         "ERROR!!   -> Cannot write to a new 'C:\\SMALL\\files.bbs'.\r\n"
                         "             No space left on device\r\n");
    }
  }
}

}  // namespace
}  // namespace fixtures
