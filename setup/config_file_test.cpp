/*
 * Each test checks the MAVIK.CFG reader, writer, upgrader or whole-file replacer against real
 * files. It writes bytes with TempDrive and reads them back through DOS paths under C:, so each
 * test that touches files sets up the drive it expects. The upgrade cases that pass text straight
 * to UpgradedConfigBytes need no drive. Expected bytes are mostly written with bare line feeds and
 * widened by Crlf.
 */
#include "setup/config_file.h"


#include "setup/test_support.h"

namespace setup {
namespace {

using testing::TempDrive;

// Puts a CR before every LF, so "a\nb\n" becomes "a\r\nb\r\n". A CR already in the text is kept,
// so "\r\n" would become "\r\r\n"; only LF-only text should be passed in.
std::string Crlf(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

// Each case gets a fresh drive and file. The cases cover a full file, a short file, a
// 300-character line, a Ctrl-Z that hides the rest, and a seventeenth line that no setting takes.
TEST(ConfigFileTest, ReadsEachLineWholeIntoItsSetting) {
  struct Case {
    const char* what;
    std::string bytes;
    std::array<std::string, kSettingCount> expected;
  };
  const std::string longName(300, 'N');
  const Case cases[] = {
      {"a complete file",
       Crlf("2.1\nSam\nBBS\nC:\\RA\n\nMISSING\n2,4\n1\n2\n1\nA\nB\nC\nD\n30\n0\n"),
       {"2.1", "Sam", "BBS", "C:\\RA", "", "MISSING", "2,4", "1", "2", "1", "A", "B", "C", "D", "30", "0"}},
      {"a file cut short leaves the rest empty", Crlf("2.1\nSam\nBBS"),
       {"2.1", "Sam", "BBS", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
      {"an over-long line shifts nothing",
       Crlf("2.1\n" + longName + "\nBBS\nC:\\RA\n"),
       {"2.1", longName, "BBS", "C:\\RA", "", "", "", "", "", "", "", "", "", "", "", ""}},
      {"bare line feeds and a Ctrl-Z", "2.1\nSam\x1A" "ignored\r\n",
       {"2.1", "Sam", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
      {"lines after the sixteenth are not settings",
       Crlf("2.1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n"),
       {"2.1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    drive.Write("MAVIK.CFG", c.bytes);
    Settings settings;
    settings.Line(5) = "left over";
    const FileResult read = ReadSettings("C:\\MAVIK.CFG", settings);
    ASSERT_TRUE(read.ok) << c.what << ": " << read.error;
    EXPECT_EQ(settings.lines, c.expected) << c.what;
  }
}

TEST(ConfigFileTest, FirstLineTellsAnEndedLineFromTheEndOfTheFile) {
  struct Case {
    std::string bytes;
    bool exists, lineEnded;
    std::string text;
  };
  const Case cases[] = {
      {"2.1\r\nSam\r\n", true, true, "2.1"},
      {"2.1", true, false, "2.1"},
      {"2.1 \r\n", true, true, "2.1 "},
      {"", false, false, ""},
      {"\r\n", true, true, ""},
  };
  for (const Case& c : cases) {
    TempDrive drive;
    drive.Write("MAVIK.CFG", c.bytes);
    FirstLine first;
    ASSERT_TRUE(ReadFirstLine("C:\\MAVIK.CFG", first).ok);
    EXPECT_EQ(first.exists, c.exists) << c.bytes;
    EXPECT_EQ(first.lineEnded, c.lineEnded) << c.bytes;
    EXPECT_EQ(first.text, c.text) << c.bytes;
  }
}

TEST(ConfigFileTest, WritesSixteenCrLfLinesWithTheCurrentVersionFirst) {
  TempDrive drive;
  Settings settings;
  settings.Line(line::kVersion) = "2.0";
  settings.Line(line::kSysopName) = "Sam Sysop";
  settings.Line(line::kExcludedAreas) = "2,4,12";
  settings.Line(line::kWrapDescriptions) = "1";
  ASSERT_TRUE(WriteSettings("C:\\MAVIK.CFG", settings).ok);
  EXPECT_EQ(drive.Read("MAVIK.CFG"), "2.1\r\nSam Sysop\r\n\r\n\r\n\r\n\r\n2,4,12\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n1\r\n");
  // After a successful write the temporary file must be gone, because the rename moved it onto
  // MAVIK.CFG.
  EXPECT_FALSE(drive.Exists("mavik.tmp"));
}

// A stale mavik.tmp with other content is in place first. ReplaceFileWhole deletes it, writes the
// new file and renames it, so mode 0640 of the old file must carry over to the new one.
TEST(ConfigFileTest, ReplacingKeepsTheModeAndLeavesNoTemporaryFile) {
  TempDrive drive;
  drive.Write("MAVIK.CFG", "old\r\n");
  ASSERT_TRUE(platform::testing::SetMode(drive.Host("MAVIK.CFG"), 0640));
  drive.Write("mavik.tmp", "left by a run that was killed");
  ASSERT_TRUE(ReplaceFileWhole("C:\\mavik.cfg", "new\r\n").ok);
  EXPECT_EQ(drive.Read("MAVIK.CFG"), "new\r\n");
  EXPECT_FALSE(drive.Exists("mavik.cfg")) << "the file keeps its name as spelled on disk";
  EXPECT_FALSE(drive.Exists("mavik.tmp"));
  EXPECT_EQ(platform::testing::ModeOf(drive.Host("MAVIK.CFG")), 0640u);
}

// A directory named mavik.tmp makes creating the temporary file fail. The host's own error text is
// returned and MAVIK.CFG keeps its old bytes.
TEST(ConfigFileTest, AFailedReplaceSaysWhyAndLeavesTheOldFile) {
  TempDrive drive;
  drive.Write("MAVIK.CFG", "old\r\n");
  // A directory where the temporary file must go: even root cannot create it.
  drive.MakeDir("mavik.tmp");
  const FileResult result = ReplaceFileWhole("C:\\MAVIK.CFG", "new\r\n");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "Is a directory");
  EXPECT_EQ(drive.Read("MAVIK.CFG"), "old\r\n");

  // Q: is not a mapped drive, so ResolvePath fails and the kUnmapped text, which names
  // MAVIK_DRIVES, comes back.
  const FileResult unmapped = ReplaceFileWhole("Q:\\MAVIK.CFG", "new\r\n");
  EXPECT_FALSE(unmapped.ok);
  EXPECT_NE(unmapped.error.find("MAVIK_DRIVES"), std::string::npos) << unmapped.error;
}

// Values are compared whole. Header "4" becomes "3", but bulletin "4" stays "4" because only 3 and
// 2 are mapped for bulletins. "41" and "31" pass unchanged, and "x" or "" are copied as they are.
TEST(ConfigFileTest, UpgradeMapsTheStylesAndAddsTheWrapLine) {
  struct Case {
    std::string header, bulletin, newHeader, newBulletin;
  };
  const Case cases[] = {
      {"1", "1", "1", "1"}, {"2", "2", "1", "1"}, {"3", "3", "2", "2"},
      {"4", "4", "3", "4"}, {"x", "", "x", ""},   {"41", "31", "41", "31"},
  };
  for (const Case& c : cases) {
    const std::string old = "2.0\nSam\nBBS\nC:\\RA\n\nMISSING\n2,4\n1\n" + c.header + "\n" + c.bulletin +
                            "\nA\nB\nC\nD\n30\n";
    const std::string expected = Crlf("2.1\nSam\nBBS\nC:\\RA\n\nMISSING\n2,4\n1\n" + c.newHeader + "\n" +
                                      c.newBulletin + "\nA\nB\nC\nD\n30\n1\n");
    EXPECT_EQ(UpgradedConfigBytes(old), expected) << "header " << c.header << ", bulletin " << c.bulletin;
  }
}

TEST(ConfigFileTest, UpgradeOfShortFilesPutsTheAddedLineOnALineOfItsOwn) {
  struct Case {
    std::string old, expected;
  };
  const Case cases[] = {
      {"2.0\nSam\nBBS", "2.1\r\nSam\r\nBBS\r\n1\r\n"},
      {"2.0\n", "2.1\r\n1\r\n"},
      {"2.0\nA\nB\nC\nD\nE\nF\nG\n4", "2.1\r\nA\r\nB\r\nC\r\nD\r\nE\r\nF\r\nG\r\n3\r\n1\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(UpgradedConfigBytes(c.old), c.expected) << c.old;
}

// The config sits in a subdirectory, so the temporary file is made beside it in BBS, not at the
// drive root, and must not remain there.
TEST(ConfigFileTest, UpgradeReplacesTheFileInPlace) {
  TempDrive drive;
  drive.MakeDir("BBS");
  drive.Write("BBS/MAVIK.CFG", Crlf("2.0\nSam\nBBS\nC:\\RA\n\nMISSING\n\n1\n4\n3\n\n\n\n\n30\n"));
  ASSERT_TRUE(UpgradeConfig("C:\\BBS\\MAVIK.CFG").ok);
  EXPECT_EQ(drive.Read("BBS/MAVIK.CFG"), Crlf("2.1\nSam\nBBS\nC:\\RA\n\nMISSING\n\n1\n3\n2\n\n\n\n\n30\n1\n"));
  EXPECT_FALSE(drive.Exists("BBS/mavik.tmp"));
}

}  // namespace
}  // namespace setup
