/*
 * Tests CheckTemplateFiles by writing template bytes to a temporary file and comparing the
 * report's lines and exit code. The first test walks one case per kind of refusal or warning. The
 * second mixes a file with a warning, a missing file and a clean file to show that the exit code
 * is the worst of them.
 */
#include "viewer/check_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/test_dir.h"

namespace viewer {
namespace {

TEST(CheckCommandTest, EachRefusalAndWarningOnTheLineOfItsFile) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;  // after "FILE:"
    int exitCode;
  };
  // Expected lines leave out the path because each case gets its own temporary directory; the loop
  // below puts "path:" in front of each one.
  const Case cases[] = {
      {" @MAVIK@\r\n Files @>CNT@\r\n", {}, 0},
      {" @MAVIK@\r\n files@>BYTC@ @DT@ @TM@\r\n",
       {"2:7: warning: @>BYTC@ can cover columns 1-18 and overwrite 'files' and @DT@",
        "2:15: warning: @DT@ can cover columns 15-22 and overwrite @TM@"},
       1},
      // Template text in a message is shown as its glyphs.
      {" @MAVIK@\r\n @LV@\xBA\r\n", {"2:2: warning: @LV@ can cover columns 2-6 and overwrite '║'"}, 1},
      {" @MAVIK@\r\nX\r\n", {"2:1: error: Use only spaces or minus characters (' ' or '-') in column 1."}, 2},
      {" @MAVIK@\r\n\xFF\r\n", {"2:1: error: ASCII character 255 found in column 1."}, 2},
      {" @FANAME@\r\n", {"1:1: error: Variable \"@MAVIK@\" must be in header file."}, 2},
      {" ═ @MAVIK@ €\r\n", {"1:12: error: U+20AC has no code page 437 form."}, 2},
  };
  // A fresh TempDir for each case, so a file written by one case is never read by the next.
  for (const Case& c : cases) {
    platform::testing::TempDir dir;
    const std::string path = dir.path() + "/T.HDR";
    platform::testing::WriteBytes(path, c.bytes);
    const CheckReport report = CheckTemplateFiles({path});
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(path + ":" + line);
    EXPECT_EQ(report.lines, expected) << c.bytes;
    EXPECT_EQ(report.exitCode, c.exitCode) << c.bytes;
  }
}

TEST(CheckCommandTest, TheWorstFileGivesTheExitCode) {
  platform::testing::TempDir dir;
  platform::testing::WriteBytes(dir.path() + "/CLEAN.HDR", " @MAVIK@\r\n");
  platform::testing::WriteBytes(dir.path() + "/WARN.HDR", " @MAVIK@\r\n @DT@ @TM@\r\n");
  const CheckReport report =
      CheckTemplateFiles({dir.path() + "/WARN.HDR", dir.path() + "/GONE.HDR", dir.path() + "/CLEAN.HDR"});
  // WARN.HDR gives one warning and GONE.HDR one refusal; CLEAN.HDR adds nothing, so there are
  // exactly two lines.
  ASSERT_EQ(report.lines.size(), 2u);
  EXPECT_EQ(report.lines[1], dir.path() + "/GONE.HDR:1:1: error: Header file was not found.");
  // The refusal's code 2 stays even though a clean file is checked after it: the code only ever
  // rises.
  EXPECT_EQ(report.exitCode, 2);
}

}  // namespace
}  // namespace viewer
