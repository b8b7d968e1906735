/*
 * Tests FindAllNormal with a fixture that maps drive C to a temporary directory through the
 * MAVIK_DRIVES variable. SetUp and TearDown reload the drive map and drop cached listings, so each
 * test resolves drives anew and no listing carries over. Names reduces each result to its on-disk
 * name.
 */
#include "platform/dir_search.h"

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dos_path.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::MakeDirectory;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteBytes;

class DirSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeDirectory(dir / "c");
    MakeDirectory(dir / "c/bbs");
    // Set before ReloadDriveMap, which reads it; TearDown resets the variable before reloading for
    // the same reason.
    drives_.emplace("MAVIK_DRIVES", ("C=" + dir.path() + "/c").c_str());
    ReloadDriveMap();
    ForgetDirectoryCache();
  }
  void TearDown() override {
    drives_.reset();
    ReloadDriveMap();
    ForgetDirectoryCache();
  }
  std::vector<std::string> Names(const std::string& pattern, std::size_t maxCount = 100) const {
    std::vector<std::string> names;
    for (const FoundFile& found : FindAllNormal(pattern, maxCount)) names.push_back(found.name);
    return names;
  }

  TempDir dir;

 private:
  std::optional<ScopedEnv> drives_;
};

TEST_F(DirSearchTest, EveryRegularMatchInByteOrder) {
  for (const char* name : {"tutor_01.hdr", "MAVIK.HDR", "Fancy.Hdr", "notes.txt", "b.hdrx", "a.hdr.bak",
                           "long name with.blanks.hdr"}) {
    WriteBytes(dir / "c/bbs/" + name, name);
  }
  MakeDirectory(dir / "c/bbs/DIR.HDR");
  ASSERT_EQ(symlink("MAVIK.HDR", (dir / "c/bbs/link.hdr").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (dir / "c/bbs/dangling.hdr").c_str()), 0);
  // Byte order puts capitals first: 'F' and 'M' precede 'l' and 't'.
  const std::vector<std::string> expected = {"Fancy.Hdr", "MAVIK.HDR", "link.hdr", "long name with.blanks.hdr",
                                             "tutor_01.hdr"};
  EXPECT_EQ(Names("C:\\BBS\\*.hdr"), expected);
  EXPECT_EQ(Names(dir / "c/bbs/*.hdr"), expected) << "a native directory";
}

// The limit applies after sorting, so a limit of 2 gives A and B although C was written first. The
// second search reads the directory again and sees A gone and D added.
TEST_F(DirSearchTest, StopsAtTheLimitAndSeesChangesAtOnce) {
  for (const char* name : {"C.HDR", "A.HDR", "B.HDR"}) WriteBytes(dir / "c/bbs/" + name, "x");
  EXPECT_EQ(Names("C:\\BBS\\*.hdr", 2), (std::vector<std::string>{"A.HDR", "B.HDR"}));
  ASSERT_EQ(unlink((dir / "c/bbs/A.HDR").c_str()), 0);
  WriteBytes(dir / "c/bbs/D.HDR", "x");
  EXPECT_EQ(Names("C:\\BBS\\*.hdr"), (std::vector<std::string>{"B.HDR", "C.HDR", "D.HDR"}));
}

TEST_F(DirSearchTest, SizeAndDateOfEachFile) {
  WriteBytes(dir / "c/bbs/A.HDR", "12345");
  const std::vector<FoundFile> found = FindAllNormal("C:\\BBS\\*.HDR", 10);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].sizeBytes, 5u);
  EXPECT_GE(found[0].date.year, 2020);
}

// The result is empty for a missing directory, for a drive the map lacks, and for a pattern ending
// in a backslash, which leaves no name to match.
TEST_F(DirSearchTest, NothingWhereThereIsNoDirectory) {
  WriteBytes(dir / "c/bbs/A.HDR", "x");
  EXPECT_TRUE(Names("C:\\NOWHERE\\*.hdr").empty());
  EXPECT_TRUE(Names("Q:\\BBS\\*.hdr").empty()) << "unmapped drive";
  EXPECT_TRUE(Names("C:\\BBS\\").empty()) << "no name to match";
}

}  // namespace
}  // namespace platform
