/*
 * Tests drive the whole viewer: an Installation writes a configuration and header files into a
 * folder, a list of key steps is run from the start on each run, and a clock supplies the time;
 * then the cells, attributes and waiting state of the resulting screen are checked. Refusals are
 * checked message row by message row, accepted files by the left triangle on row 4. Expected
 * simulation rows are rebuilt by hand from the template placement rules, and the area shown is
 * tied to the time through PickSampleArea.
 */
#include "viewer/header_view.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include "common/template.h"
#include "viewer/test_support.h"

namespace viewer {
namespace {

namespace key = platform::key;
using testing::CellText;
using testing::Dump;
using testing::ExpectRefusedWithMessage;
using testing::FirstOtherAttr;
using testing::FixedClock;
using testing::Installation;
using testing::Keys;
using testing::TimePicking;
using testing::RowBytes;
using testing::RowsBlank;
using testing::RunViewerWith;
using testing::ScopedCurrentDirectory;
using testing::Step;

// One header line of 78 blank columns, the base the expected rows are written into.
const std::string kSpaces78(78, ' ');

// `text` placed at index `at` (0-based, as in a header line) of `line`.
std::string At(std::string line, std::size_t at, std::string_view text) {
  // Grows the line with spaces when text reaches past its end, so a value may be placed beyond the
  // current length.
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
  return line;
}

// Runs the viewer in the installation's folder on its relative MAVIK.CFG, so
// messages name short paths.
testing::ViewerResult RunInside(const Installation& install, std::vector<Step> steps,
                                ViewerClock clock = FixedClock()) {
  // Held until the function returns, so the whole run happens with the installation's folder as
  // the current directory.
  const ScopedCurrentDirectory inside(install.Path());
  return RunViewerWith({"MAVIK.CFG"}, std::move(steps), std::move(clock));
}

// Concatenates count copies: Lines(15, valid) plus one more line makes the 16 lines that exceed
// the limit.
std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// Each case writes one faulty BAD.HDR, selects it with Enter and expects exactly these message
// rows.
TEST(CheckHeaderFileTest, EveryFaultHasItsMessage) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
  };
  const std::string valid = " @MAVIK@\r\n";
  // Under a message that does not name the file.
  const std::string kNamed = "                 File \"BAD.HDR\".";
  const std::vector<Case> cases = {
      {"16 lines", Lines(15, valid) + " sixteenth\r\n", {"Invalid header - File \"BAD.HDR\" has more than 15 lines."}},
      {"byte 255 first", "\xFF@MAVIK@\r\n", {"Invalid header - ASCII character 255 found in column 1 of line 1.", kNamed}},
      {"byte 255 on line 4", Lines(3, valid) + "\xFF\r\n",
       {"Invalid header - ASCII character 255 found in column 1 of line 4.", kNamed}},
      {"a letter on line 3",
       valid + "\r\nX marks the spot\r\n",
       {"Invalid header - Use only spaces or minus characters (' ' or '-') in column 1.",
        "                 Fix column 1 of line 3.", kNamed}},
      {"a letter on line 3 comes before the 16th line",
       valid + valid + "Z\r\n" + Lines(20, valid),
       {"Invalid header - Use only spaces or minus characters (' ' or '-') in column 1.",
        "                 Fix column 1 of line 3.", kNamed}},
      {"the variable itself in column 1",
       "@MAVIK@\r\n",
       {"Invalid header - Use only spaces or minus characters (' ' or '-') in column 1.",
        "                 Fix column 1 of line 1.", kNamed}},
      {"a tab in column 1",
       "\t@MAVIK@\r\n",
       {"Invalid header - Use only spaces or minus characters (' ' or '-') in column 1.",
        "                 Fix column 1 of line 1.", kNamed}},
      {"a long line goes on as a second line of 255 characters",
       " @MAVIK@" + std::string(247, 'a') + "Z continues\r\n",
       {"Invalid header - Use only spaces or minus characters (' ' or '-') in column 1.",
        "                 Fix column 1 of line 2.", kNamed}},
      {"no title variable", " @FANAME@\r\n @MAVIK \r\n", {"Invalid header - Variable \"@MAVIK@\" must be in header file.", kNamed}},
      {"lower-case title variable", " @mavik@\r\n", {"Invalid header - Variable \"@MAVIK@\" must be in header file.", kNamed}},
      {"empty file", "", {"Invalid header - Variable \"@MAVIK@\" must be in header file.", kNamed}},
      {"UTF-8 with a character code page 437 lacks", " \xE2\x95\x90 @MAVIK@ \xE2\x82\xAC\r\n",
       {"Invalid header - U+20AC in line 1, column 12 has no code page 437 form.", kNamed}},
      {"UTF-8 with the glyph of Ctrl-Z", " \xE2\x95\x90 @MAVIK@\r\n \xE2\x86\x92\r\n",
       {"Invalid header - U+2192 in line 2, column 2 is a code page 437 control code.", kNamed}},
  };
  // A fresh installation per case, so no file of an earlier case remains.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    install.WriteHeader("BAD.HDR", c.bytes);
    ExpectRefusedWithMessage(RunInside(install, Keys({key::kEnter})), c.rows);
  }
}

