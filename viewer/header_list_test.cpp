/*
 * Tests the header list on real files. Each test fills an Installation with *.HDR files, runs the
 * viewer on key or mouse steps and reads the screen it stopped on. The checks cover where
 * GridColumn and GridRow place entries, the sort by DOS name, the bar's width and attributes, each
 * key's movement rule, the 90-file limit, clicks and the wheel, and refused headers. They also
 * check that the list is searched again, with its selection kept by path, each time it is drawn.
 */
#include "viewer/header_list.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/test_support.h"

namespace viewer {
namespace {

namespace key = platform::key;
using testing::BarIndex;
using testing::CellText;
using testing::Dump;
using testing::FirstOtherAttr;
using testing::Installation;
using testing::Keys;
using testing::Mouse;
using testing::RowBytes;
using testing::RowsBlank;
using testing::Step;

// A valid one-line header, used wherever the content does not matter.
constexpr const char* kHeader = " @MAVIK@\r\n";

// Builds a zero-padded name: Numbered("H", 7, 3) is "H007.HDR". The padding makes name order match
// number order, so file i becomes entry i - 1.
std::string Numbered(const char* prefix, int number, int digits) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%0*d.HDR", prefix, digits, number);
  return name;
}

TEST(HeaderListTest, GridSortedNamesMarksHintsAndKeyLine) {
  Installation install;
  // Created out of order and in mixed case; mavik.hdr in lower case is the generator's.
  std::vector<std::string> names = {"mavik.hdr", "zeta.hdr", "Alpha.Hdr", "B.HDR"};
  for (int i = 1; i <= 16; ++i) names.push_back(Numbered("N", i, 2));
  for (const std::string& name : names) install.WriteHeader(name, kHeader);
  // This file does not match *.hdr, so it is not listed.
  install.WriteHeader("notes.txt", "x");
  // With no keys, the run stops waiting on the list's first key.
  const auto result = install.Run({});
  ASSERT_TRUE(result.waitingForKey) << Dump(*result.screen);
  const auto& screen = *result.screen;

  // Sorted by upper-case DOS name: ALPHA, B, MAVIK, N01 to N16, then ZETA, 20 entries in all. Only
  // MAVIK gets the * mark, and each string is the 9 columns drawn for an unselected entry.
  std::vector<std::string> expected = {" ALPHA   ", " B       ", "*MAVIK   "};
  // For i = 3 this gives " N03     ".
  for (int i = 1; i <= 16; ++i) expected.push_back(" N" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "     ");
  expected.push_back(" ZETA    ");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int index = static_cast<int>(i);
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(CellText(screen, GridColumn(index), GridRow(index), 9), expected[i]) << Dump(screen);
    // Entry 0 carries the bar, so only the other entries are checked for the plain attribute 0x07.
    if (i > 0) {
      EXPECT_EQ(FirstOtherAttr(screen, GridColumn(index), GridRow(index), 9, 0x07), 0);
    }
  }
  // GridColumn(14) = 2 + 13 * (14 / 15) = 2 and GridRow(14) = 4 + 14 % 15 = 18, the last row of
  // the first grid column.
  EXPECT_EQ(GridColumn(14), 2);
  EXPECT_EQ(GridRow(14), 18);
  // Index 15 starts the second grid column: column 2 + 13 * 1 = 15, row 4 + 0 = 4.
  EXPECT_EQ(GridColumn(15), 15);
  EXPECT_EQ(GridRow(15), 4);
  // Index 89, the 90th and last place, is in the sixth grid column: 2 + 13 * 5 = 67.
  EXPECT_EQ(GridColumn(89), 67);
  // The bar: mark and a 9-column name field, black on light grey.
  EXPECT_EQ(FirstOtherAttr(screen, 2, 4, 10, 0x70), 0);
  // The column just past the 10-column bar (columns 2 to 11) keeps the plain attribute.
  EXPECT_EQ(screen.At(12, 4).attr, 0x07);
  EXPECT_EQ(CellText(screen, 2, 4, 10), " ALPHA    ");

