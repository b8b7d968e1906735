/*
 * Tests how the configuration file and its helpers are read: the excluded area list, the new-file
 * cutoff date, the header path beside the configuration, and ReadConfig over whole files. File
 * tests first call WriteLines, which starts from sixteen default lines and overrides the chosen
 * ones, and write the result into a fresh temporary directory. They then call ReadConfig with a
 * RecordingReporter. The reporter keeps the log text of each reported line in order and throws on
 * an error, so a test can catch the throw and still compare the warnings and errors that came
 * before it.
 */
#include "common/config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "common/date_time.h"
#include "platform/test_dir.h"

namespace common {
namespace {

// Records what ReadConfig reports; an error ends the read as it ends a run.
struct ReportedError {};
class RecordingReporter : public ProblemReporter {
 public:
  std::vector<std::string> lines;
  void Warning(const std::vector<ProblemLine>& message) override { Record(message); }
  [[noreturn]] void Error(const std::vector<ProblemLine>& message) override {
    Record(message);
    throw ReportedError{};
  }

 private:
  // Only logText is kept; screenText, which differs only for messages with two wordings, is never
  // compared here.
  void Record(const std::vector<ProblemLine>& message) {
    for (const ProblemLine& line : message) lines.push_back(line.logText);
  }
};

class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place and creates the directory, so each test
    // starts in its own empty directory.
    char pattern[] = "/tmp/mavik-config-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/mavik.cfg";
  }
  // remove_all also deletes any subdirectory a test made, such as lists.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Write(const std::string& bytes) {
    // Binary mode writes CR LF pairs and NUL bytes exactly as given, with no newline translation.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  // Sixteen lines with CR LF; `changes` replaces lines by number.
  void WriteLines(std::map<int, std::string> changes, int count = 16) {
    std::map<int, std::string> lines = {
        {1, "2.1"}, {2, "Sysop Name"}, {3, "The BBS"}, {4, "C:\\RA"}, {5, ""}, {6, "MISSING"},
        {7, ""},    {8, "0"},          {9, "1"},       {10, "1"},     {11, ""}, {12, ""},
        {13, ""},   {14, ""},          {15, ""},       {16, "0"}};
    for (const auto& [number, text] : changes) lines[number] = text;
    std::string bytes;
    // operator[] yields an empty string for a number with no entry; a count below 16 writes a
    // short file whose later lines are missing.
    for (int i = 1; i <= count; ++i) bytes += lines[i] + "\r\n";
    Write(bytes);
  }

  std::string dir_;
  std::string path_;
};

// ExcludedAreas is iterated as int16 slots, and entries of 0 are skipped before comparing. The
// cases show that a written 0 and a word without digits are both dropped, that '12abc' keeps its
// leading digits, and that a sign is accepted.
TEST(ExcludedAreasTest, ParsesNumbersBetweenCommasAndBlanks) {
  struct Case {
    std::string line;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"2,4,12", {2, 4, 12}},
      {"2 4 12", {2, 4, 12}},
      {"2, 4,,12", {2, 4, 12}},
      {"0,5,abc,7", {5, 7}},
      {"", {}},
      {"  ,  ", {}},
      {"-3,+9", {-3, 9}},
      {"12abc 7", {12, 7}},
  };
  for (const Case& c : cases) {
    const ExcludedAreas areas = ParseExcludedAreas(c.line);
    std::vector<int> stored;
    for (const std::int16_t entry : areas) {
      if (entry != 0) stored.push_back(entry);
    }
    EXPECT_EQ(stored, c.expected) << "line: '" << c.line << "'";
  }
}

// With 1 to 250 written, the last slot holds 200, so only the first 200 numbers are kept; 0 is
// never excluded, not even for an empty line.
TEST(ExcludedAreasTest, KeepsAtMostTwoHundredNumbers) {
  std::string line;
  for (int i = 1; i <= 250; ++i) line += std::to_string(i) + ",";
  const ExcludedAreas areas = ParseExcludedAreas(line);
  EXPECT_EQ(areas.back(), 200);
  EXPECT_TRUE(IsExcluded(areas, 200));
  EXPECT_FALSE(IsExcluded(areas, 0));
  EXPECT_FALSE(IsExcluded(ParseExcludedAreas(""), 0));
}

