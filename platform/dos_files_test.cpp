#include "platform/dos_files.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dir_cache.h"
#include "platform/dos_text.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::MakeDirectory;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteBytes;

class DosFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDirectory(dir / "c");
    drives_.emplace("MAVIK_DRIVES", ("C=" + dir.path() + "/c").c_str());
    ReloadDriveMap();
    ForgetDirectoryCache();
  }
  void TearDown() override {
    drives_.reset();
    ReloadDriveMap();
    ForgetDirectoryCache();
  }
  HostPath Host(const std::string& relative) const { return HostPath{dir / relative}; }

  TempDir dir;

 private:
  std::optional<ScopedEnv> drives_;
};

std::string Show(const std::optional<FoundFile>& found) { return found ? found->name : "(none)"; }

TEST_F(DosFilesTest, FindFirstNormalMatchesRegularFilesInByteOrder) {
  MakeDirectory(dir / "c/area");
  for (const char* name : {"a1.zip", "A2.ZIP", "b.txt", "README", "Exact.Txt", "EXACT.TXT", "x.tar.gz", "FILE.TXT",
                           "z*.zip"}) {
    WriteBytes(dir / "c/area/" + name, name);
  }
  WriteBytes(dir / "c/area/zebra.zip", "z");
  WriteBytes(dir / "c/area/dz.txt", "d");
  MakeDirectory(dir / "c/area/dir.zip");
  MakeDirectory(dir / "c/area/A0.ZIP");
  ASSERT_EQ(symlink("README", (dir / "c/area/link.txt").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (dir / "c/area/dangling.txt").c_str()), 0);

  struct Case {
    const char* pattern;
    const char* expected;  // "(none)" when nothing matches
  };
  const Case cases[] = {
      {"*.ZIP", "A2.ZIP"},  // the directory A0.ZIP sorts first but is no normal file
      {"*.zip", "A2.ZIP"},
      {"a?.zip", "A2.ZIP"},
      {"a1.zip", "a1.zip"},
      {"A1.ZIP", "a1.zip"},
      {"Exact.Txt", "Exact.Txt"},  // exact match wins
      {"EXACT.TXT", "EXACT.TXT"},
      {"exact.txt", "EXACT.TXT"},  // else the first in byte order
      {"e*.t?t", "EXACT.TXT"},
      {"dir.zip", "(none)"},       // directories never match
      {"d*.zip", "(none)"},
      {"a0.zip", "(none)"},
      {"*", "README"},             // no dot in the pattern: names without an extension
      {"*.*", "A2.ZIP"},
      {"readme.*", "README"},
      {"READM?", "README"},
      {"READM??", "README"},       // `?` at the end of a part may match nothing
      {"FILE?.TXT", "FILE.TXT"},
      {"F?LE.TXT", "FILE.TXT"},
      {"F?ILE.TXT", "(none)"},
      {"*.gz", "x.tar.gz"},
      {"*.tar", "(none)"},
      {"z*.zip", "z*.zip"},        // a name really spelled so is an exact match
      {"Z*.ZIP", "z*.zip"},        // otherwise the pattern's first hit in byte order
      {"ze*.zip", "zebra.zip"},
      {"LINK.TXT", "link.txt"},    // a link to a file is a file
      {"L*.TXT", "link.txt"},
      {"dangling.txt", "(none)"},
      {"D*.TXT", "dz.txt"},        // the dangling link sorts first but is passed over
      {"?A*.TXT", "(none)"},
      {"missing.zip", "(none)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(FindFirstNormal(std::string("C:\\AREA\\") + c.pattern)), c.expected) << c.pattern;
    EXPECT_EQ(Show(FindFirstNormalIn(Host("c/area"), c.pattern)), c.expected) << c.pattern << " (in)";
  }
  EXPECT_EQ(Show(FindFirstNormal("E:\\AREA\\*.*")), "(none)");
  EXPECT_EQ(Show(FindFirstNormal("C:\\NOAREA\\*.*")), "(none)");
  EXPECT_EQ(Show(FindFirstNormal("C:\\AREA\\")), "(none)");
}

TEST(WildcardTest, MatchesAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "FILE", true},          {"*.*", ".profile", true},   {"*", "FILE.TXT", false},
      {"*", "FILE", true},            {"*.", "FILE", true},         {"*.", "FILE.TXT", false},
      {"file.txt", "FILE.TXT", true}, {"FI*.T*", "file.txt", true}, {"FI*X.TXT", "FILEX.TXT", true},
      {"FI*X.TXT", "FILEY.TXT", false}, {"????????.???", "A.B", true}, {"?.B", "AB.B", false},
      {"*.ZIP", "A.ZIP.BAK", false},  {"*.BAK", "A.ZIP.BAK", true}, {"a?c", "abc", true},
      {"a?c", "ac", false},           {"\xC7*.TXT", "\xC7" "A.TXT", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
  }
}