  EXPECT_EQ(RowBytes(screen, 20), " If you are new to Mavikline's customized headers, select and view TUTOR_01.");
  EXPECT_EQ(RowBytes(screen, 22), " *  Mavikline will always use the header named \"MAVIK.HDR\".  If you want to");
  EXPECT_EQ(RowBytes(screen, 23), "    use a different header you will have to copy or rename it to \"MAVIK.HDR\".");
  // Every cell of each hint row must carry attribute 11, the attribute these rows carry as
  // DrawHints writes them in light cyan.
  EXPECT_EQ(FirstOtherAttr(screen, 2, 20, 75, 11), 0);
  EXPECT_EQ(FirstOtherAttr(screen, 2, 22, 74, 11), 0);
  EXPECT_EQ(FirstOtherAttr(screen, 5, 23, 73, 11), 0);
  // Key line: yellow keys, brown slashes and words, placed by column.
  std::string keyLine(80, ' ');
  // The expected row and a per-column colour mark ('Y' yellow, 'b' brown) are built by placing
  // each piece at its column, mirroring DrawHints.
  std::string keyColours(80, 'Y');
  auto place = [&keyLine, &keyColours](int column, const std::string& text, char colourMark) {
    keyLine.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    keyColours.replace(static_cast<std::size_t>(column - 1), text.size(), text.size(), colourMark);
  };
  place(2, "\x1B \x1A \x18 \x19 HOME END", 'Y');
  for (const int column : {3, 5, 7, 9, 14}) place(column, "/", 'b');
  place(19, "= Select Header", 'b');
  place(36, "ENTER", 'Y');
  place(42, "= View Selected Header", 'b');
  place(77, "ESC", 'Y');
  // RowBytes drops trailing blanks, so the expected line is cut after ESC as well.
  keyLine.erase(keyLine.find_last_not_of(' ') + 1);
  EXPECT_EQ(RowBytes(screen, 25), keyLine);
  for (int column = 2; column <= 79; ++column) {
    // Across columns 2 to 79, yellow cells must read 14 and brown cells 6.
    EXPECT_EQ(screen.At(column, 25).attr, keyColours[static_cast<std::size_t>(column - 1)] == 'Y' ? 14 : 6) << column;
  }
  // With 20 files, row 24 carries no too-many message.
  EXPECT_TRUE(RowsBlank(screen, 24, 24));
}

TEST(HeaderListTest, KeysMoveTheBarByTheirRules) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> keys;
    int selected;
  };
  // 20 headers: the first grid column holds 0 to 14, the second 15 to 19.
  const std::vector<Case> cases = {
      {"Down", {key::kDown}, 1},
      {"Down on the last", {key::kEnd, key::kDown}, 19},
      {"Up on the first", {key::kUp}, 0},
      {"Up", {key::kDown, key::kDown, key::kUp}, 1},
      {"Right from the 4th goes to the 19th", {key::kDown, key::kDown, key::kDown, key::kRight}, 18},
      {"Right from the 6th does nothing", {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kRight}, 5},
      {"Left from the 19th goes to the 4th", {key::kEnd, key::kUp, key::kLeft}, 3},
      {"Left in the first column does nothing", {key::kEnd, key::kLeft, key::kLeft}, 4},
      {"Left from the 15th does nothing", {key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                                           key::kDown, key::kDown, key::kDown, key::kDown, key::kDown, key::kDown,
                                           key::kDown, key::kDown, key::kLeft}, 14},
      {"Home", {key::kEnd, key::kHome}, 0},
      {"End", {key::kEnd}, 19},
      {"no wrap at the bottom of a grid column", {key::kEnd, key::kLeft, key::kDown}, 5},
      {"Tab, Ins, Del, PgUp, PgDn, F2 and letters do nothing",
       {key::kDown, key::kTab, key::kInsert, key::kDelete, key::kPageUp, key::kPageDown, key::kF2, 0x1E61, key::kShiftTab,
        key::kAltS, key::kAltT},
       1},
  };
  Installation install;
  // The 20 headers are H01 to H20. Right adds 15 only while the result stays below 20: from index
  // 3 it reaches 18, but from 5 it would reach 20, so the bar stays. Left subtracts 15 only from
  // 15 or more, so 18 goes to 3 while 4 and 14 stay.
  for (int i = 1; i <= 20; ++i) install.WriteHeader(Numbered("H", i, 2), kHeader);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Step> steps;
    for (const std::uint16_t code : c.keys) steps.push_back(Step{code, nullptr});
    const auto result = install.Run(steps);
    ASSERT_TRUE(result.waitingForKey);
    // Every key was read, including those that do nothing: their default case just continues the
    // loop.
    EXPECT_EQ(result.keysUsed, c.keys.size());
    const auto& screen = *result.screen;
    // The bar is found on the screen rather than taken from the run state.
    EXPECT_EQ(BarIndex(screen, 20), c.selected) << Dump(screen);
    // The entry left behind is back in light grey and 9 + 1 columns wide.
    for (int i = 0; i < 20; ++i) {
      if (i == c.selected) continue;
      // A width of 10 includes the bar's extra column, so DrawListEntry must have repainted all of
      // it grey.
      EXPECT_EQ(FirstOtherAttr(screen, GridColumn(i), GridRow(i), 10, 0x07), 0) << i;
    }
  }
}

