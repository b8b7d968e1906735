/*
 * Checks the FILES.RA record reader and the path rules that the area walk shares. Hand-built
 * 126-byte records are joined into one byte string and read back with ReadAreaRecord, including
 * records past the end of the data, cut short, or with damaged length bytes.
 * StripTrailingBackslash is checked together with platform::JoinDosPath. ApplyDriveFixup and
 * FilesRaPath are checked on their own.
 */
#include "common/area_walk.h"

#include <gtest/gtest.h>

#include "platform/dos_path.h"

namespace common {
namespace {

// The name length byte sits at 0 and the directory length byte at 32. The access level is stored
// low byte first at 114 and 115. Every other byte is `fill`, so a reader that strays past a
// field's length picks up fill bytes and the comparison fails.
std::string Record(std::string_view name, std::string_view directory, std::uint16_t level, char fill = '\x5A') {
  std::string record(kAreaRecordBytes, fill);
  record[0] = static_cast<char>(name.size());
  record.replace(1, name.size(), name);
  record[32] = static_cast<char>(directory.size());
  record.replace(33, directory.size(), directory);
  record[114] = static_cast<char>(level & 0xFF);
  record[115] = static_cast<char>(level >> 8);
  return record;
}

TEST(AreaRecordTest, ReadsOnlyTheLengthPrefixedFieldsAndTheLevel) {
  // The third record uses '\0' fill and fields at their full 30 and 40 characters. Its level 65535
  // checks that both level bytes are read as unsigned and combined.
  const std::string filesRa = Record("Games", "C:\\FILES\\GAMES", 0x1234) + Record("", "", 0) +
                              Record(std::string(30, 'N'), std::string(40, 'D'), 65535, '\0');
  AreaRecord first = ReadAreaRecord(filesRa, 1);
  EXPECT_EQ(first.name, "Games");
  EXPECT_EQ(first.directory, "C:\\FILES\\GAMES");
  EXPECT_EQ(first.accessLevel, 0x1234u);
  EXPECT_TRUE(ReadAreaRecord(filesRa, 2).name.empty());
  AreaRecord third = ReadAreaRecord(filesRa, 3);
  EXPECT_EQ(third.name, std::string(30, 'N'));
  EXPECT_EQ(third.directory, std::string(40, 'D'));
  EXPECT_EQ(third.accessLevel, 65535u);
  // Past the end of the file every byte reads as missing.
  EXPECT_TRUE(ReadAreaRecord(filesRa, 4).name.empty());
  EXPECT_TRUE(ReadAreaRecord(filesRa, 200).directory.empty());
}

TEST(AreaRecordTest, DamagedLengthBytesAreCutToTheirFields) {
  std::string record = Record("Name", "C:\\X", 1);
  // Length bytes of 200 and 250 are cut to 30 and 40, so the name becomes "Name" plus 26 fill
  // bytes and stops before the directory's length byte at 32.
  record[0] = static_cast<char>(200);
  record[32] = static_cast<char>(250);
  const AreaRecord area = ReadAreaRecord(record, 1);
  EXPECT_EQ(area.name.size(), 30u);
  EXPECT_EQ(area.directory.size(), 40u);
  // A record cut short by the end of the file keeps what is there.
  EXPECT_EQ(ReadAreaRecord(record.substr(0, 3), 1).name.size(), 2u);
}

TEST(AreaPathTest, PathRules) {
  struct Case {
    std::string input;
    std::string stripped;
    std::string joined;  // with files.bbs
  };
  // The empty case shows that an empty directory joins to "\files.bbs", a path on the current
  // drive's root.
  const Case cases[] = {
      {"X:\\", "X:\\", "X:\\files.bbs"},
      {"X:\\RA\\", "X:\\RA", "X:\\RA\\files.bbs"},
      {"X:\\RA", "X:\\RA", "X:\\RA\\files.bbs"},
      {"\\FILES\\", "\\FILES", "\\FILES\\files.bbs"},
      {"", "", "\\files.bbs"},
  };
  for (const Case& c : cases) {
    const std::string stripped = StripTrailingBackslash(c.input);
    EXPECT_EQ(stripped, c.stripped) << c.input;
    EXPECT_EQ(platform::JoinDosPath(stripped, "files.bbs"), c.joined) << c.input;
  }
  EXPECT_EQ(ApplyDriveFixup("\\FILES\\GAMES", "X:\\RA"), "X:\\FILES\\GAMES");
  // The fixup needs ':' as the RA directory's second character; "RA" has none, and "D:\FILES" does
  // not start with a backslash, so both stay unchanged.
  EXPECT_EQ(ApplyDriveFixup("\\FILES", "RA"), "\\FILES");
  EXPECT_EQ(ApplyDriveFixup("D:\\FILES", "X:\\RA"), "D:\\FILES");
  EXPECT_EQ(FilesRaPath("X:\\"), "X:\\files.ra");
  EXPECT_EQ(FilesRaPath("X:\\RA"), "X:\\RA\\files.ra");
}

}  // namespace
}  // namespace common