TEST_F(DosFilesTest, FoundFileHasA64BitSizeAndTheLocalDate) {
  const std::string big = dir / "c/BIG.ISO";
  const int fd = open(big.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  const std::uint64_t size = 5ULL * 1024 * 1024 * 1024 + 3;  // sparse: no blocks are used
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(size)), 0);
  close(fd);
  // 2003-01-05 21:00 UTC is already 6 January five hours east of Greenwich.
  const timespec times[2] = {{1041800400, 0}, {1041800400, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, big.c_str(), times, 0), 0);

  std::optional<FoundFile> found;
  {
    ScopedEnv zone("TZ", "XYZ-5");
    tzset();
    found = FindFirstNormal("C:\\big.iso");
  }
  tzset();
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "BIG.ISO");
  EXPECT_EQ(found->sizeBytes, size);
  EXPECT_EQ(found->date.year, 2003);
  EXPECT_EQ(found->date.month, 1);
  EXPECT_EQ(found->date.day, 6);
  EXPECT_EQ(FileSizeBytes(HostPath{big}), size);
}

TEST_F(DosFilesTest, ExistenceOfFilesAndDirectories) {
  MakeDirectory(dir / "c/Files");
  WriteBytes(dir / "c/Files/FILES.BBS", "list");
  ASSERT_EQ(mkfifo((dir / "c/Files/PIPE").c_str(), 0600), 0);
  struct Case {
    const char* dosPath;
    bool file;
    bool directory;
  };
  const Case cases[] = {
      {"C:\\FILES\\files.bbs", true, false}, {"C:\\files", false, true}, {"C:\\", false, true},
      {"C:\\FILES\\PIPE", true, false},      {"C:\\FILES\\NONE.BBS", false, false},
      {"C:\\NONE\\FILES.BBS", false, false}, {"E:\\FILES", false, false}, {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.dosPath), c.file) << c.dosPath;
    EXPECT_EQ(DirectoryExists(c.dosPath), c.directory) << c.dosPath;
  }
  EXPECT_EQ(FileSizeBytes(Host("c/Files/FILES.BBS")), 4u);
  EXPECT_FALSE(FileSizeBytes(Host("c/Files")));
  EXPECT_FALSE(FileSizeBytes(Host("c/Files/NONE.BBS")));
}

TEST_F(DosFilesTest, TheCacheFollowsTheProgramsOwnChanges) {
  MakeDirectory(dir / "c/area");
  WriteBytes(dir / "c/area/FILES.BBS", "old list\r\n");
  ASSERT_TRUE(FileExists("C:\\AREA\\files.bbs"));
  ASSERT_FALSE(FileExists("C:\\AREA\\FILES.OLD"));  // a missing name reads the listing
  const DirectoryCacheCounters start = GetDirectoryCacheCounters();

  // Created by the program: seen, with the size it has after closing.
  DosTextWriter writer;
  ASSERT_TRUE(writer.Open(Host("c/area/files.$$$"), DosTextWriter::Mode::kCreate));
  EXPECT_TRUE(FileExists("C:\\AREA\\FILES.$$$"));
  writer.Write("new list\n");
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(FileSizeBytes(Host("c/area/files.$$$")), 10u);

  // Renamed: the old name is gone, the new one is there.
  ASSERT_TRUE(RenameFile(Host("c/area/FILES.BBS"), Host("c/area/files.bak")).ok);
  EXPECT_FALSE(FileExists("C:\\AREA\\FILES.BBS"));
  EXPECT_EQ(Show(FindFirstNormal("C:\\AREA\\FILES.BAK")), "files.bak");
  ASSERT_TRUE(RenameFile(Host("c/area/files.$$$"), Host("c/area/FILES.BBS")).ok);
  EXPECT_EQ(FileSizeBytes(Host("c/area/FILES.BBS")), 10u);
  EXPECT_FALSE(FileExists("C:\\AREA\\files.$$$"));

  // Linked: both names there.
  const FsResult linked = LinkFile(Host("c/area/files.bak"), Host("c/area/FILES.OLD"));
  ASSERT_TRUE(linked.ok) << linked.error;
  EXPECT_EQ(FileSizeBytes(Host("c/area/FILES.OLD")), 10u);
  EXPECT_TRUE(FileExists("C:\\AREA\\files.bak"));

  // Deleted: gone.
  ASSERT_TRUE(DeleteFile(Host("c/area/files.bak")).ok);
  EXPECT_FALSE(FileExists("C:\\AREA\\FILES.BAK"));
  EXPECT_EQ(Show(FindFirstNormal("C:\\AREA\\FILES.*")), "FILES.BBS");

  // All of it without reading the directory again.
  EXPECT_EQ(GetDirectoryCacheCounters().directoryReads, start.directoryReads);
  ForgetDirectoryCache();
  EXPECT_TRUE(FileExists("C:\\AREA\\FILES.OLD"));
  EXPECT_FALSE(FileExists("C:\\AREA\\FILES.BAK"));
  EXPECT_FALSE(FileExists("C:\\AREA\\FILES.$$$"));
}