TEST(HeaderListTest, NinetyHeadersAreTheLimit) {
  // 90 fills the list exactly. 91 and 95 pass the limit, which SearchHeaders detects by asking for
  // one more file than kMaxHeaders.
  for (const int files : {90, 91, 95}) {
    SCOPED_TRACE(files);
    Installation install;
    // The files are written from the highest number down, so the screen order must come from the
    // sort, not from creation order.
    for (int i = files; i >= 1; --i) install.WriteHeader(Numbered("H", i, 3), kHeader);
    // End selects index 89, the last place in the grid.
    const auto result = install.Run(Keys({key::kEnd}));
    ASSERT_TRUE(result.waitingForKey);
    const auto& screen = *result.screen;
    // Index 89 sits at column 2 + 13 * 5 = 67 and row 4 + 89 % 15 = 18. It must hold H090 for
    // every file count.
    EXPECT_EQ(CellText(screen, 67, 18, 10), " H090     ") << Dump(screen);
    EXPECT_EQ(FirstOtherAttr(screen, 67, 18, 10, 0x70), 0);
    // Index 74 (H075) ends the fifth grid column: column 2 + 13 * 4 = 54, row 4 + 74 % 15 = 18.
    EXPECT_EQ(CellText(screen, 54, 18, 9), " H075    ");
    if (files == 90) {
      EXPECT_TRUE(RowsBlank(screen, 24, 24));
    } else {
      // Over the limit, the message sits on row 24 from column 1, 46 columns long, with attribute
      // 12 (DrawList writes it in light red).
      EXPECT_EQ(RowBytes(screen, 24), "This version can only accept up to 90 headers.");
      EXPECT_EQ(FirstOtherAttr(screen, 1, 24, 46, 12), 0);
    }
  }
}