// Each shape must be accepted: the viewer waits for a key with the left triangle at column 1 of
// row 4. They cover a blank first line, no final newline, LF alone, the aligned spellings of the
// title variable, exactly 15 lines, and text after a Ctrl-Z byte, whose letter in column 1 would
// otherwise be refused.
TEST(CheckHeaderFileTest, ValidShapes) {
  const std::vector<std::string> cases = {
      " @MAVIK@\r\n",
      "\r\n-@<MAVIK@\r\n\r\n",
      " no newline at the end @^MAVIK@",
      " @>MAVIK@\n",
      "- @MAVIK@ two spellings @<MAVIK@\r\n",
      Lines(14, " line\r\n") + " @MAVIK@\r\n",
      " @MAVIK@\r\n\x1A" "A letter after the end of the text\r\n",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    Installation install;
    install.WriteHeader("GOOD.HDR", bytes);
    const auto result = RunInside(install, Keys({key::kEnter}));
    EXPECT_TRUE(result.waitingForKey) << Dump(*result.screen);
    EXPECT_EQ(result.screen->At(1, 4).ch, 0x10);
  }
}

// Fifteen lines, the most a header may have, with variables, percent signs and control bytes drawn
// raw, a line of exactly 78 characters and one longer.
TEST(ShowTemplateTest, LinesAsWrittenWithTrianglesOnTheFirstAndLastRow) {
  Installation install;
  std::vector<std::string> lines;
  for (int i = 1; i <= 15; ++i) lines.push_back(" line " + std::to_string(i));
  lines[1] = " @MAVIK@ 100% sure, @FANAME@ %s %d";
  lines[2] = "-" + std::string(76, '=') + "+";              // exactly 78
  // 1 + 76 characters and then "<>": '<' is the 78th and last one shown; '>' and the rest are cut.
  lines[3] = " " + std::string(76, 'x') + "<>" + "cut off";  // 78 and more
  lines[4] = "";
  lines[5] = " \x01\x1B[2J\xB3\xFE";  // control bytes and CP437 drawn as cells
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  install.WriteHeader("FIFTEEN.HDR", bytes);
  const auto result = install.Run(Keys({key::kEnter}));
  ASSERT_TRUE(result.waitingForKey) << Dump(*result.screen);
  const auto& screen = *result.screen;
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(n);
    // Header line n stands on row n + 3.
    const int row = n + 3;
    std::string expected = lines[static_cast<std::size_t>(n - 1)];
    expected.resize(78, ' ');
    const bool marked = n == 1 || n == 15;
    // The left triangle covers the first character; the right one stands in column 79.
    EXPECT_EQ(CellText(screen, 2, row, 77), expected.substr(1));
    // Text columns carry attribute 15, the white of the template lines.
    EXPECT_EQ(FirstOtherAttr(screen, 2, row, 77, 15), 0);
    // Column 1 keeps the line's own first byte unless a triangle covers it.
    EXPECT_EQ(screen.At(1, row).ch, marked ? 0x10 : static_cast<std::uint8_t>(expected[0]));
    EXPECT_EQ(screen.At(1, row).attr, marked ? 14 : 15);
    EXPECT_EQ(screen.At(79, row).ch, marked ? 0x11 : ' ');
    // Attribute 14 is the yellow of the triangles; 7 is left by the blanking where nothing is
    // written.
    EXPECT_EQ(screen.At(79, row).attr, marked ? 14 : 7);
    EXPECT_EQ(screen.At(80, row).attr, 7);
  }
  // Fifteen lines fill rows 4 to 18, so rows 19 to 24 hold only blanks.
  EXPECT_TRUE(RowsBlank(screen, 19, 24));
}