TEST_F(DosFilesTest, ADirectoryIsListedOnlyForNamesNotSpelledAsOnDiskNorInCapitals) {
  MakeDirectory(dir / "c/area");
  for (int i = 0; i < 1000; ++i) {
    WriteBytes(dir / "c/area/FILE" + std::to_string(i) + ".ZIP", "z");
    WriteBytes(dir / "c/area/Mixed" + std::to_string(i) + ".Txt", "m");
  }
  const HostPath area = Host("c/area");
  // In this order: the first name found neither as written nor in capitals
  // reads the listing, later ones answer from it. A name found stats once
  // more (its size and date), a missing one not at all; nothing scans the
  // directory.
  struct Case {
    const char* what;
    const char* prefix;
    const char* suffix;
    const char* foundPrefix;  // nullptr: not found
    const char* foundSuffix;
    std::uint64_t reads;  // for all 300 lookups
    std::uint64_t statsPerLookup;
  };
  const Case cases[] = {
      {"spelled as on disk", "FILE", ".ZIP", "FILE", ".ZIP", 0, 1},
      {"in another case, on disk in capitals", "file", ".zip", "FILE", ".ZIP", 0, 2},
      {"on disk in mixed case", "MIXED", ".TXT", "Mixed", ".Txt", 1, 2},
      {"in another case, listed already", "File", ".Zip", "FILE", ".ZIP", 0, 2},
      {"spelled as on disk, listed already", "FILE", ".ZIP", "FILE", ".ZIP", 0, 1},
      {"missing", "FILE", ".ARJ", nullptr, nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    const DirectoryCacheCounters start = GetDirectoryCacheCounters();
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 100; ++i) {
        const std::string number = std::to_string(i);
        const std::string name = c.prefix + number + c.suffix;
        const std::optional<FoundFile> found = FindFirstNormalIn(area, name);
        EXPECT_EQ(Show(found), c.foundPrefix != nullptr ? c.foundPrefix + number + c.foundSuffix : "(none)")
            << c.what << ": " << name;
      }
    }
    const DirectoryCacheCounters end = GetDirectoryCacheCounters();
    EXPECT_EQ(end.directoryReads - start.directoryReads, c.reads) << c.what;
    EXPECT_EQ(end.entryStats - start.entryStats, 300 * c.statsPerLookup) << c.what;
  }

  // Through a DOS path: the directory part resolves once, whatever the case
  // (c is read once for "AREA", on disk in lower case); the names are found
  // in capitals.
  ForgetDirectoryCache();
  const DirectoryCacheCounters start = GetDirectoryCacheCounters();
  for (int i = 0; i < 100; ++i) {
    const std::string name = "file" + std::to_string(i) + ".zip";
    EXPECT_EQ(Show(FindFirstNormal("C:\\AREA\\" + name)), "FILE" + std::to_string(i) + ".ZIP") << name;
  }
  EXPECT_EQ(GetDirectoryCacheCounters().directoryReads - start.directoryReads, 1u);
}