TEST(HeaderListTest, ClicksSelectAndViewTheWheelMovesAndAViewGoesBackOnARightClick) {
  using platform::testing::Press;
  using platform::testing::Wheel;
  constexpr auto kRight = platform::MouseEvent::Button::kRight;
  enum class Shows { kList, kView, kEnded };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int selected;  // in the list
    Shows shows;
  };
  // 20 headers: H01 to H15 in the first grid column (column 2), H16 to H20 in the second (column 15).
  const std::vector<Case> cases = {
      {"a click selects an entry", {Mouse(Press(5, 7))}, 3, Shows::kList},
      {"on its last column", {Mouse(Press(24, 4))}, 15, Shows::kList},
      {"beside an entry nothing", {Mouse(Press(12, 7)), Mouse(Press(28, 4)), Mouse(Press(5, 19))}, 0, Shows::kList},
      {"below the last entry of a column nothing", {Mouse(Press(15, 9))}, 0, Shows::kList},
      {"a click on the selected entry views it", {Mouse(Press(5, 4))}, 0, Shows::kView},
      {"a double click on another views it", {Mouse(Press(5, 7)), Mouse(Press(5, 7))}, 3, Shows::kView},
      {"the right button does not select", {Mouse(Press(5, 7, kRight))}, 0, Shows::kList},
      {"the wheel moves down and up", {Mouse(Wheel(40, 10, true)), Mouse(Wheel(40, 10, true)), Mouse(Wheel(1, 1, false))},
       1, Shows::kList},
      {"the wheel stops at the first", {Mouse(Wheel(40, 10, false))}, 0, Shows::kList},
      {"a click on ESC ends", {Mouse(Press(79, 25))}, 0, Shows::kEnded},
      {"a right click in a view goes back to the list",
       {Mouse(Press(5, 7)), Step{key::kEnter, nullptr}, Mouse(Press(40, 10, kRight))}, 3, Shows::kList},
      {"so does a click on the view's ESC",
       {Mouse(Press(5, 7)), Step{key::kEnter, nullptr}, Mouse(Press(77, 25))}, 3, Shows::kList},
      {"other clicks in a view do nothing",
       {Step{key::kEnter, nullptr}, Mouse(Press(40, 10)), Mouse(Press(76, 25)), Mouse(Wheel(40, 10, true))}, 0,
       Shows::kView},
  };
  Installation install;
  // Entries are 10 columns wide, so the first grid column covers screen columns 2 to 11 and the
  // second 15 to 24, rows 4 to 18. (5, 7) is index 3 and (24, 4) is index 15. (12, 7), (28, 4) and
  // (5, 19) miss every entry, and (15, 9) would be index 20, which does not exist with 20 headers.
  for (int i = 1; i <= 20; ++i) install.WriteHeader(Numbered("H", i, 2), kHeader);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = install.Run(c.steps);
    const auto& screen = *result.screen;
    switch (c.shows) {
      case Shows::kList:
        ASSERT_TRUE(result.waitingForKey);
        EXPECT_EQ(BarIndex(screen, 20), c.selected) << Dump(screen);
        break;
      case Shows::kView:
        ASSERT_TRUE(result.waitingForKey);
        // A view is recognised by its key line and by the header's first line on row 4.
        EXPECT_EQ(RowBytes(screen, 25).substr(0, 6), " ALT -") << Dump(screen);
        EXPECT_EQ(CellText(screen, 2, 4, 7), "@MAVIK@") << Dump(screen);
        break;
      case Shows::kEnded:
        // Ending leaves the run no longer waiting and the whole screen blank.
        EXPECT_FALSE(result.waitingForKey);
        EXPECT_TRUE(RowsBlank(screen, 1, 25));
        break;
    }
  }
}

TEST(HeaderListTest, LongNamesKeepTheGrid) {
  Installation install;
  // The two long names shorten to AVERYL~1 and AVERYL~2, which sort after AVERYB.
  install.WriteHeader("a very long header name.hdr", kHeader);
  install.WriteHeader("a very long header too.hdr", kHeader);
  install.WriteHeader("AVERYB.HDR", kHeader);
  // Two Downs put the bar on index 2, the second shortened name.
  const auto result = install.Run(Keys({key::kDown, key::kDown}));
  ASSERT_TRUE(result.waitingForKey);
  const auto& screen = *result.screen;
  EXPECT_EQ(CellText(screen, 2, 4, 10), " AVERYB   ");
  // Each shortened name fits the 8-column name field, so the grid keeps its places.
  EXPECT_EQ(CellText(screen, 2, 5, 10), " AVERYL~1 ");
  EXPECT_EQ(CellText(screen, 2, 6, 10), " AVERYL~2 ");
  EXPECT_EQ(FirstOtherAttr(screen, 2, 6, 10, 0x70), 0);
  // The bar ends at column 11, so column 12 keeps the plain attribute.
  EXPECT_EQ(screen.At(12, 6).attr, 0x07);
  // With only three entries, rows 7 to 19 stay empty.
  EXPECT_TRUE(RowsBlank(screen, 7, 19));
}

