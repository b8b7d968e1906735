/*
 * Checks BuildStandardHeader against lines built by hand. It covers a worked example in both rule
 * styles, a check that the styles differ only on rule and heading lines, and a table of edge cases
 * for titles and figures. Expected lines are composed with At, which places each text at a stated
 * index on a line of 78 spaces, so every expected column is a fixed number rather than something
 * derived from the format strings under test.
 */
#include "generator/standard_header.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace generator {
namespace {

// A 78-character line of spaces with the given texts placed at their indexes.
std::string At(std::initializer_list<std::pair<std::size_t, std::string>> texts) {
  std::string line(78, ' ');
  // A text placed near the end can grow the string past 78. The resize below cuts it back, as
  // FitWidth does in the code under test; for example, a 78-character name placed at index 2 keeps
  // 76 characters.
  for (const auto& [index, text] : texts) line.replace(index, text.size(), text);
  line.resize(78);
  return line;
}

std::string Repeat(char c, std::size_t count) { return std::string(count, c); }

// Every test starts from this input and changes only the style or the fields it is about.
StandardHeaderInput WorkedExample(int headerStyle) {
  StandardHeaderInput input;
  input.headerStyle = headerStyle;
  input.bbsName = "The Dark Pit";  // 12 characters
  input.areaName = "Pictures - GIF";
  input.areaFiles = 133;
  input.areaBytes = 13471413;
  input.accessLevel = 5;
  input.shortDateText = "10-10-92";
  input.timeText12 = "02:05 AM";
  return input;
}

// Lines 2, 3, 5 and 6 of the worked example, the same in both styles.
std::string BbsTitle() { return At({{1, "\xFF"}, {33, "The Dark Pit"}}); }
// Centring traced: the 12-character BBS name has half 6, so it starts at 39-6=33; the 14-character
// area name has half 7, so it starts at 32. The product title always stands at 63.
std::string AreaTitle() {
  return At({{1, "\xFF"}, {32, "Pictures - GIF"}, {63, "Mavikline v2.1"}});
}
// The 7 leading spaces plus the 16-character label end at 23, and 7 more spaces reach 30. %5d then
// right-aligns 133 to index 32. Nine spaces put "Last update:" at 44, the date at 59 and the time
// at 69.
std::string FilesLine() {
  return At({{7, "Number of Files:"}, {32, "133"}, {44, "Last update:"}, {59, "10-10-92"},
             {69, "02:05 AM"}});
}
// The 8-digit byte count in a %9lld field starts at 27. The access level, right-aligned in %5lu
// from 62, lands at 66.
std::string BytesLine() {
  return At({{7, "Number of Bytes:"}, {27, "13471413"}, {44, "Access level:"}, {66, "5"}});
}

void ExpectLines(const std::array<std::string, 9>& actual, const std::vector<std::string>& expected,
                 const std::string& what) {
  // ASSERT leaves the helper on a size mismatch, before expected is indexed out of range.
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << what << ", line " << i + 1;
  }
}

TEST(BuildStandardHeaderTest, AsciiWorkedExample) {
  ExpectLines(BuildStandardHeader(WorkedExample(1)),
              {
                  " " + Repeat('=', 77),
                  BbsTitle(),
                  AreaTitle(),
                  " " + Repeat('-', 77),
                  FilesLine(),
                  BytesLine(),
                  " " + Repeat('-', 77),
                  "  File Name |  Size |  Date   |D/L| File Description" + Repeat(' ', 26),
                  " " + Repeat('=', 77) + "\xFF",
              },
              "ASCII");
}

TEST(BuildStandardHeaderTest, ExtendedAsciiWorkedExample) {
  // Box-drawing characters as code page 437 bytes: 0xCD double rule, 0xC4
  // single rule, 0xC2 tee, 0xB3 bar, 0xCF closing tee.
  const std::string columnRule = " " + Repeat('\xC4', 11) + "\xC2" + Repeat('\xC4', 7) + "\xC2" +
                                 Repeat('\xC4', 9) + "\xC2" + Repeat('\xC4', 3) + "\xC2" +
                                 Repeat('\xC4', 43);
  // Each rule is 1+11+1+7+1+9+1+3+1+43 = 78 characters, with the tees at indexes 12, 20, 30 and
  // 34. The closing rule adds the 0xFF end mark as a 79th.
  const std::string closingRule = " " + Repeat('\xCD', 11) + "\xCF" + Repeat('\xCD', 7) + "\xCF" +
                                  Repeat('\xCD', 9) + "\xCF" + Repeat('\xCD', 3) + "\xCF" +
                                  Repeat('\xCD', 43) + "\xFF";
  // The heading literal is split after \xB3 because D is a hex digit and would otherwise be read
  // into the escape.
  const std::vector<std::string> expected = {
      " " + Repeat('\xCD', 77),
      BbsTitle(),
      AreaTitle(),
      " " + Repeat('\xC4', 77),
      FilesLine(),
      BytesLine(),
      columnRule,
      "  File Name \xB3  Size \xB3  Date   \xB3" "D/L\xB3 File Description" + Repeat(' ', 26),
      closingRule,
  };
  // Any headerStyle other than 1 must give exactly the boxed output of style 2.
  ExpectLines(BuildStandardHeader(WorkedExample(2)), expected, "EXT ASCII");
  // Every style but 1 (3 never gets here) draws boxes.
  ExpectLines(BuildStandardHeader(WorkedExample(0)), expected, "style 0");
  ExpectLines(BuildStandardHeader(WorkedExample(7)), expected, "style 7");
}

