// mavik with its lookahead threads and without: every kind of installation
// the other end-to-end tests build is made twice, run once with
// MAVIK_THREADS=1 and once with 8, and the two trees, screens and exit codes
// must be the same byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "fixtures/mounts.h"
#include "fixtures/real_lists.h"
#include "installation.h"

namespace fixtures {
namespace {

// Messages name the host path a DOS path was looked for at: the drive C: of
// `from` is written as that of `to`, so two installations compare.
std::string AsIfIn(std::string text, const Installation& from, const Installation& to) {
  const std::string fromDrive = from.dir.Path("c");
  const std::string toDrive = to.dir.Path("c");
  for (std::size_t at = text.find(fromDrive); at != std::string::npos; at = text.find(fromDrive, at + toDrive.size())) {
    text.replace(at, fromDrive.size(), toDrive);
  }
  return text;
}

// Every file below the installation, by relative path.
std::map<std::string, std::string> Snapshot(const Installation& install) {
  std::map<std::string, std::string> files;
  for (const std::string& path : install.dir.ListTree()) files[path] = install.dir.ReadFile(path);
  return files;
}

std::string Entries(const std::string& prefix, int count, const std::string& description) {
  std::string list;
  for (int i = 0; i < count; ++i) list += prefix + std::to_string(i) + ".ZIP  " + description + "\r\n";
  return list;
}

std::vector<AreaFile> Files(const std::string& prefix, int count) {
  std::vector<AreaFile> files;
  for (int i = 0; i < count; ++i) {
    files.push_back({prefix + std::to_string(i) + ".ZIP", static_cast<std::uint64_t>(i * 37 % 5000),
                     {2026, 12, 1 + i % 12}});
  }
  return files;
}

// A list with the lines that are no plain entry: a continuation, a rule, a
// blank line, a 300-character line cut into two pieces, a name in other case,
// wildcards, a subdirectory, a missing file, a directory, bare CRs and LFs.
const std::string kMixedList =
    "GAME.ZIP     A game\r\n"
    " continued description\r\n"
    "-----\r\n"
    "\r\n"
    "game.zip     The same in lower case\r\n"
    "G*.ZIP       A wildcard\r\n"
    "?OOL.EXE     Another\r\n"
    "SUB\\INNER.TXT  In a subdirectory\r\n"
    "MISSING.ZIP  Not there\r\n"
    "SUB          A directory\r\n"
    "LONG.TXT     " + std::string(290, 'x') + "\r\n"
    "Tool.Exe\n"
    "LAST.ZIP     no line end";

void MixedArea(Installation& install, const std::string& name, const std::string& directory) {
  install.AddArea(name, directory, kMixedList,
                  {{"GAME.ZIP", 1200, {2026, 12, 2}},
                   {"gamma.zip", 55, {2026, 11, 1}},
                   {"TOOL.EXE", 77, {1999, 9, 9}},
                   {"LONG.TXT", 3, {2026, 12, 12}},
                   {"last.zip", 9, {2020, 1, 1}}});
  install.dir.MakeDir("c/" + directory + "/SUB");
  install.dir.WriteFile("c/" + directory + "/SUB/inner.txt", "inner");
}

void AllOutputs(Installation& install) {
  install.cfg.masterFilelistPath = "ALLFILES.TXT";
  install.cfg.asciiBulletinPath = "C:\\MAVIK\\FILEAREA.ASC";
  install.cfg.ansiBulletinPath = "FILEAREA.ANS";
  install.cfg.newFileDays = "10";
  install.cfg.wrapDescriptions = "1";
}

TEST(MavikThreadsTest, EveryInstallationGivesTheSameFilesAndScreenOnOneThreadAndOnEight) {
  struct Case {
    const char* name;
    std::function<void(Installation&)> setUp;
  };
  // Small disks of the installations being compared, unmounted before the
  // installations go.
  std::vector<std::unique_ptr<SmallTmpfs>>* disks = nullptr;
  const Case cases[] = {
      {"standard header, every output, names as on disk and not",
       [](Installation& i) {
         AllOutputs(i);
         MixedArea(i, "Games", "GAMES");
         i.AddArea("Empty", "EMPTY", "");
         MixedArea(i, "More games", "MORE");
       }},
      {"extended header, lists in an alternate directory",
       [](Installation& i) {
         i.cfg.headerStyle = "2";
         i.cfg.altFileListPath = "C:\\LISTS\\";
         i.cfg.keepBackupFiles = "1";
         i.dir.MakeDir("c/LISTS");
         MixedArea(i, "CD-ROM", "CDROM");
         i.dir.WriteFile("c/LISTS/FILES.1", Entries("CD", 40, "on the disc"));
         MakeAreaFiles(i.dir.Path("c/CDROM"), Files("cd", 40));
         MixedArea(i, "Own list", "OWN");
       }},
      {"custom header",
       [](Installation& i) {
         AllOutputs(i);
         i.cfg.headerStyle = "3";
         i.dir.WriteFile("c/MAVIK/mavik.hdr",
                         " @FANAME@  files: @CNT@\r\n"
                         "                              @^FANAME@                    @>MAVIK@\r\n"
                         "-@>FA@ @BYT@ bytes, level @LV@\r\n");
         MixedArea(i, "Games", "GAMES");
         MixedArea(i, "Tools", "TOOLS");
       }},
      {"skipped areas and warnings",
       [](Installation& i) {
         i.cfg.excludedAreas = "3";
         i.filesRa.Add(FilesRaRecord());
         MixedArea(i, "Used", "USED");
         MixedArea(i, "Excluded", "EXCL");
         i.filesRa.Add(FilesRaRecord::Area("No directory", "C:\\GONE"));
         i.filesRa.Add(FilesRaRecord::Area("No list", "C:\\NOLIST"));
         i.dir.MakeDir("c/NOLIST");
         i.filesRa.Add(FilesRaRecord::Area("Fixed up", "\\FIXUP\\"));
         i.dir.MakeDir("c/FIXUP");
         i.dir.WriteFile("c/FIXUP/files.bbs", kMixedList);
       }},
      {"two areas on one directory, the second reading what the first wrote",
       [](Installation& i) {
         AllOutputs(i);
         MixedArea(i, "First", "SHARED");
         i.filesRa.Add(FilesRaRecord::Area("Second", "C:\\shared"));
         // The outputs in an area directory: the lists name them.
         i.cfg.masterFilelistPath = "C:\\SHARED\\ALLFILES.TXT";
         i.dir.WriteFile("c/SHARED/FILES.BBS",
                         kMixedList + "\r\nALLFILES.TXT  the master list\r\nFILES.BAK  a backup\r\nFILES.$$$  the new list\r\n");
       }},
      {"many areas and lists longer than the lookahead holds",
       [](Installation& i) {
         AllOutputs(i);
         for (int area = 0; area < 12; ++area) {
           const std::string directory = "AREA" + std::to_string(area);
           const int count = area == 5 ? 5000 : 300;
           i.AddArea("Area " + std::to_string(area), directory, Entries("F", count, "a file"), Files("f", count / 2));
         }
       }},
      {"an old header stops the run in the third area",
       [](Installation& i) {
         MixedArea(i, "One", "ONE");
         MixedArea(i, "Two", "TWO");
         i.AddArea("Old", "OLD", " Mavikline v1.5 header\r\n" + kMixedList);
         MixedArea(i, "Four", "FOUR");
       }},
      {"a backup name taken by a directory stops the run in the second area",
       [](Installation& i) {
         AllOutputs(i);
         i.cfg.keepBackupFiles = "1";
         MixedArea(i, "One", "ONE");
         MixedArea(i, "Two", "TWO");
         i.dir.MakeDir("c/TWO/FILES.BAK");
         i.dir.WriteFile("c/TWO/FILES.BAK/KEEP", "x");
         MixedArea(i, "Three", "THREE");
       }},
      {"the master file list fills its disk while several lists wait for theirs",
       [&disks](Installation& i) {
         AllOutputs(i);
         // Where mounting is not allowed the run has room; it still compares.
         disks->push_back(std::make_unique<SmallTmpfs>(i.dir.Path("c/SMALL"), 128 * 1024));
         i.cfg.masterFilelistPath = "C:\\SMALL\\ALL.TXT";
         for (int area = 0; area < 8; ++area) {
           const std::string directory = "AREA" + std::to_string(area);
           i.AddArea("Area " + std::to_string(area), directory, Entries("F", 800, "a file"), Files("f", 400));
         }
       }},
      {"real lists",
       [](Installation& i) {
         AllOutputs(i);
         const std::vector<RealList> lists = RealLists();
         for (std::size_t n = 0; n < lists.size(); ++n) {
           i.AddArea(lists[n].name.substr(0, 30), "R" + std::to_string(n), lists[n].bytes);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation one;
    Installation eight;
    std::vector<std::unique_ptr<SmallTmpfs>> caseDisks;
    disks = &caseDisks;
    c.setUp(one);
    c.setUp(eight);
    one.Write();
    eight.Write();
    // Each run twice: the first puts headers on, the second replaces them.
    for (int run = 1; run <= 2; ++run) {
      SCOPED_TRACE(run == 1 ? "first run" : "second run");
      const RunResult alone = one.Mavik().Env("MAVIK_THREADS", "1").Run();
      const RunResult pooled = eight.Mavik().Env("MAVIK_THREADS", "8").Run();
      EXPECT_EQ(alone.exitCode, pooled.exitCode) << pooled.Describe();
      EXPECT_EQ(AsIfIn(alone.out, one, eight), pooled.out);
      EXPECT_EQ(alone.err, pooled.err);
      const std::map<std::string, std::string> files = Snapshot(one);
      const std::map<std::string, std::string> pooledFiles = Snapshot(eight);
      EXPECT_EQ(files.size(), pooledFiles.size());
      for (const auto& [path, bytes] : files) {
        const auto other = pooledFiles.find(path);
        if (other == pooledFiles.end()) {
          ADD_FAILURE() << path << " is missing with 8 threads";
          continue;
        }
        EXPECT_TRUE(AsIfIn(bytes, one, eight) == other->second) << path << " differs:\n"
                                            << Printable(bytes) << "\nwith 8 threads:\n"
                                            << Printable(other->second);
      }
    }
  }
}

// An area's line comes once its list is on the disk and in place, also while
// a long list after it is still being rewritten, not only after that one.
TEST(MavikThreadsTest, AnAreasLineDoesNotWaitForTheLongListAfterIt) {
  Installation install;
  install.AddArea("Small", "SMALL", "A.ZIP  a\r\n");
  std::string huge;
  huge.reserve(40u << 20);
  while (huge.size() < (40u << 20)) huge += "FILE" + std::to_string(huge.size()) + ".ZIP  a file that is not there\r\n";
  install.AddArea("Huge", "HUGE", huge);
  install.Write();
  const RunCondition mostWritten = FileLargerThan(install.dir.Path("c/HUGE/files.$$$"), 30u << 20);
  std::string seen;  // the screen when three quarters of the long list are written
  const RunResult result = install.Mavik()
                               .Env("MAVIK_THREADS", "8")
                               .InputWhen("",
                                          [&](const std::string& out) {
                                            if (!mostWritten(out)) return false;
                                            seen = out;
                                            return true;
                                          })
                               .Timeout(std::chrono::seconds(120))
                               .Run();
  EXPECT_EQ(result.exitCode, 0) << result.Describe();
  EXPECT_NE(seen.find("1 ... Small"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("2 ... Huge"), std::string::npos) << seen;
  EXPECT_EQ(install.dir.FileSize("c/SMALL/FILES.BBS"), 721u + 10u);
}

}  // namespace
}  // namespace fixtures