TEST(HeaderListTest, TheListIsSearchedAgainEachTimeItIsShown) {
  Installation install;
  for (const char* name : {"A.HDR", "B.HDR", "C.HDR"}) install.WriteHeader(name, kHeader);
  // C selected and viewed; B and C go and D comes while the view is shown.
  std::vector<Step> steps = {Step{key::kEnd, nullptr}, Step{key::kEnter, nullptr},
                             Step{key::kEsc, [&install] {
                                    install.Remove("B.HDR");
                                    install.Remove("C.HDR");
                                    install.WriteHeader("D.HDR", " @MAVIK@ of D\r\n");
                                  }}};
  // Esc returns to the list, which is searched again and now holds A and D. The selected path C is
  // gone and index 2 is past the new end, so DrawList moves the bar to the last entry, index 1,
  // which is D.
  const auto list = install.Run(steps);
  ASSERT_TRUE(list.waitingForKey);
  EXPECT_EQ(CellText(*list.screen, 2, 4, 10), " A        ");
  EXPECT_EQ(CellText(*list.screen, 2, 5, 10), " D        ") << Dump(*list.screen);
  EXPECT_TRUE(RowsBlank(*list.screen, 6, 19));
  // Past the end of the shorter list: the last entry is selected.
  EXPECT_EQ(BarIndex(*list.screen, 2), 1);

  // Before the second run the files are set back to A, B and C. The Esc step's action removes B
  // and C and writes D again during that run.
  install.Remove("D.HDR");
  for (const char* name : {"B.HDR", "C.HDR"}) install.WriteHeader(name, kHeader);
  // Enter now views the entry the bar was moved to.
  steps.push_back(Step{key::kEnter, nullptr});
  const auto view = install.Run(steps);
  ASSERT_TRUE(view.waitingForKey);
  // D's own first line is shown, so the view opened the file selected now, not the one selected
  // before.
  EXPECT_EQ(CellText(*view.screen, 2, 4, 13), "@MAVIK@ of D ") << Dump(*view.screen);
}

TEST(HeaderListTest, ARefusedHeaderShowsItsMessageThenTheListWithItSelected) {
  Installation install;
  install.WriteHeader("A.HDR", kHeader);
  install.WriteHeader("GONE.HDR", kHeader);
  install.WriteHeader("Z.HDR", kHeader);
  // Down selects GONE, and its file is removed as Enter is pressed, so the view cannot open it.
  const std::vector<Step> toGone = {Step{key::kDown, nullptr},
                                    Step{key::kEnter, [&install] { install.Remove("GONE.HDR"); }}};
  const auto refused = install.Run(toGone);
  testing::ExpectRefusedWithMessage(refused,
                                    {"Header file \"" + install.Path("GONE.HDR") + "\" was not found."});

  // GONE is written back with a second line whose column 1 holds X.
  install.WriteHeader("GONE.HDR", " bad column 1 follows\r\nX @MAVIK@\r\n");
  std::vector<Step> steps = Keys({key::kDown, key::kEnter});
  const auto badColumn = install.Run(steps);
  ASSERT_TRUE(badColumn.waitingForKey);
  EXPECT_EQ(RowBytes(*badColumn.screen, 5), "                 Fix column 1 of line 2.");
  // Any key dismisses the message and returns to the list.
  steps.push_back(Step{'x', nullptr});
  const auto list = install.Run(steps);
  ASSERT_TRUE(list.waitingForKey);
  // GONE, index 1 of the three entries, keeps the bar after the list is searched again.
  EXPECT_EQ(BarIndex(*list.screen, 3), 1) << Dump(*list.screen);
  // The hints on row 20 show that the list was drawn anew.
  EXPECT_EQ(CellText(*list.screen, 2, 20, 25), "If you are new to Mavikli");
}

TEST(HeaderListTest, EnterDrawsTheViewKeyLine) {
  Installation install;
  install.WriteHeader("A.HDR", kHeader);
  const auto result = install.Run(Keys({key::kEnter}));
  const auto& screen = *result.screen;
  EXPECT_EQ(RowBytes(screen, 25),
            " ALT -  Simulate  Template                                                  ESC");
  for (int column = 2; column <= 79; ++column) {
    // "imulate" covers columns 10 to 16 and "emplate" columns 20 to 26, the brown words after the
    // yellow S and T.
    const bool brown = (column >= 10 && column <= 16) || (column >= 20 && column <= 26);
    EXPECT_EQ(screen.At(column, 25).attr, brown ? 6 : 14) << column;
  }
  // A one-line header fills only row 4 of the view, so rows 5 to 24 stay blank.
  EXPECT_TRUE(RowsBlank(screen, 5, 24));
}

}  // namespace
}  // namespace viewer