// With one line the first and last rows coincide, so both triangles land on row 4 and nothing
// appears below it.
TEST(ShowTemplateTest, AOneLineHeaderHasBothTrianglesOnRowFour) {
  Installation install;
  install.WriteHeader("ONE.HDR", " @MAVIK@");
  const auto result = install.Run(Keys({key::kEnter}));
  const auto& screen = *result.screen;
  EXPECT_EQ(screen.At(1, 4).ch, 0x10);
  EXPECT_EQ(screen.At(79, 4).ch, 0x11);
  EXPECT_EQ(CellText(screen, 2, 4, 7), "@MAVIK@");
  EXPECT_TRUE(RowsBlank(screen, 5, 24)) << Dump(screen);
}

// Each variable in a place with room for any sample value, so every value
// stands where the template rules put it.
const std::vector<std::string> kAllVariables = {
    " @MAVIK@",
    " @FANAME@" + std::string(40, ' ') + "@>FA@",
    " Files:@CNT@" + std::string(17, ' ') + "@>BYTC@" + std::string(13, ' ') + "@BYT@",
    " " + std::string(29, ' ') + "@^BBS@" + std::string(19, ' ') + "@SYSOP@",
    " @DTL@" + std::string(23, ' ') + "@DT@" + std::string(11, ' ') + "@TMM@" + std::string(10, ' ') + "@TM@",
    " Level @>LV@ - 100% of @FA@'s files %s",
};

// Builds the six expected rows from the placement rules: a plain token's value starts where its
// '@' stood, a '>' token's value ends at its closing '@', and a '^' token's value is centred on
// the token. A value shorter than its token leaves the rest blank; text after it does not move
// left.
std::vector<std::string> ExpectedLines(const SampleArea& area, const std::string& sysop, const std::string& bbs,
                                       const std::string& dtl, const std::string& dt, const std::string& tmm,
                                       const std::string& tm) {
  // In " @FANAME@" + 40 spaces + "@>FA@" the closing '@' is index 53, so area number "12" takes
  // indices 52 and 53.
  auto rightEndingAt = [](std::size_t closingAt, std::string_view value) { return closingAt + 1 - value.size(); };
  // "@^BBS@" starts at index 30 with length 6, so "The Test BBS", 12 characters, starts at 30 + 3
  // - 6 = 27.
  auto centredOn = [](std::size_t tokenAt, std::size_t tokenLength, std::string_view value) {
    return tokenAt + (tokenLength + 1) / 2 - value.size() / 2;
  };
  std::vector<std::string> lines;
  lines.push_back(At(kSpaces78, 1, "Mavikline v2.1"));
  lines.push_back(At(At(kSpaces78, 1, area.areaName), rightEndingAt(53, area.areaNumber), area.areaNumber));
  std::string files = At(kSpaces78, 1, "Files:");
  files = At(files, 7, area.fileCount);
  // " Files:@CNT@" takes indices 0 to 11, 17 spaces reach 28, and "@>BYTC@" ends at 35; after 13
  // more spaces "@BYT@" starts at 49.
  files = At(files, rightEndingAt(35, area.byteTotalCommas), area.byteTotalCommas);
  lines.push_back(At(files, 49, area.byteTotal));
  lines.push_back(At(At(kSpaces78, centredOn(30, 6, bbs), bbs), 55, sysop));
  // The date and time tokens start at 1, 29, 44 and 59, and each value is written from there.
  lines.push_back(At(At(At(At(kSpaces78, 1, dtl), 29, dt), 44, tmm), 59, tm));
  std::string level = At(kSpaces78, 1, "Level");
  level = At(level, rightEndingAt(11, area.accessLevel), area.accessLevel);
  level = At(level, 12, " - 100% of ");
  // "@FA@" takes 23 to 26: "12" fills 23 and 24, and "'s files %s" stays at 27 with two blanks
  // before it.
  level = At(level, 23, area.areaNumber);
  lines.push_back(At(level, 27, "'s files %s"));
  return lines;
}

