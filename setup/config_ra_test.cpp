/*
 * Tests for reading CONFIG.RA and for the step that uses it. ConfigRa builds a file image from
 * version bytes and three strings. The first tests feed that image, or parts of it, to
 * ParseConfigRa and TidyAltFileListPath. StepUnderTest then runs RunConfigRaStep against a
 * temporary drive, a headless screen and a key reader that always returns the same answer. These
 * tests check the outcome, how many keys were read, and where and in what colour each text
 * appears.
 */
#include "setup/config_ra.h"

#include <string>

#include "setup/test_support.h"

namespace setup {
namespace {

using testing::TextAt;

// The attributes the screen checks expect for each kind of text the step writes.
constexpr std::uint8_t kGreen = 2, kLightGreen = 10, kYellow = 14, kCyan = 11, kWhite = 15;

// CONFIG.RA bytes: version bytes, the three strings at their offsets,
// 0xB0 everywhere else.
std::string ConfigRa(std::uint8_t major, std::uint8_t minor, const std::string& sysop, const std::string& bbs,
                     const std::string& alt, std::size_t size = 4000) {
  // Every byte not set below keeps the fill value. The default size of 4000 covers the last string
  // at 2630.
  std::string bytes(size, '\xB0');
  bytes[0] = static_cast<char>(minor);
  bytes[1] = static_cast<char>(major);
  // Writes the length byte, then the text after it, at the given offset.
  auto put = [&bytes](std::size_t offset, const std::string& text) {
    bytes[offset] = static_cast<char>(text.size());
    bytes.replace(offset + 1, text.size(), text);
  };
  put(1258, bbs);
  put(1374, sysop);
  put(2630, alt);
  return bytes;
}

TEST(ConfigRaTest, ParsesTheVersionAndTheThreeStrings) {
  const ConfigRaValues values = ParseConfigRa(ConfigRa(0x01, 0x11, "Sam Sysop", "The BBS", "\\CDLISTS\\"));
  EXPECT_EQ(values.versionText, "1.11");
  EXPECT_EQ(values.sysopName, "Sam Sysop");
  EXPECT_EQ(values.bbsName, "The BBS");
  EXPECT_EQ(values.altFileListPath, "\\CDLISTS\\");

  struct Case {
    std::uint8_t major, minor;
    const char* text;
    bool recognised;
  };
  // Each version is parsed and then checked against IsRecognisedVersion. Minor 0x02 prints as
  // "1.2", so it is not recognised, and only 1.10 and 1.11 are.
  const Case versions[] = {{0x01, 0x10, "1.10", true}, {0x01, 0x11, "1.11", true}, {0x02, 0x00, "2.0", false},
                           {0x01, 0x02, "1.2", false},  {0x00, 0xFF, "0.ff", false}, {0x01, 0x01, "1.1", false}};
  for (const Case& c : versions) {
    const std::string version = ParseConfigRa(ConfigRa(c.major, c.minor, "", "", "")).versionText;
    EXPECT_EQ(version, c.text);
    EXPECT_EQ(IsRecognisedVersion(version), c.recognised) << version;
  }
}

TEST(ConfigRaTest, ShortFilesAndLongLengthBytes) {
  const std::string full = ConfigRa(0x01, 0x11, "Sam", "BBS", "D:\\LISTS");
  struct Case {
    std::size_t size;
    const char* sysop;
    const char* bbs;
    const char* alt;
  };
  // A size of 1258 ends just before the BBS name's length byte, and 1374 ends just before the
  // sysop name's. A size of 2632 holds the alternate path's length byte and its first character
  // only, so that path reads as "D".
  const Case cases[] = {
      {0, "", "", ""},
      {1258, "", "", ""},
      {1261, "", "BB", ""},  // the file ends inside the BBS name
      {1374, "", "BBS", ""},
      {2632, "Sam", "BBS", "D"},
      {full.size(), "Sam", "BBS", "D:\\LISTS"},
  };
  for (const Case& c : cases) {
    const ConfigRaValues values = ParseConfigRa(full.substr(0, c.size));
    EXPECT_EQ(values.sysopName, c.sysop) << c.size;
    EXPECT_EQ(values.bbsName, c.bbs) << c.size;
    EXPECT_EQ(values.altFileListPath, c.alt) << c.size;
  }
  // With no bytes, both version bytes read as 0.
  EXPECT_EQ(ParseConfigRa("").versionText, "0.0");
  std::string longName = full;
  // The length byte claims 255 characters, and the parser caps it at 80.
  longName[1374] = '\xFF';  // 255 characters claimed: a setting holds 80
  EXPECT_EQ(ParseConfigRa(longName).sysopName.size(), 80u);
}

TEST(ConfigRaTest, AlternatePathGetsTheRaDrive) {
  struct Case {
    const char* stored;
    const char* raDirectory;
    const char* tidied;
  };
  // Cases covering a missing drive, a trailing backslash, a bare root, an empty path, a lone
  // backslash and one-character or relative paths.
  const Case cases[] = {
      {"\\CDLISTS", "C:\\RA", "C:\\CDLISTS"},       {"E:\\CDLISTS\\", "C:\\RA", "E:\\CDLISTS"},
      {"D:\\", "C:\\RA", "D:"},                     {"\\CDROM\\LISTS\\", "D:\\RA", "D:\\CDROM\\LISTS"},
      {"", "C:\\RA", ""},                           {"\\", "C:\\RA", ""},
      {"X", "C:\\RA", "X"},                         {"LISTS", "C:\\RA", "C:LISTS"},
  };
  for (const Case& c : cases) EXPECT_EQ(TidyAltFileListPath(c.stored, c.raDirectory), c.tidied) << c.stored;
  // No second backslash is added after a root directory.
  EXPECT_EQ(ConfigRaPath("C:\\"), "C:\\config.ra");
  EXPECT_EQ(ConfigRaPath("C:\\RA"), "C:\\RA\\config.ra");
}

// Each instance has a fresh temporary drive and a 25-row headless screen. Run passes a reader that
// counts its calls and always returns answer.
struct StepUnderTest {
  testing::TempDrive drive;
  std::unique_ptr<platform::TextScreen> screen = platform::OpenHeadlessScreen(25);
  int keysRead = 0;
  ConfigRaResult Run(const std::string& raDirectory, std::uint16_t answer) {
    return RunConfigRaStep(raDirectory, *screen, [this, answer] {
      ++keysRead;
      return answer;
    });
  }
};

TEST(ConfigRaTest, KnownVersionsAreTakenSilently) {
  // Both recognised versions are checked.
  for (const std::uint8_t minor : {std::uint8_t{0x10}, std::uint8_t{0x11}}) {
    StepUnderTest t;
    t.drive.MakeDir("RA");
    t.drive.Write("RA/CONFIG.RA", ConfigRa(0x01, minor, "Sam", "BBS", "\\CD\\"));
    // The answer 0 is never used. A key count of 0 and the cursor still on row 1 show that the
    // step neither asked nor printed.
    const ConfigRaResult result = t.Run("C:\\RA", 0);
    EXPECT_EQ(result.outcome, ConfigRaOutcome::kTaken);
    EXPECT_EQ(result.sysopName, "Sam");
    EXPECT_EQ(result.bbsName, "BBS");
    EXPECT_EQ(result.altFileListPath, "C:\\CD");
    EXPECT_EQ(t.keysRead, 0);
    EXPECT_EQ(t.screen->cursorRow(), 1) << "nothing printed";
  }
}

TEST(ConfigRaTest, NoConfigRaIsNotTakenAndPrintsNothing) {
  StepUnderTest t;
  t.drive.MakeDir("RA");
  // Even a 'y' answer gives kNotTaken when there is no file, because the key is never read.
  EXPECT_EQ(t.Run("C:\\RA", 'y').outcome, ConfigRaOutcome::kNotTaken);
  EXPECT_EQ(t.keysRead, 0);
  EXPECT_EQ(t.screen->cursorRow(), 1);
}

TEST(ConfigRaTest, AnUnknownVersionShowsWhatWasReadAndAsks) {
  struct Case {
    std::uint16_t answer;
    ConfigRaOutcome outcome;
  };
  // Only the low byte counts. 0x79 and 0x59 are 'y' and 'Y', so those two are taken, while 0x4E
  // ('N'), 0x0D and 0 are not.
  const Case cases[] = {{0x1579, ConfigRaOutcome::kTaken},    {0x1559, ConfigRaOutcome::kTaken},
                        {0x314E, ConfigRaOutcome::kNotTaken}, {0x1C0D, ConfigRaOutcome::kNotTaken},
                        {0, ConfigRaOutcome::kNotTaken}};
  for (const Case& c : cases) {
    StepUnderTest t;
    // Version 2.0 is not recognised, so the step asks. The empty BBS name shows that an empty
    // value is drawn as two adjacent quotes.
    t.drive.Write("config.ra", ConfigRa(0x02, 0x00, "Sam Sysop", "", "\\CDROM\\LISTS\\"));
    const ConfigRaResult result = t.Run("C:\\", c.answer);
    EXPECT_EQ(result.outcome, c.outcome) << std::hex << c.answer;
    EXPECT_EQ(t.keysRead, 1);
    const platform::TextScreen& s = *t.screen;
    // Row 1 is the empty line before the text.
    EXPECT_TRUE(TextAt(s, 1, 2, "This program reads RA configuration file information to automatically", kCyan));
    EXPECT_TRUE(TextAt(s, 1, 3, "configure Mavikline as much as possible.", kCyan));
    EXPECT_TRUE(TextAt(s, 1, 5, "The version of RA you are running isn't recognized by this program for", kWhite));
    EXPECT_TRUE(TextAt(s, 1, 6, "automatic configuration.  This is what is read:", kWhite));
    EXPECT_TRUE(TextAt(s, 18, 8, "Sysop Name: \"", kGreen));
    EXPECT_TRUE(TextAt(s, 31, 8, "Sam Sysop", kLightGreen));
    // The closing quote is at 31 plus the 9 characters of "Sam Sysop".
    EXPECT_TRUE(TextAt(s, 40, 8, "\"", kGreen));
    EXPECT_TRUE(TextAt(s, 20, 9, "BBS Name: \"\"", kGreen)) << "an empty value";
    EXPECT_TRUE(TextAt(s, 3, 10, "Alternate Files List Path: \"", kGreen));
    // The stored "\CDROM\LISTS\" is shown tidied, with the drive of "C:\" in front and the
    // trailing backslash removed. Its 14 characters put the closing quote at 45.
    EXPECT_TRUE(TextAt(s, 31, 10, "C:\\CDROM\\LISTS", kLightGreen));
    EXPECT_TRUE(TextAt(s, 45, 10, "\"", kGreen));
    EXPECT_TRUE(TextAt(s, 1, 12, "Is this correct? (Y/N):  ", kYellow));
    // The prompt is on row 12, and the line break after the key moves the cursor to row 13.
    EXPECT_EQ(s.cursorRow(), 13) << "the line ends after the answer";
  }
}

}  // namespace
}  // namespace setup