TEST_F(DosFilesTest, OnlyAFewDirectoriesStayCached) {
  for (int i = 0; i < 10; ++i) {
    const std::string area = "c/AREA" + std::to_string(i);
    MakeDirectory(dir / area);
    WriteBytes(dir / area + "/Files.Bbs", "x");
    EXPECT_TRUE(FindFirstNormalIn(Host(area), "FILES.BBS")) << area;
    EXPECT_LE(TheDirectoryCache().cachedCount(), DirectoryCache::kCapacity);
  }
  // The most recent area answers from memory, an early one is read again
  // (the names are neither as on disk nor in capitals, so they need the
  // listing).
  const DirectoryCacheCounters start = GetDirectoryCacheCounters();
  EXPECT_TRUE(FindFirstNormalIn(Host("c/AREA9"), "files.bbs"));
  EXPECT_EQ(GetDirectoryCacheCounters().directoryReads, start.directoryReads);
  EXPECT_TRUE(FindFirstNormalIn(Host("c/AREA0"), "files.bbs"));
  EXPECT_EQ(GetDirectoryCacheCounters().directoryReads, start.directoryReads + 1);
}

TEST_F(DosFilesTest, FailuresCarryTheHostsReason) {
  WriteBytes(dir / "c/A.TXT", "a");
  WriteBytes(dir / "c/B.TXT", "b");
  struct Case {
    const char* what;
    FsResult result;
    const char* error;
  };
  const Case cases[] = {
      {"rename of a missing file", RenameFile(Host("c/NONE.TXT"), Host("c/X.TXT")), "No such file or directory"},
      {"rename into a missing directory", RenameFile(Host("c/A.TXT"), Host("c/NODIR/A.TXT")),
       "No such file or directory"},
      {"link over an existing name", LinkFile(Host("c/A.TXT"), Host("c/B.TXT")), "File exists"},
      {"link of a missing file", LinkFile(Host("c/NONE.TXT"), Host("c/C.TXT")), "No such file or directory"},
      {"delete of a missing file", DeleteFile(Host("c/NONE.TXT")), "No such file or directory"},
      {"delete of a directory", DeleteFile(HostPath{dir.path()}), "Is a directory"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.result.ok) << c.what;
    EXPECT_EQ(c.result.error, c.error) << c.what;
  }
  EXPECT_TRUE(FileExists("C:\\A.TXT"));
  EXPECT_EQ(testing::ReadBytes(dir / "c/B.TXT"), "b");
}