// Runs once per sample area; the test relies on TimePicking(sample) giving a time at which that
// area is picked. The configuration's second and third lines give the sysop and BBS names.
TEST(SimulateHeaderTest, EveryVariableWhereTheTemplateRulesPutIt) {
  for (int sample = 0; sample < 3; ++sample) {
    SCOPED_TRACE(sample);
    Installation install;
    install.WriteConfig("2.1\r\nSam Sysop\r\nThe Test BBS\r\n");
    std::string bytes;
    for (const std::string& line : kAllVariables) bytes += line + "\r\n";
    install.WriteHeader("ALL.HDR", bytes);
    const platform::DosTime time = TimePicking(sample);
    const auto result = install.Run(Keys({key::kEnter, key::kAltS}), FixedClock(time));
    ASSERT_TRUE(result.waitingForKey) << Dump(*result.screen);
    const auto& screen = *result.screen;
    const SampleArea& area = kSampleAreas[static_cast<std::size_t>(sample)];
    // Hours 0 and 12 both show as 12 in the 12-hour text, so 14:05 is "02:05 PM".
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    char tmm[8];
    char tm[12];
    std::snprintf(tmm, sizeof tmm, "%02d:%02d", time.hour, time.minute);
    std::snprintf(tm, sizeof tm, "%02d:%02d %s", hour12, time.minute, time.hour < 12 ? "AM" : "PM");
    const std::vector<std::string> expected =
        ExpectedLines(area, "Sam Sysop", "The Test BBS", "December 12, 2026", "12-12-26", tmm, tm);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const int row = static_cast<int>(i) + 4;
      EXPECT_EQ(CellText(screen, 1, row, 78), expected[i]) << Dump(screen);
      EXPECT_EQ(FirstOtherAttr(screen, 1, row, 78, 15), 0);
      // The simulation draws no triangles, and the blanking has cleared those of the template
      // view.
      EXPECT_EQ(screen.At(79, row).ch, ' ') << "the right-hand triangles are gone";
    }
    // The sample file entry right below, in the columns of a file list.
    const int entry = 4 + static_cast<int>(expected.size());
    EXPECT_EQ(CellText(screen, 1, entry, 12), std::string(area.fileName));
    EXPECT_EQ(FirstOtherAttr(screen, 1, entry, 12, 14), 0);
    std::string size(8, ' ');
    // Right-aligned in 8 columns, as the viewer's "%8s" places it.
    size.replace(8 - area.fileSize.size(), area.fileSize.size(), area.fileSize);
    EXPECT_EQ(CellText(screen, 13, entry, 8), size);
    EXPECT_EQ(FirstOtherAttr(screen, 13, entry, 8, 13), 0);
    EXPECT_EQ(CellText(screen, 22, entry, 8), std::string(area.fileDate));
    EXPECT_EQ(FirstOtherAttr(screen, 22, entry, 8, 10), 0);
    for (std::size_t i = 0; i < area.description.size(); ++i) {
      const int row = entry + static_cast<int>(i);
      const auto& text = area.description[i];
      EXPECT_EQ(CellText(screen, 32, row, static_cast<int>(text.size())), std::string(text));
      EXPECT_EQ(FirstOtherAttr(screen, 32, row, static_cast<int>(text.size()), 3), 0);
      if (i > 0) {
        // Columns 1 to 31 stay blank below the first row, since name, size and date are written
        // only once.
        EXPECT_EQ(CellText(screen, 1, row, 31), std::string(31, ' '));
      }
    }
    // The four description rows end at entry + 3; everything below them is blank.
    EXPECT_TRUE(RowsBlank(screen, entry + 4, 24)) << Dump(screen);
  }
}

// Names with percent signs, control bytes and a variable spelling must come out byte for byte:
// they are not used as a format, and "@FA@" inside a name is not evaluated again.
TEST(SimulateHeaderTest, SysopAndBbsNamesExactlyAsTheConfigurationHoldsThem) {
  Installation install;
  install.WriteConfig("2.1\r\n%s 100% \x1B[31m\r\n\xB0 @FA@ %d\r\n");
  install.WriteHeader("NAMES.HDR", " @MAVIK@\r\n @SYSOP@\r\n @BBS@\r\n");
  const auto result = install.Run(Keys({key::kEnter, key::kAltS}));
  const auto& screen = *result.screen;
  // The configuration's second line is the sysop name on row 5, its third the BBS name on row 6.
  EXPECT_EQ(CellText(screen, 1, 5, 78), At(kSpaces78, 1, "%s 100% \x1B[31m")) << Dump(screen);
  EXPECT_EQ(CellText(screen, 1, 6, 78), At(kSpaces78, 1, "\xB0 @FA@ %d"));
}