TEST(BuildStandardHeaderTest, StylesDifferOnlyInTheRules) {
  const auto ascii = BuildStandardHeader(WorkedExample(1));
  const auto boxes = BuildStandardHeader(WorkedExample(2));
  // Title and figure lines hold no rule characters, so they must match across the styles.
  for (std::size_t i : {1, 2, 4, 5}) EXPECT_EQ(ascii[i], boxes[i]) << "line " << i + 1;
  for (std::size_t i : {0, 3, 6, 7, 8}) EXPECT_NE(ascii[i], boxes[i]) << "line " << i + 1;
}

TEST(BuildStandardHeaderTest, TitlesAndFigures) {
  struct Case {
    const char* what;
    std::string bbsName;
    std::string areaName;
    std::int32_t areaFiles;
    std::int64_t areaBytes;
    std::uint32_t accessLevel;
    std::string bbsLine;
    std::string areaLine;
    std::string filesLine;
    std::string bytesLine;
  };
  // A 30-character name has half 15 and starts at 39-15=24. An empty name has half 0, leaving only
  // the space and the end mark, padded to 78.
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  const std::string seventyEight(78, 'x');
  // A 78-character BBS name has half 39, not under 37, so it starts at 2 and keeps 76 characters.
  // A 60-character area name starts at 9 and is cut to 54 by the resize to 63. Counts wider than
  // their fields push what follows right: 100000 in %5d moves "Last update:" to 45, and 13 digits
  // in %9lld move "Access level:" to 48.
  const std::vector<Case> cases = {
      {"empty names", "", "", 0, 0, 0, At({{1, "\xFF"}}),
       At({{1, "\xFF"}, {63, "Mavikline v2.1"}}),
       At({{7, "Number of Files:"}, {34, "0"}, {44, "Last update:"}, {59, "10-10-92"},
           {69, "02:05 AM"}}),
       At({{7, "Number of Bytes:"}, {34, "0"}, {44, "Access level:"}, {66, "0"}})},
      {"30-character names start at 24", thirty, thirty, 32767, 2147483647, 65535,
       At({{1, "\xFF"}, {24, thirty}}), At({{1, "\xFF"}, {24, thirty}, {63, "Mavikline v2.1"}}),
       At({{7, "Number of Files:"}, {30, "32767"}, {44, "Last update:"}, {59, "10-10-92"},
           {69, "02:05 AM"}}),
       At({{7, "Number of Bytes:"}, {26, "2147483647"}, {45, "Access level:"}, {63, "65535"}})},
      {"one-character name", "X", "Y", 1, 1, 1, At({{1, "\xFF"}, {39, "X"}}),
       At({{1, "\xFF"}, {39, "Y"}, {63, "Mavikline v2.1"}}),
       At({{7, "Number of Files:"}, {34, "1"}, {44, "Last update:"}, {59, "10-10-92"},
           {69, "02:05 AM"}}),
       At({{7, "Number of Bytes:"}, {34, "1"}, {44, "Access level:"}, {66, "1"}})},
      {"counts past the old 16- and 32-bit limits", "B", "A", 100000, 1234567890123, 5,
       At({{1, "\xFF"}, {39, "B"}}), At({{1, "\xFF"}, {39, "A"}, {63, "Mavikline v2.1"}}),
       At({{7, "Number of Files:"}, {30, "100000"}, {45, "Last update:"}, {60, "10-10-92"},
           {70, "02:05 AM"}}),
       At({{7, "Number of Bytes:"}, {26, "1234567890123"}, {48, "Access level:"}, {70, "5"}})},
      {"over-long names are cut, the product title keeps its column", seventyEight,
       std::string(60, 'y'), 1, 1, 1, At({{1, "\xFF"}, {2, seventyEight}}),
       At({{1, "\xFF"}, {9, std::string(54, 'y')}, {63, "Mavikline v2.1"}}),
       At({{7, "Number of Files:"}, {34, "1"}, {44, "Last update:"}, {59, "10-10-92"},
           {69, "02:05 AM"}}),
       At({{7, "Number of Bytes:"}, {34, "1"}, {44, "Access level:"}, {66, "1"}})},
  };
  for (const Case& c : cases) {
    // Each case must give the same title and figure lines in both styles.
    for (int style : {1, 2}) {
      StandardHeaderInput input = WorkedExample(style);
      input.bbsName = c.bbsName;
      input.areaName = c.areaName;
      input.areaFiles = c.areaFiles;
      input.areaBytes = c.areaBytes;
      input.accessLevel = c.accessLevel;
      const auto lines = BuildStandardHeader(input);
      EXPECT_EQ(lines[1], c.bbsLine) << c.what << ", style " << style;
      EXPECT_EQ(lines[2], c.areaLine) << c.what << ", style " << style;
      EXPECT_EQ(lines[4], c.filesLine) << c.what << ", style " << style;
      EXPECT_EQ(lines[5], c.bytesLine) << c.what << ", style " << style;
      // The first eight lines are exactly 78 characters; only the ninth carries 0xFF as a 79th.
      for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i].size(), 78u) << c.what << ", style " << style << ", line " << i + 1;
      }
      EXPECT_EQ(lines[8].size(), 79u) << c.what << ", style " << style;
      EXPECT_EQ(lines[8].back(), '\xFF') << c.what << ", style " << style;
    }
  }
}

}  // namespace
}  // namespace generator
