#include "platform/dos_path.h"

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dir_cache.h"
#include "platform/dos_files.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::MakeDirectory;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteBytes;

// A drive C: whose names are spelled in assorted cases on disk.
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDirectory(dir / "c");
    MakeDirectory(dir / "c/RA");
    WriteBytes(dir / "c/RA/FILES.RA", "x");
    MakeDirectory(dir / "c/files");
    MakeDirectory(dir / "c/files/Games");
    WriteBytes(dir / "c/files/Games/DOOM.ZIP", "doom");
    MakeDirectory(dir / "c/DATA");
    MakeDirectory(dir / "c/Data");
    WriteBytes(dir / "c/SUB", "a file, not a directory");
    MakeDirectory(dir / "c/Sub");
    MakeDirectory(dir / "d");
    UseDrives("C=" + dir.path() + "/c;d=" + dir.path() + "/d");
  }
  void TearDown() override {
    drives_.reset();
    ReloadDriveMap();
    ForgetDirectoryCache();
  }
  void UseDrives(const std::string& map) {
    drives_.reset();
    drives_.emplace("MAVIK_DRIVES", map.c_str());
    ReloadDriveMap();
    ForgetDirectoryCache();
  }

  TempDir dir;

 private:
  std::optional<ScopedEnv> drives_;
};

std::string Show(const std::optional<HostPath>& path) { return path ? path->native : "(nothing)"; }

TEST_F(DosPathTest, ResolvesEveryComponentWithoutRegardToCase) {
  struct Case {
    const char* dosPath;
    const char* expected;  // below the temporary directory; nullptr: does not resolve
  };
  const Case cases[] = {
      {"C:\\RA\\FILES.RA", "c/RA/FILES.RA"},
      {"c:\\ra\\files.ra", "c/RA/FILES.RA"},
      {"C:\\Ra\\Files.Ra", "c/RA/FILES.RA"},
      {"C:/ra/files.ra", "c/RA/FILES.RA"},                // `/` accepted inside a DOS path
      {"C:\\\\ra\\\\files.ra", "c/RA/FILES.RA"},          // doubled separators
      {"C:\\RA\\", "c/RA"},                               // trailing separator
      {"C:\\", "c"},                                      // the drive root
      {"C:", "c"},                                        // the drive alone
      {"C:ra\\files.ra", "c/RA/FILES.RA"},                // drive-relative, from the root
      {"\\RA\\FILES.RA", "c/RA/FILES.RA"},                // leading `\` is drive C:
      {"D:\\", "d"},                                      // letter mapped in lower case
      {"d:\\NEW.TXT", "d/NEW.TXT"},                       // a new file as spelled
      {"C:\\RA\\NewFile.Txt", "c/RA/NewFile.Txt"},        // new name in an existing directory
      {"C:\\NoDir\\Sub\\File.Txt", "c/NoDir/Sub/File.Txt"},  // everything below a missing one as spelled
      {"C:\\FILES\\GAMES\\doom.zip", "c/files/Games/DOOM.ZIP"},
      {"C:\\Data", "c/Data"},                             // exact match wins
      {"C:\\DATA", "c/DATA"},
      {"C:\\data", "c/DATA"},                             // else the first in byte order
      {"C:\\sub\\x.txt", "c/Sub/x.txt"},                  // a file cannot hold x.txt: the directory
      {"C:\\SUB\\x.txt", "c/Sub/x.txt"},
      {"C:\\SUB", "c/SUB"},                               // as the last component any kind will do
      {"C:\\sub", "c/SUB"},
      {"C:\\RA\\.\\FILES.RA", "c/RA/FILES.RA"},
      {"C:\\RA\\..\\files\\games", "c/files/Games"},
      {"C:\\..\\RA", "c/RA"},                             // no way above the drive's root
      {"E:\\RA", nullptr},                                // unmapped drive
      {"\\\\server\\share\\x", nullptr},                 // network path
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<HostPath> got = ResolvePath(c.dosPath);
    if (c.expected == nullptr) {
      EXPECT_FALSE(got) << c.dosPath << " gave " << Show(got);
    } else {
      EXPECT_EQ(Show(got), dir / c.expected) << c.dosPath;
    }
  }
}

TEST_F(DosPathTest, NativeAndRelativePaths) {
  struct Case {
    std::string path;
    std::string expected;
  };
  const Case cases[] = {
      {dir / "c/ra/files.ra", dir / "c/RA/FILES.RA"},       // a native path, case matched too
      {dir / "c/RA\\FILES.RA", dir / "c/RA/FILES.RA"},      // a DOS name joined to a native directory
      {dir / "c/RA/FILES.RA", dir / "c/RA/FILES.RA"},
      {dir / "c/RA/new.cfg", dir / "c/RA/new.cfg"},
      {"c\\ra\\files.ra", "c/RA/FILES.RA"},                 // relative to the current directory
      {"c/files/games/", "c/files/Games"},
      {"new.cfg", "new.cfg"},
      {".\\c\\RA", "c/RA"},
      {"c\\..\\d", "d"},
  };
  char previous[4096] = {};
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  for (const Case& c : cases) EXPECT_EQ(Show(ResolvePath(c.path)), c.expected) << c.path;
  ASSERT_EQ(chdir(previous), 0);
}