// Each case ends either with the three-row title error naming the file or with the viewer waiting;
// sample 0, the default, has a 29-character area name that the overwriting and dropping cases rely
// on.
TEST(SimulateHeaderTest, TheEvaluatedTitleMustBeSeen) {
  struct Case {
    const char* name;
    std::string bytes;
    bool fails;
    int sample = 0;
  };
  // The 14-character title at index 70 would need indices up to 83 and is cut at 77, while at
  // index 64 it ends exactly at 77. @FANAME@ at index 1 covers indices 1 to 29, past @MAVIK@ at 9.
  // In the last-line case the first title is cut but the checked one is whole, so the run passes.
  const std::vector<Case> cases = {
      {"cut off at column 78", " @MAVIK@\r\n" + std::string(70, ' ') + "@MAVIK@\r\n", true},
      {"overwritten by a longer value before it", " @FANAME@@MAVIK@\r\n", true},
      // 29 characters of area name do not fit right-aligned on a token that
      // ends at index 24: the value goes to index 1 and the title is dropped.
      {"dropped by a right-aligned value that does not fit", " @MAVIK@" + std::string(8, ' ') + "@>FANAME@\r\n", true},
      {"only the last title line is checked", std::string(70, ' ') + "@MAVIK@\r\n -\r\n @MAVIK@\r\n", false},
      {"just fits", std::string(64, ' ') + "@MAVIK@\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    install.WriteHeader("TITLE.HDR", c.bytes);
    // Guards the name length the cases are built on, so a changed sample record shows up here
    // first.
    ASSERT_EQ(kSampleAreas[static_cast<std::size_t>(c.sample)].areaName.size(), 29u);
    const auto result = RunInside(install, Keys({key::kEnter, key::kAltS}), FixedClock(TimePicking(c.sample)));
    const auto& screen = *result.screen;
    if (!c.fails) {
      EXPECT_TRUE(result.waitingForKey) << Dump(screen);
      continue;
    }
    ExpectRefusedWithMessage(result, {"Error! - The evaluated @MAVIK@ variable cannot be displayed.",
                                    "         It is either overwritten from another variable or cut off.",
                                    "         Edit \"TITLE.HDR\" according to MAVIK.DOC"});
  }
}

// Names starting TUTOR in either case get no sample entry; TUTORIAL.HDR starts with it too, while
// MYTUTOR.HDR, which only contains it, gets the entry.
TEST(SimulateHeaderTest, NoSampleEntryForTutorFiles) {
  for (const char* name : {"TUTOR_01.HDR", "tutor_02.hdr", "TUTORIAL.HDR", "MYTUTOR.HDR"}) {
    SCOPED_TRACE(name);
    Installation install;
    install.WriteHeader(name, " @MAVIK@\r\n");
    const auto result = install.Run(Keys({key::kEnter, key::kAltS}));
    const auto& screen = *result.screen;
    EXPECT_EQ(CellText(screen, 2, 4, 14), "Mavikline v2.1");
    // Compares the first five characters with both cases, matching the prefix rule.
    const bool tutor = std::string_view(name).substr(0, 5) == "TUTOR" || std::string_view(name).substr(0, 5) == "tutor";
    EXPECT_EQ(RowsBlank(screen, 5, 24), tutor) << Dump(screen);
  }
}

// Percent signs stand as written in the template view and after evaluation alike; the 15th column
// is the blank after the 14 characters.
TEST(SimulateHeaderTest, APercentSignIsShownAsItselfInBothViews) {
  Installation install;
  install.WriteHeader("PCT.HDR", " @MAVIK@\r\n 100% %s %n %%d\r\n");
  const auto result = install.Run(Keys({key::kEnter}));
  EXPECT_EQ(CellText(*result.screen, 2, 5, 15), "100% %s %n %%d ");
  const auto simulated = install.Run(Keys({key::kEnter, key::kAltS}));
  EXPECT_EQ(CellText(*simulated.screen, 2, 5, 15), "100% %s %n %%d ");
}

// Alt-S then Alt-T must give the screen of the template view alone, text and attributes row by
// row, so the sample entry's rows are cleared.
TEST(SimulateHeaderTest, AltTShowsTheTemplateAgainWithoutTheSampleEntry) {
  Installation install;
  install.WriteHeader("A.HDR", " @MAVIK@ @FA@\r\n");
  const auto templateOnly = install.Run(Keys({key::kEnter}));
  const auto again = install.Run(Keys({key::kEnter, key::kAltS, key::kAltT}));
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(again.screen->RowText(row), templateOnly.screen->RowText(row)) << row;
    EXPECT_EQ(FirstOtherAttr(*again.screen, 1, row, 80, templateOnly.screen->At(1, row).attr),
              FirstOtherAttr(*templateOnly.screen, 1, row, 80, templateOnly.screen->At(1, row).attr));
  }
}