// Compares each day from 1980 to 2099 with std::chrono arithmetic for N from 0 to 99 and expects
// bell to be false throughout; bell starts true to show that NewFileCutoff clears it.
TEST(NewFileCutoffTest, IsExactlyNDaysBackForEveryDateDosCanHold) {
  using namespace std::chrono;
  int mismatches = 0;
  for (sys_days day = sys_days(year{1980} / January / 1); day <= sys_days(year{2099} / December / 31);
       day += days{1}) {
    const year_month_day today(day);
    const platform::DosDate dosToday{static_cast<int>(today.year()), static_cast<int>(unsigned(today.month())),
                                     static_cast<int>(unsigned(today.day()))};
    for (int n = 0; n <= 99; ++n) {
      const year_month_day expected(day - days{n});
      bool bell = true;
      const platform::DosDate cutoff = NewFileCutoff(n, dosToday, &bell);
      const bool same = cutoff.year == static_cast<int>(expected.year()) &&
                        cutoff.month == static_cast<int>(unsigned(expected.month())) &&
                        cutoff.day == static_cast<int>(unsigned(expected.day())) && !bell;
      // Only the first four mismatches are printed, but the count covers all of them.
      if (!same && ++mismatches < 5) {
        ADD_FAILURE() << "today " << dosToday.year << "-" << dosToday.month << "-" << dosToday.day << " N=" << n
                      << " gave " << cutoff.year << "-" << cutoff.month << "-" << cutoff.day;
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

// 20 days before 1992-03-15: 15 days reach 29 February, since 1992 is a leap year, and 5 more give
// 24 February. For 200 days from 1993-06-15, the fourth month back is February, so the cutoff is
// its last day and bell is set.
TEST(NewFileCutoffTest, WorkedExamplesAndTheFourMonthLimit) {
  struct Case {
    int days;
    platform::DosDate today;
    platform::DosDate expected;
    bool bell;
  };
  const Case cases[] = {
      {20, {1992, 3, 15}, {1992, 2, 24}, false},
      {0, {1992, 3, 15}, {1992, 3, 15}, false},
      {31, {1993, 1, 10}, {1992, 12, 10}, false},
      // Past four months back the cutoff stays on the last day of the fourth month.
      {200, {1993, 6, 15}, {1993, 2, 28}, true},
      // A negative count would name a day past the month's end; it counts as 0.
      {-5, {1993, 6, 30}, {1993, 6, 30}, false},
  };
  for (const Case& c : cases) {
    // Bell starts false, so the cases that expect true show that NewFileCutoff raises it.
    bool bell = false;
    const platform::DosDate cutoff = NewFileCutoff(c.days, c.today, &bell);
    EXPECT_EQ(cutoff.year, c.expected.year) << "N=" << c.days;
    EXPECT_EQ(cutoff.month, c.expected.month) << "N=" << c.days;
    EXPECT_EQ(cutoff.day, c.expected.day) << "N=" << c.days;
    EXPECT_EQ(bell, c.bell) << "N=" << c.days;
  }
}

// The file name after the last backslash or slash becomes mavik.hdr in lower case; a drive letter
// with no separator, as in X:MAVIK.CFG, keeps no prefix.
TEST(ConfigPathsTest, CustomHeaderSitsBesideTheConfiguration) {
  EXPECT_EQ(CustomHeaderPathFor("D:\\BBS\\MAVIK.CFG"), "D:\\BBS\\mavik.hdr");
  EXPECT_EQ(CustomHeaderPathFor("mavik.cfg"), "mavik.hdr");
  EXPECT_EQ(CustomHeaderPathFor("X:MAVIK.CFG"), "mavik.hdr");
  EXPECT_EQ(CustomHeaderPathFor("/srv/bbs/mavik.cfg"), "/srv/bbs/mavik.hdr");
  EXPECT_EQ(CustomHeaderPathFor("sub/mavik.cfg"), "sub/mavik.hdr");
  EXPECT_EQ(CustomHeaderPathFor("D:\\BBS/CFG\\MAVIK.CFG"), "D:\\BBS/CFG\\mavik.hdr");
}

TEST_F(ConfigFileTest, ReadsEverySetting) {
  platform::testing::MakeDirectory(dir_ + "/lists");
  WriteLines({{5, dir_ + "/lists\\"}, {7, "2, 4,,12"}, {8, "1"}, {9, "2"}, {10, "x"}, {11, "ascii.txt"},
              {12, "ansi.ans"}, {13, "master.txt"}, {14, "top.txt"}, {15, "7"}, {16, "1"}});
  RecordingReporter reporter;
  const Config config = ReadConfig(path_, reporter);
  EXPECT_TRUE(reporter.lines.empty());
  EXPECT_EQ(config.sysopName, "Sysop Name");
  EXPECT_EQ(config.bbsName, "The BBS");
  EXPECT_EQ(config.raDirectory, "C:\\RA");
  EXPECT_EQ(config.altFileListPath, dir_ + "/lists");
  EXPECT_EQ(config.missingFilesString, "MISSING");
  EXPECT_TRUE(IsExcluded(config.excludedAreas, 12));
  EXPECT_TRUE(config.keepBackupFiles);
  EXPECT_EQ(config.headerStyle, 2);
  EXPECT_EQ(config.headerLineCount, 9);
  EXPECT_EQ(config.bulletinStyle, 3);
  EXPECT_EQ(config.asciiBulletinPath, "ascii.txt");
  EXPECT_EQ(config.ansiBulletinPath, "ansi.ans");
  EXPECT_EQ(config.masterFilelistPath, "master.txt");
  EXPECT_EQ(config.topFilePath, "top.txt");
  EXPECT_EQ(config.newFileDays, "7");
  EXPECT_TRUE(config.newFileCutoff.has_value());
  EXPECT_TRUE(config.wrapDescriptions);
  // Only header style 3 sets a custom header path, as ChoicesAndDerivedValues shows.
  EXPECT_TRUE(config.customHeaderPath.empty());
}

// The sysop name, the BBS name and the missing files text go into headers and
// the master file list: a NUL (all a DOS text line can still carry of the
// bytes that end a line) becomes a blank there; every other byte stays.
TEST_F(ConfigFileTest, TextsForTheOutputsAreOneLineEach) {
  // The explicit lengths 12, 5 and 6 count every byte, so the NULs stay inside the strings instead
  // of ending them.
  WriteLines({{2, std::string("Sam\0Sysop \xB0\x01", 12)}, {3, std::string("\0BBS\0", 5)},
              {6, std::string("GONE\0\xFE", 6)}});
  RecordingReporter reporter;
  const Config config = ReadConfig(path_, reporter);
  EXPECT_TRUE(reporter.lines.empty());
  EXPECT_EQ(config.sysopName, "Sam Sysop \xB0\x01");
  EXPECT_EQ(config.bbsName, " BBS ");
  EXPECT_EQ(config.missingFilesString, "GONE \xFE");
}

TEST_F(ConfigFileTest, LineRulesAndTheirMessages) {
  struct Case {
    std::map<int, std::string> lines;
    std::vector<std::string> expected;  // every reported line, in order
  };
  // %PATH% is replaced with path_ below, because the temporary directory differs on each run.
  const std::string incompatible = "ERROR!!   -> \"" + std::string("%PATH%") + "\" is not fully compatible with Mavikline v2.1.";
  const Case cases[] = {
      {{{1, "2.1 "}}, {incompatible, "             Please run MAVIKCFG.EXE to correct this problem."}},
      {{{1, "2.0"}}, {incompatible, "             Please run MAVIKCFG.EXE to correct this problem."}},
      {{{2, std::string(35, 'S')}, {3, std::string(30, 'B')}, {6, std::string(10, 'M')}}, {}},
      {{{2, std::string(36, 'S')}},
       {"ERROR!!   -> The sysop name has too many characters.",
        "             Like in RACONFIG.EXE, the maximum length is 35 characters."}},
      {{{3, std::string(31, 'B')}},
       {"ERROR!!   -> The BBS name has too many characters.",
        "             Like in RACONFIG.EXE, the maximum length is 30 characters."}},
      {{{6, std::string(11, 'M')}}, {"ERROR!!   -> The maximum Missing Files String length is 10 characters."}},
      // The first faulty line decides, after the warnings of the lines before it.
      {{{5, "Q:\\NOWHERE\\"}, {6, std::string(11, 'M')}},
       {"WARNING!! -> Alternate Files List Directory 'Q:\\NOWHERE' not found.",
        "ERROR!!   -> The maximum Missing Files String length is 10 characters."}},
  };
  for (const Case& c : cases) {
    WriteLines(c.lines);
    RecordingReporter reporter;
    // A reported error throws ReportedError, and catching it lets the recorded lines be compared
    // whether or not the read failed.
    try {
      ReadConfig(path_, reporter);
    } catch (const ReportedError&) {
    }
    std::vector<std::string> expected = c.expected;
    for (std::string& line : expected) {
      // 6 is the length of %PATH%.
      if (const auto at = line.find("%PATH%"); at != std::string::npos) line.replace(at, 6, path_);
    }
    EXPECT_EQ(reporter.lines, expected) << "first changed line " << c.lines.begin()->first;
  }
}

TEST_F(ConfigFileTest, ChoicesAndDerivedValues) {
  struct Case {
    std::string headerStyle;
    int expectedStyle;
    bool custom;
  };
  const Case cases[] = {{"1", 1, false}, {"2", 2, false}, {"3", 3, true}, {"4", 3, true}, {"x", 3, true}, {"", 3, true}};
  for (const Case& c : cases) {
    WriteLines({{9, c.headerStyle}, {8, "yes"}, {16, "1 "}});
    RecordingReporter reporter;
    const Config config = ReadConfig(path_, reporter);
    EXPECT_EQ(config.headerStyle, c.expectedStyle) << "'" << c.headerStyle << "'";
    EXPECT_EQ(config.customHeaderPath.empty(), !c.custom) << "'" << c.headerStyle << "'";
    EXPECT_FALSE(config.keepBackupFiles);
    EXPECT_FALSE(config.wrapDescriptions);
  }
  // With style 3 the header path is mavik.hdr in the configuration's own directory.
  WriteLines({{9, "3"}});
  RecordingReporter reporter;
  EXPECT_EQ(ReadConfig(path_, reporter).customHeaderPath, dir_ + "/mavik.hdr");
}

TEST_F(ConfigFileTest, ShortAndEmptyFiles) {
  // With only eight lines, the fields read from later lines stay 0 or empty.
  WriteLines({}, 8);
  RecordingReporter reporter;
  Config config = ReadConfig(path_, reporter);
  EXPECT_EQ(config.headerStyle, 0);
  EXPECT_EQ(config.bulletinStyle, 0);
  EXPECT_EQ(config.headerLineCount, 0);
  EXPECT_TRUE(config.masterFilelistPath.empty());

  Write("");
  // An empty file also reports nothing, leaving even the RA directory empty.
  config = ReadConfig(path_, reporter);
  EXPECT_TRUE(config.raDirectory.empty());
  EXPECT_TRUE(reporter.lines.empty());

  // LF-only line ends and Days without digits (counts as 0: today).
  Write("2.1\nA\nB\nC:\\RA\n\n\n\n0\n1\n1\n\n\n\n\nnone\n0\n");
  config = ReadConfig(path_, reporter);
  ASSERT_TRUE(config.newFileCutoff.has_value());
  const platform::DosDate today = platform::GetDate();
  EXPECT_EQ(config.newFileCutoff->day, today.day);
}

TEST_F(ConfigFileTest, MissingFileIsAnError) {
  RecordingReporter reporter;
  // A missing file is reported through Error, so ReadConfig throws and exactly one line is
  // recorded.
  EXPECT_THROW(ReadConfig(dir_ + "/none.cfg", reporter), ReportedError);
  EXPECT_EQ(reporter.lines,
            std::vector<std::string>{"ERROR!!   -> Could not find config. file \"" + dir_ + "/none.cfg\"."});
}

TEST_F(ConfigFileTest, AnOverlongLineDoesNotShiftTheLinesAfterIt) {
  WriteLines({{4, "C:\\" + std::string(400, 'R')}, {9, "2"}});
  RecordingReporter reporter;
  const Config config = ReadConfig(path_, reporter);
  EXPECT_EQ(config.raDirectory.size(), 255u);
  EXPECT_EQ(config.headerStyle, 2);
}

}  // namespace
}  // namespace common