TEST_F(DosFilesTest, LinkFailsCleanlyAcrossFileSystems) {
  struct stat here {};
  struct stat shm {};
  if (stat(dir.path().c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev) {
    GTEST_SKIP() << "needs /dev/shm on a file system of its own";
  }
  WriteBytes(dir / "c/A.TXT", "a");
  const std::string target = "/dev/shm/mavik-link-test-" + std::to_string(getpid());
  const FsResult result = LinkFile(Host("c/A.TXT"), HostPath{target});
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Invalid cross-device link");
  EXPECT_NE(access(target.c_str(), F_OK), 0);
  EXPECT_TRUE(FileExists("C:\\A.TXT"));
}

TEST_F(DosFilesTest, FreeSpaceOfTheFileSystemHoldingThePath) {
  const std::string mountPoint = dir / "small";
  MakeDirectory(mountPoint);
  if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  MakeDirectory(mountPoint + "/area");
  WriteBytes(mountPoint + "/area/FILES.BBS", std::string(100000, 'x'));  // 25 pages of 4 KiB
  struct Case {
    std::string path;
    std::optional<std::uint64_t> expected;
  };
  const std::uint64_t free = 4 * 1024 * 1024 - 25 * 4096;
  const Case cases[] = {
      {mountPoint, free},
      {mountPoint + "/area", free},
      {mountPoint + "/area/FILES.BBS", free},
      {mountPoint + "/area/FILES.BAK", free},  // not there yet: its directory
      {mountPoint + "/none/FILES.BBS", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FreeSpaceBytes(HostPath{c.path}), c.expected) << c.path;
  umount(mountPoint.c_str());
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// File dates across the year and across changes of daylight saving time, in
// zones with whole-hour, half-hour and no changes, against the C library.
// Two paths are one file when they resolve to one inode (a second name, a
// symbolic link, another spelling of the case) or, for a file not yet there,
// to one directory and one name in any case.
TEST_F(DosFilesTest, SameFileWhateverTheSpellingOrTheLink) {
  MakeDirectory(dir / "c/area");
  MakeDirectory(dir / "c/other");
  WriteBytes(dir / "c/area/FILES.BBS", "list");
  WriteBytes(dir / "c/area/files.txt", "other");
  ASSERT_EQ(link((dir / "c/area/FILES.BBS").c_str(), (dir / "c/other/second.txt").c_str()), 0);
  ASSERT_EQ(symlink((dir / "c/area/FILES.BBS").c_str(), (dir / "c/other/symbolic.txt").c_str()), 0);
  ASSERT_EQ(symlink((dir / "c/area").c_str(), (dir / "c/linked").c_str()), 0);
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"C:\\AREA\\FILES.BBS", "c:\\area\\files.bbs", true},
      {"C:\\AREA\\FILES.BBS", "C:\\OTHER\\SECOND.TXT", true},
      {"C:\\AREA\\FILES.BBS", "C:\\OTHER\\symbolic.txt", true},
      {"C:\\AREA\\FILES.BBS", "C:\\LINKED\\Files.Bbs", true},
      {"C:\\AREA\\NEW.TXT", "c:\\linked\\new.txt", true},
      {"C:\\AREA\\NEW.TXT", "C:\\OTHER\\NEW.TXT", false},
      {"C:\\AREA\\FILES.BBS", "C:\\AREA\\FILES.TXT", false},
      {"C:\\AREA\\FILES.BBS", "C:\\AREA\\FILES.BAK", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    const auto a = IdentifyFile(*ResolvePath(c.a));
    const auto b = IdentifyFile(*ResolvePath(c.b));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(SameFile(*a, *b), c.same);
    EXPECT_EQ(SameFile(*b, *a), c.same);
  }
  EXPECT_EQ(IdentifyFile(*ResolvePath("C:\\AREA\\FILES.BBS"))->links, 2u);
  EXPECT_FALSE(IdentifyFile(*ResolvePath("C:\\NOWHERE\\FILES.BBS")));
}

TEST(FileDateTest, LocalDatesAgreeWithTheCLibrary) {
  const TempDir scratch;
  const std::string& directory = scratch.path();
  const std::string path = scratch / "F.ZIP";
  WriteBytes(path, "x");
  // The last changes its clocks at midnight: the second of the change decides the date.
  for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3",
                           "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", "<+0530>-5:30", "<-03>3",
                           "<-03>3<-02>,M10.3.0/0,M2.3.0/0"}) {
    ScopedEnv tz("TZ", zone);
    tzset();
    int mismatches = 0;
    // Every 53 minutes over three years (every hour of the day, both sides
    // of every change), and the seconds around each change.
    std::vector<std::int64_t> moments;
    long lastOffset = 0;
    for (std::int64_t seconds = 1577836800; seconds < 1577836800 + 3LL * 366 * 86400; seconds += 53 * 60) {
      moments.push_back(seconds);
      const time_t time = static_cast<time_t>(seconds);
      std::tm local{};
      ASSERT_NE(localtime_r(&time, &local), nullptr);
      if (seconds != 1577836800 && local.tm_gmtoff != lastOffset) {
        for (std::int64_t at = seconds - 53 * 60; at <= seconds; ++at) {
          const time_t probe = static_cast<time_t>(at);
          std::tm there{};
          ASSERT_NE(localtime_r(&probe, &there), nullptr);
          if (there.tm_gmtoff == local.tm_gmtoff) {
            for (std::int64_t near = at - 2; near <= at + 1; ++near) moments.push_back(near);
            break;
          }
        }
      }
      lastOffset = local.tm_gmtoff;
    }
    for (const std::int64_t seconds : moments) {
      const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
      ForgetDirectoryCache();
      const std::optional<FoundFile> found = FindFirstNormalIn(HostPath{directory}, "F.ZIP");
      ASSERT_TRUE(found);
      const time_t time = static_cast<time_t>(seconds);
      std::tm local{};
      ASSERT_NE(localtime_r(&time, &local), nullptr);
      if ((found->date.year != local.tm_year + 1900 || found->date.month != local.tm_mon + 1 ||
           found->date.day != local.tm_mday) &&
          ++mismatches < 4) {
        ADD_FAILURE() << zone << " at " << seconds << ": " << found->date.year << "-" << found->date.month << "-"
                      << found->date.day;
      }
    }
    EXPECT_EQ(mismatches, 0) << zone;
  }
  tzset();
}

}  // namespace
}  // namespace platform