TEST(SimulateHeaderTest, EachAltSPicksASampleAreaByTheSecond) {
  Installation install;
  install.WriteHeader("A.HDR", " @MAVIK@\r\n @FANAME@\r\n");
  // The clock moves on one second for every simulation.
  long second = 0;
  ViewerClock clock = FixedClock();
  // Captures second by reference, so every copy of the clock advances the same counter; 36000
  // seconds is 10:00:00.
  clock.time = [&second] {
    const long now = 36000 + second++;
    return platform::DosTime{static_cast<int>(now / 3600), static_cast<int>(now / 60 % 60), static_cast<int>(now % 60)};
  };
  std::vector<std::string> seen;
  std::vector<Step> steps = Keys({key::kEnter});
  // Each run repeats Enter and press + 1 Alt-S keys from the start with second back at 0, so the
  // screen shown is expected to come from second 36000 + press.
  for (int press = 0; press < 12; ++press) {
    steps.push_back(Step{key::kAltS, nullptr});
    const auto result = install.Run(steps, clock);
    second = 0;
    seen.push_back(CellText(*result.screen, 2, 5, 30));
    EXPECT_EQ(seen.back(), std::string(kSampleAreas[static_cast<std::size_t>(PickSampleArea(36000 + press))].areaName) +
                               std::string(30 - kSampleAreas[static_cast<std::size_t>(PickSampleArea(36000 + press))]
                                                    .areaName.size(),
                                           ' '));
  }
  // Sorting and removing duplicates leaves one entry per distinct area name seen.
  std::sort(seen.begin(), seen.end());
  seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(seen.size(), 3u) << "twelve seconds in a row show all three areas";

  // Within one second, the same area every time.
  const auto sameSecond = install.Run(Keys({key::kEnter, key::kAltS, key::kAltS, key::kAltS}), FixedClock());
  // FixedClock's time is taken as 14:05:30, 50730 seconds; three simulations within that second
  // all show its area.
  EXPECT_EQ(CellText(*sameSecond.screen, 2, 5, 30).substr(0, 5),
            std::string(kSampleAreas[static_cast<std::size_t>(PickSampleArea(14 * 3600 + 5 * 60 + 30))].areaName)
                .substr(0, 5));
}

// Walks all 86400 seconds of a day: each pick lies in 0 to 2, repeats for the same second, and
// each area gets within 1500 of 28800 seconds.
TEST(SampleAreaTest, PickGivesEachAreaAboutAThirdOfTheDay) {
  std::array<int, 3> picks{};
  for (long seconds = 0; seconds < 86400; ++seconds) {
    const int pick = PickSampleArea(seconds);
    ASSERT_GE(pick, 0);
    ASSERT_LE(pick, 2);
    ++picks[static_cast<std::size_t>(pick)];
    ASSERT_EQ(PickSampleArea(seconds), pick) << "the same second, the same area";
  }
  for (const int count : picks) {
    EXPECT_GT(count, 86400 / 3 - 1500);
    EXPECT_LT(count, 86400 / 3 + 1500);
  }
}

