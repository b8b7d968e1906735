/*
 * Tests the warnings panel two ways. Whole runs of an installation press Enter, then W, then
 * sometimes another key, and compare screen rows and attributes with the plain view. Direct calls
 * to WarningRows check wrapping and counting for given widths and row limits.
 */
#include "viewer/warnings_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/test_support.h"

namespace viewer {
namespace {

namespace key = platform::key;
using testing::CellText;
using testing::Dump;
using testing::Installation;
using testing::Keys;
using testing::RowBytes;

constexpr std::uint16_t kW = 0x1177;  // scan code 11h, 'w'

TEST(WarningsPanelTest, WIsAPanelBelowTheHeaderUntilAKeyIsPressed) {
  struct Case {
    std::string header;
    std::vector<std::string> rows;  // from the row below the header
  };
  const Case cases[] = {
      {" @MAVIK@\r\n @DT@ @TM@\r\n",
       {"  Warnings (press a key)", "  line 2: @DT@ can cover columns 2-9 and overwrite @TM@"}},
      {" @MAVIK@       Files @>CNT@\r\n -\r\n", {"  Warnings (press a key)", "  No warnings."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    Installation install;
    install.WriteHeader("A.HDR", c.header);
    const auto view = install.Run(Keys({key::kEnter}));
    // Each Run gets the whole key sequence from the start, so the panel run repeats the Enter that
    // opened the view.
    const auto panel = install.Run(Keys({key::kEnter, kW}));
    ASSERT_TRUE(panel.waitingForKey);
    const int top = 6;  // two header lines on rows 4 and 5
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(RowBytes(*panel.screen, top + static_cast<int>(i)), c.rows[i]) << Dump(*panel.screen);
    }
    EXPECT_EQ(panel.screen->At(1, top).attr, 0x1F);
    // The panel's attribute reaches column 80 of row 24, just above the key line on row 25.
    EXPECT_EQ(panel.screen->At(80, 24).attr, 0x1F);
    EXPECT_EQ(RowBytes(*panel.screen, 4), RowBytes(*view.screen, 4)) << "the header stays in view";
    EXPECT_EQ(RowBytes(*panel.screen, 25), RowBytes(*view.screen, 25)) << "the key line stays";

    // After the panel, the extra key must leave every cell and row attribute as in the plain view.
    const auto after = install.Run(Keys({key::kEnter, kW, 'x'}));
    ASSERT_TRUE(after.waitingForKey);
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(CellText(*after.screen, 1, row, 80), CellText(*view.screen, 1, row, 80)) << row;
      EXPECT_EQ(after.screen->At(1, row).attr, view.screen->At(1, row).attr) << row;
    }
  }
}

TEST(WarningsPanelTest, LongWarningsGoOnOnTheNextRowAndWhatDoesNotFitIsCounted) {
  struct Case {
    std::vector<std::string> warnings;
    int width;
    int rows;
    std::vector<std::string> expected;
  };
  // For example, at width 14 "one two three" (13 columns) fills the first row, and the rest
  // continues with a four-space indent. With 3 rows and 4 warnings, two are shown and the last row
  // counts the other 2.
  const Case cases[] = {
      {{"one two three", "four"}, 20, 5, {"one two three", "four"}},
      {{"one two three four five"}, 14, 5, {"one two three", "    four five"}},
      {{"a", "b", "c", "d"}, 60, 3, {"a", "b", "... and 2 more: mavikvu --check lists them all."}},
      // A warning of two rows that would not fit whole is counted, not cut.
      {{"a", "bb bb"}, 4, 2, {"a", "... and 1 more: mavikvu --check lists them all."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WarningRows(c.warnings, c.width, c.rows), c.expected) << c.warnings[0] << " width " << c.width;
  }
}

}  // namespace
}  // namespace viewer