TEST_F(DosPathTest, FindsTheRaDirectoryWhateverItsCaseOnDisk) {
  struct Case {
    const char* directory;
    const char* file;
  };
  const Case cases[] = {{"ra", "FILES.RA"}, {"RA", "files.ra"}, {"Ra", "Files.Ra"}, {"rA", "fILES.rA"}};
  for (const Case& c : cases) {
    TempDir root;
    MakeDirectory(root / "c");
    MakeDirectory(root / "c/" + c.directory);
    WriteBytes(root / "c/" + c.directory + "/" + c.file, "records");
    UseDrives("C=" + root.path() + "/c");
    EXPECT_EQ(Show(ResolvePath("C:\\RA\\FILES.RA")), root / "c/" + c.directory + "/" + c.file) << c.directory;
    EXPECT_TRUE(FileExists("C:\\RA\\FILES.RA")) << c.directory;
    EXPECT_TRUE(DirectoryExists("C:\\RA")) << c.directory;
  }
}

TEST_F(DosPathTest, ParsesTheDriveMap) {
  struct Case {
    std::string map;
    const char* dosPath;
    std::optional<std::string> expected;
  };
  const std::string c = dir / "c";
  const std::string d = dir / "d";
  const Case cases[] = {
      {"C=" + c, "C:\\RA", c + "/RA"},
      {"c=" + c, "C:\\RA", c + "/RA"},
      {"C=" + c + "/", "C:\\RA", c + "/RA"},                  // trailing slash on the host side
      {" C = " + c + " ; D=" + d, "D:\\", d},                  // blanks around items
      {"C=" + c + ";D=" + d, "c:\\ra", c + "/RA"},
      {"C=" + d + ";C=" + c, "C:\\RA", c + "/RA"},             // the last mapping of a letter counts
      {"junk;CD=/x;1=/y;C=" + c, "C:\\RA", c + "/RA"},        // malformed items are skipped
      {"D=" + d, "C:\\RA", std::nullopt},
      {"D=" + d, "\\RA", std::nullopt},                       // drive C: is not mapped either
      {"C=", "C:\\RA", std::nullopt},
      {"", "C:\\RA", std::nullopt},
  };
  for (const Case& k : cases) {
    UseDrives(k.map);
    const std::optional<HostPath> got = ResolvePath(k.dosPath);
    if (k.expected) {
      EXPECT_EQ(Show(got), *k.expected) << "map '" << k.map << "' path " << k.dosPath;
    } else {
      EXPECT_FALSE(got) << "map '" << k.map << "' path " << k.dosPath << " gave " << Show(got);
    }
  }
}

TEST_F(DosPathTest, AnUnsetDriveMapMapsNothing) {
  ScopedEnv unset("MAVIK_DRIVES", nullptr);
  TempDir noDrivesFile;  // and no drives file of the one running the tests
  ScopedEnv xdg("XDG_CONFIG_HOME", noDrivesFile.path().c_str());
  ReloadDriveMap();
  EXPECT_FALSE(ResolvePath("C:\\RA\\FILES.RA"));
  EXPECT_FALSE(FileExists("C:\\RA\\FILES.RA"));
}

TEST_F(DosPathTest, ARemappedDriveIsNotAnsweredFromEarlierLookups) {
  TempDir other;
  MakeDirectory(other / "files");
  MakeDirectory(other / "files/GAMES");
  ASSERT_EQ(Show(ResolvePath("C:\\FILES\\GAMES\\DOOM.ZIP")), dir / "c/files/Games/DOOM.ZIP");
  UseDrives("C=" + other.path());
  EXPECT_EQ(Show(ResolvePath("C:\\FILES\\GAMES\\DOOM.ZIP")), other / "files/GAMES/DOOM.ZIP");
}

TEST_F(DosPathTest, ManyFilesOfOneDirectoryReadItOnce) {
  for (int i = 0; i < 50; ++i) WriteBytes(dir / "c/files/Games/F" + std::to_string(i) + ".ZIP", "z");
  ForgetDirectoryCache();
  const DirectoryCacheCounters before = GetDirectoryCacheCounters();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 50; ++i) {
      const std::string name = "C:\\FILES\\GAMES\\f" + std::to_string(i) + ".zip";
      EXPECT_EQ(Show(ResolvePath(name)), dir / "c/files/Games/F" + std::to_string(i) + ".ZIP");
    }
  }
  const DirectoryCacheCounters after = GetDirectoryCacheCounters();
  // c/ for "FILES", c/files for "GAMES", c/files/Games for the names.
  EXPECT_LE(after.directoryReads - before.directoryReads, 3u);
}

TEST(DirectoryPartTest, CutsAfterTheLastSeparator) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\MAVIK\\MAVIK.CFG", "C:\\MAVIK\\"},
      {"C:\\MAVIK.CFG", "C:\\"},
      {"\\MAVIK\\MAVIK.CFG", "\\MAVIK\\"},
      {"MAVIK.CFG", ""},
      {"", ""},
      {"C:MAVIK.CFG", ""},
      {"/etc/mavik/mavik.cfg", "/etc/mavik/"},
      {"/mavik.cfg", "/"},
      {"/srv/bbs\\MAVIK.CFG", "/srv/bbs\\"},
      {"C:\\BBS/MAVIK.CFG", "C:\\BBS/"},
      {"C:\\MAVIK\\", "C:\\MAVIK\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryPart(c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace platform