// Checks each record against the limits its struct documents: digit strings within their widths,
// byteTotalCommas equal to WithThousandsCommas of byteTotal, an 8.3 file name, an MM-DD-YY date,
// descriptions of at most 49 characters and a first line opening with "[digits] ".
TEST(SampleAreaTest, RecordsFitTheirForms) {
  auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  for (const SampleArea& area : kSampleAreas) {
    SCOPED_TRACE(area.areaName);
    EXPECT_TRUE(digits(area.areaNumber) && area.areaNumber.size() <= 4);
    EXPECT_LE(area.areaName.size(), 30u);
    EXPECT_TRUE(digits(area.fileCount) && area.fileCount.size() <= 5);
    EXPECT_TRUE(digits(area.byteTotal) && area.byteTotal.size() <= 10);
    EXPECT_EQ(area.byteTotalCommas, common::WithThousandsCommas(area.byteTotal));
    EXPECT_LE(area.byteTotalCommas.size(), 13u);
    EXPECT_TRUE(digits(area.accessLevel) && area.accessLevel.size() <= 5);
    const std::size_t dot = area.fileName.find('.');
    // The dot must follow 1 to 8 name characters with at most 3 after it: "CTOOLS22.ZIP" has it at
    // index 8 and 3 characters beyond.
    EXPECT_TRUE(dot != std::string_view::npos && dot >= 1 && dot <= 8 && area.fileName.size() - dot - 1 <= 3);
    EXPECT_TRUE(digits(area.fileSize) && area.fileSize.size() <= 8);
    ASSERT_EQ(area.fileDate.size(), 8u);
    EXPECT_TRUE(digits(area.fileDate.substr(0, 2)) && area.fileDate[2] == '-' && digits(area.fileDate.substr(3, 2)) &&
                area.fileDate[5] == '-' && digits(area.fileDate.substr(6, 2)));
    for (const std::string_view line : area.description) EXPECT_LE(line.size(), 49u) << line;
    const std::string_view first = area.description[0];
    const std::size_t close = first.find("] ");
    EXPECT_TRUE(first.front() == '[' && close != std::string_view::npos && digits(first.substr(1, close - 1)));
  }
}

// The step's callback rewrites the file before Alt-S is handled, so the simulation must read it
// again rather than reuse the template view's lines.
TEST(SimulateHeaderTest, AFileChangedAfterTheTemplateViewIsCheckedAgain) {
  {
    Installation install;
    install.WriteHeader("A.HDR", Lines(6, " @MAVIK@ line\r\n"));
    const auto result = install.Run({Step{key::kEnter, nullptr}, Step{key::kAltS, [&install] {
                                                                         install.WriteHeader("A.HDR", " @MAVIK@\r\n");
                                                                       }}});
    ASSERT_TRUE(result.waitingForKey);
    EXPECT_EQ(CellText(*result.screen, 2, 4, 14), "Mavikline v2.1");
    // The sample entry follows the one line; nothing of the six-line template stays.
    EXPECT_EQ(result.screen->At(1, 5).attr, 14) << Dump(*result.screen);
    EXPECT_TRUE(RowsBlank(*result.screen, 9, 24)) << Dump(*result.screen);
  }
  {
    Installation install;
    install.WriteHeader("A.HDR", " @MAVIK@\r\n");
    const auto result =
        RunInside(install, {Step{key::kEnter, nullptr},
                            Step{key::kAltS, [&install] { install.WriteHeader("A.HDR", Lines(16, " @MAVIK@\r\n")); }}});
    // The rewritten 16-line file is refused on row 4 while the viewer still waits for a key.
    EXPECT_TRUE(result.waitingForKey);
    EXPECT_EQ(RowBytes(*result.screen, 4), "Invalid header - File \"A.HDR\" has more than 15 lines.");
  }
}

// The folder and configuration stay readable while the header gets mode 0, so only reading the
// header fails, and the message names it by its short path.
TEST(CheckHeaderFileTest, AFileThatCannotBeReadIsNamed) {
  Installation install;
  install.WriteHeader("LOCKED.HDR", " @MAVIK@\r\n");
  ASSERT_TRUE(platform::testing::SetMode(install.Path(), 0755));
  ASSERT_TRUE(platform::testing::SetMode(install.ConfigPath(), 0644));
  ASSERT_TRUE(platform::testing::SetMode(install.Path("LOCKED.HDR"), 0));
  EXPECT_EQ(testing::Row4AsOrdinaryUser([&install] { return RunInside(install, Keys({key::kEnter})); }),
            "Header file \"LOCKED.HDR\" could not be read.");
}

}  // namespace
}  // namespace viewer
