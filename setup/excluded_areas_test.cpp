/*
 * Tests the File Areas to Exclude code: FILES.RA bytes are built in memory, read into an
 * AreaTable, and list text is turned into marks and back. The picker is driven by a scripted
 * keyboard on a headless screen. When the script runs out, the keyboard throws out of
 * RunAreaPicker before Close, so the window stays drawn for the checks. A later Run opens a fresh
 * picker at area 1 over that window, with the table's marks kept.
 */
#include "setup/excluded_areas.h"

#include <string>
#include <vector>

#include "common/format.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "setup/test_support.h"

namespace setup {
namespace {

using platform::testing::ScriptedKeyboard;
using testing::TextAt;
namespace key = platform::key;

// The PC text attributes the picker's colours come out as: grey on black, black on grey for the
// current row, white, and light blue for the frame.
constexpr std::uint8_t kGrey = 7, kInverse = 0x70, kWhite = 15, kBlue = 9;

// FILES.RA bytes: `count` records of 126 bytes, record n named "Area n"
// unless `names` says otherwise ("" leaves the length byte 0).
std::string FilesRa(int count, const std::vector<std::pair<int, std::string>>& names = {}) {
  std::string bytes;
  for (int area = 1; area <= count; ++area) {
    // Filler bytes take the rest of each record, so only the length byte and the name decide what
    // is read.
    std::string record(126, '\xB0');
    std::string name = "Area " + std::to_string(area);
    for (const auto& [number, text] : names) {
      if (number == area) name = text;
    }
    record[0] = static_cast<char>(name.size());
    record.replace(1, std::min<std::size_t>(name.size(), 125), name.substr(0, 125));
    bytes += record;
  }
  return bytes;
}

TEST(ExcludedAreasTest, NamesComeFromFilesRa) {
  AreaTable table;
  ReadAreaNames(FilesRa(200, {{2, ""}, {3, std::string(40, 'L')}}), table);
  EXPECT_EQ(table.Name(1), "Area 1");
  EXPECT_EQ(table.Name(2), "[Unused]");
  EXPECT_EQ(table.Name(3), std::string(30, 'L'));
  EXPECT_EQ(table.Name(200), "Area 200");

  // 250 records: the ones after the 200th are not read.
  ReadAreaNames(FilesRa(250), table);
  EXPECT_EQ(table.Name(200), "Area 200");

  // A short file names every whole record it holds; a cut record and the
  // positions past the end have no name.
  struct Case {
    std::size_t size;
    int named;  // areas 1 to `named` have their names
  };
  // Whole records are size / 126, rounded down: 125 bytes give 0, 1300 give 10 with the 40 extra
  // bytes ignored, and 25199 give 199.
  const Case cases[] = {{0, 0}, {125, 0}, {126 * 10, 10}, {126 * 10 + 40, 10}, {126 * 200 - 1, 199}};
  for (const Case& c : cases) {
    // The table is reused from case to case, so these checks also prove the names of the previous
    // case are cleared first.
    ReadAreaNames(FilesRa(200, {{2, ""}}).substr(0, c.size), table);
    for (int area = 1; area <= kAreaCount; ++area) {
      const std::string expected = area > c.named ? "" : area == 2 ? "[Unused]" : "Area " + std::to_string(area);
      ASSERT_EQ(table.Name(area), expected) << c.size << " bytes, area " << area;
    }
  }
}

TEST(ExcludedAreasTest, LoadingTakesFilesRaFromTheRaDirectoryAndMarksFromTheList) {
  testing::TempDrive drive;
  drive.MakeDir("RA");
  drive.Write("RA/FILES.RA", FilesRa(200));
  AreaTable table;
  // The directory is given with a trailing backslash, which LoadAreaTable strips before it appends
  // the FILES.RA name.
  LoadAreaTable("C:\\RA\\", "3", table);
  EXPECT_EQ(table.Name(7), "Area 7");
  EXPECT_TRUE(table.Mark(3));
  // No FILES.RA: empty names, but the marks still come from the list, so
  // leaving the picker does not lose the list.
  LoadAreaTable("C:\\NONE", "5", table);
  EXPECT_EQ(table.Name(7), "");
  EXPECT_TRUE(table.Mark(3)) << "marks are only ever set";
  EXPECT_TRUE(table.Mark(5));
}

TEST(ExcludedAreasTest, ListTextToMarksAndBack) {
  struct Case {
    std::string list, rebuilt;
  };
  // Commas and blanks both separate numbers, and empty pieces mark nothing. As these cases expect,
  // "5x" reads as 5 and "+7" as 7, out-of-range numbers are dropped, and a repeated 1 is marked
  // once.
  const Case cases[] = {
      {"12, 4,,2", "2,4,12"},
      {"2 4 12", "2,4,12"},
      {"", ""},
      {"0,abc,5x,,", "5"},
      {"-3,201,200,1,1", "1,200"},
      {"+7", "7"},
  };
  for (const Case& c : cases) {
    AreaTable table;
    SetMarksFromList(c.list, table);
    EXPECT_EQ(ExclusionListText(table), c.rebuilt) << c.list;
  }
  AreaTable all;
  all.marks.fill(true);
  // All 200 marked: 9 one-digit, 90 two-digit and 101 three-digit numbers make 492 digits, plus
  // 199 commas, giving 691.
  EXPECT_EQ(ExclusionListText(all).size(), 691u);
}

std::string AreasList(int first, int last) {
  std::string list;
  for (int area = first; area <= last; ++area) list += (list.empty() ? "" : ",") + std::to_string(area);
  return list;
}

TEST(ExcludedAreasTest, SummaryCutsLongListsAfterASeparator) {
  struct Case {
    std::string list, summary;
  };
  // Areas 1 to 19 take 29 digits and 18 commas, 47 characters, and ",1" brings that to exactly 49,
  // which still fits whole.
  const std::string list49 = AreasList(1, 19) + ",1";  // 49 characters
  // AreasList(1, 20) is 50 characters. Its first 47 end in "18,19", so the last separator is the
  // comma after 18, at index 44. The summary keeps 45 characters and adds "->". Sixty 7s have no
  // separator, so all 47 are kept.
  const Case cases[] = {
      {"2,4,12", "2,4,12"},
      {list49, list49},
      {AreasList(1, 20), AreasList(1, 18) + ",->"},
      {AreasList(1, 21), AreasList(1, 18) + ",->"},
      {"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 ->"},
      {std::string(60, '7'), std::string(47, '7') + "->"},
  };
  ASSERT_EQ(list49.size(), 49u);
  ASSERT_EQ(AreasList(1, 20).size(), 50u);
  for (const Case& c : cases) EXPECT_EQ(ExclusionSummary(c.list), c.summary) << c.list;

  auto screen = platform::OpenHeadlessScreen(25);
  // Row 8 is filled with 'x' first, so the blank that clears columns 29 to 78 can be seen to stop
  // short of column 79.
  for (int column = 1; column <= 80; ++column) screen->WriteCell(column, 8, 'x', 0x1E);
  DrawExclusionSummary(*screen, AreasList(1, 20));
  EXPECT_TRUE(TextAt(*screen, 29, 8, AreasList(1, 18) + ",->", kGrey));
  // The summary is 47 characters, columns 29 to 75, so 76 to 78 show the 50-column blank with
  // attribute 0.
  EXPECT_TRUE(testing::BlankAt(*screen, 29 + 47, 78, 8, 0x00));
  EXPECT_TRUE(TextAt(*screen, 79, 8, "x", 0x1E));
}

// The picker on a headless screen filled with a pattern, so what it draws
// and what it puts back stand out.
struct PickerUnderTest {
  PickerUnderTest() : screen(platform::OpenHeadlessScreen(25)) {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // Neighbouring cells hold different letters, and attribute 0x1E matches no picker colour,
        // so any cell drawn or restored wrongly shows.
        screen->WriteCell(column, row, static_cast<std::uint8_t>('a' + (column + row) % 26), 0x1E);
      }
    }
    // Area 4 gets a zero length byte, so the list shows "[Unused]" on its row.
    ReadAreaNames(FilesRa(200, {{4, ""}}), table);
  }
  // Runs the picker; true when it was left with Esc.
  bool Run(std::initializer_list<std::uint16_t> codes) {
    for (const std::uint16_t code : codes) keys.Add(code);
    try {
      RunAreaPicker(*screen, keys, table, list);
      return true;
    } catch (const platform::testing::KeyScriptEnded&) {
      return false;
    }
  }
  // The row an area is drawn on, 0 when it is not shown; the attribute says
  // whether it is the current area.
  int RowOf(int area, std::uint8_t* attr = nullptr) const {
    // An area is found by its "%5d " number prefix in columns 30 to 35, which no other list row
    // shares.
    const std::string number = common::Format("%5d ", area);
    for (int row = 3; row <= 12; ++row) {
      if (testing::CellText(*screen, 30, row, 6) == number) {
        if (attr) *attr = screen->At(30, row).attr;
        return row;
      }
    }
    return 0;
  }
  // The areas on rows 3 to 12 in order.
  std::vector<int> Shown() const {
    std::vector<int> areas;
    for (int row = 3; row <= 12; ++row) areas.push_back(std::stoi(testing::CellText(*screen, 30, row, 5)));
    return areas;
  }

  ScriptedKeyboard keys{};
  std::unique_ptr<platform::TextScreen> screen;
  AreaTable table;
  std::string list;
};

std::vector<int> Range(int first) {
  std::vector<int> areas;
  for (int area = first; area < first + 10; ++area) areas.push_back(area);
  return areas;
}

TEST(ExcludedAreasTest, PickerWindowFrameHelpAndFirstRows) {
  PickerUnderTest t;
  t.table.Mark(2) = true;
  // With no keys the script ends at the first read, so Run reports false and the opened window is
  // left to inspect.
  EXPECT_FALSE(t.Run({}));
  EXPECT_TRUE(TextAt(*t.screen, 29, 2, "\xD5\xCD", kBlue));
  EXPECT_TRUE(TextAt(*t.screen, 31, 2, "[ EXCLUDED File Areas ]", kWhite));
  EXPECT_TRUE(TextAt(*t.screen, 54, 2, std::string(15, '\xCD') + "\xB8", kBlue));
  for (int row = 3; row <= 12; ++row) {
    EXPECT_TRUE(TextAt(*t.screen, 29, row, "\xB3", kBlue)) << row;
    EXPECT_TRUE(TextAt(*t.screen, 69, row, "\xB3", kBlue)) << row;
  }
  EXPECT_TRUE(TextAt(*t.screen, 29, 13, "\xD4" + std::string(39, '\xCD') + "\xBE", kBlue));
  EXPECT_TRUE(TextAt(*t.screen, 30, 3, "    1   Area 1                         ", kInverse));
  // The mark character is drawn at column 36, after the five-digit number and a space.
  EXPECT_TRUE(TextAt(*t.screen, 30, 4, "    2 \xFE Area 2                         ", kGrey));
  EXPECT_TRUE(TextAt(*t.screen, 30, 6, "    4   [Unused]                       ", kGrey));
  EXPECT_EQ(t.Shown(), Range(1));
  EXPECT_TRUE(TextAt(*t.screen, 3, 20, "UP/DOWN ARROW = Up/Down file area    RETURN = Fast Select/Deselect", kWhite));
  EXPECT_TRUE(TextAt(*t.screen, 3, 21, "    PGUP/PGDN = Up/Down file areas    SPACE = Select/Deselect", kWhite));
  EXPECT_TRUE(TextAt(*t.screen, 3, 22, "     HOME/END = Top/Bottom of list      ESC = Exit and save", kWhite));
  // The help text replaces the pattern: rows 19 and 25 come out blank in grey.
  EXPECT_TRUE(testing::BlankAt(*t.screen, 1, 80, 19, 0x07));
  EXPECT_TRUE(testing::BlankAt(*t.screen, 1, 80, 25, 0x07));
}

TEST(ExcludedAreasTest, EnterTenTimesMarksOneToTenAndScrollsByOneRow) {
  PickerUnderTest t;
  // Each Enter marks the current area and moves down. The tenth moves from area 10 on row 12 to
  // area 11, scrolling by one row, so area 1 leaves the list.
  t.Run({key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter, key::kEnter,
         key::kEnter, key::kEnter});
  std::uint8_t attr = 0;
  EXPECT_EQ(t.RowOf(11, &attr), 12);
  EXPECT_EQ(attr, kInverse);
  EXPECT_EQ(t.Shown(), Range(2));
  for (int area = 2; area <= 10; ++area) {
    EXPECT_EQ(t.screen->At(36, t.RowOf(area)).ch, 0xFE) << area;
    EXPECT_EQ(t.screen->At(30, t.RowOf(area)).attr, kGrey) << area;
  }
  // A fresh picker is opened just to press Esc; the list is rebuilt from the marks the first run
  // left in the table.
  t.Run({key::kEsc});
  EXPECT_EQ(t.list, "1,2,3,4,5,6,7,8,9,10");
}

TEST(ExcludedAreasTest, KeysMoveTheCurrentAreaAndTheRows) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> keys;
    int current, row, firstShown;
  };
  auto downs = [](int count, std::vector<std::uint16_t> after = {}) {
    std::vector<std::uint16_t> keys(static_cast<std::size_t>(count), key::kDown);
    keys.insert(keys.end(), after.begin(), after.end());
    return keys;
  };
  // Traces: twelve Downs put area 13 on row 12 with 4 at the top. Ten Ups then reach area 4 on row
  // 3 after nine moves, and the tenth scrolls, leaving 3 at the top. Page Down from 195 asks for
  // 205, is held to 200, and shows 191 to 200.
  const Case cases[] = {
      {"Up on area 1 does nothing", {key::kUp}, 1, 3, 1},
      {"Down moves the bar", downs(3), 4, 6, 1},
      {"Down past row 12 scrolls", downs(12), 13, 12, 4},
      {"Up from row 3 scrolls back", downs(12, std::vector<std::uint16_t>(10, key::kUp)), 3, 3, 3},
      {"Page Down from area 1", {key::kPageDown}, 11, 12, 2},
      {"Page Down twice", {key::kPageDown, key::kPageDown}, 21, 12, 12},
      {"Page Up from area 5 goes to 1", downs(4, {key::kPageUp}), 1, 3, 1},
      {"Page Up from area 25", downs(24, {key::kPageUp}), 15, 3, 15},
      {"Page Down from area 195 goes to 200", {key::kEnd, key::kUp, key::kUp, key::kUp, key::kUp, key::kUp, key::kPageDown}, 200, 12, 191},
      {"End", {key::kEnd}, 200, 12, 191},
      {"End on area 200 changes nothing", {key::kEnd, key::kEnd, key::kPageDown, key::kDown}, 200, 12, 191},
      {"Home", downs(30, {key::kHome}), 1, 3, 1},
      {"Home on area 1 changes nothing", {key::kHome, key::kPageUp}, 1, 3, 1},
      {"Up after End", {key::kEnd, key::kUp}, 199, 11, 191},
      {"Other keys are ignored", {key::kLeft, key::kF2, key::kTab, platform::CharacterKey('x')}, 1, 3, 1},
  };
  for (const Case& c : cases) {
    PickerUnderTest t;
    for (const std::uint16_t code : c.keys) t.keys.Add(code);
    t.Run({});
    SCOPED_TRACE(c.what);
    std::uint8_t attr = 0;
    EXPECT_EQ(t.RowOf(c.current, &attr), c.row);
    EXPECT_EQ(attr, kInverse);
    EXPECT_EQ(t.Shown(), Range(c.firstShown));
    int highlighted = 0;
    // Exactly one inverse row shows each move drew the old area grey before rows were copied, so
    // no stale highlight is copied along.
    for (int row = 3; row <= 12; ++row) highlighted += t.screen->At(30, row).attr == kInverse ? 1 : 0;
    EXPECT_EQ(highlighted, 1) << "one current row";
    // The right frame at column 69 survives scrolling because the copied rectangle stays within
    // columns 30 to 68.
    for (int row = 3; row <= 12; ++row) EXPECT_TRUE(TextAt(*t.screen, 69, row, "\xB3", kBlue)) << "frame, row " << row;
  }
}

TEST(ExcludedAreasTest, SpaceAndEnterToggleMarks) {
  const std::uint16_t space = platform::CharacterKey(' ');
  {
    PickerUnderTest t;
    t.table.Mark(1) = true;
    t.Run({space});
    EXPECT_TRUE(TextAt(*t.screen, 30, 3, "    1   Area 1", kInverse)) << "Space unmarks and stays";
  }
  {
    PickerUnderTest t;
    t.Run({space});
    EXPECT_TRUE(TextAt(*t.screen, 30, 3, "    1 \xFE Area 1", kInverse)) << "Space marks";
  }
  {
    PickerUnderTest t;
    t.Run({key::kEnd, key::kEnter});
    EXPECT_TRUE(TextAt(*t.screen, 30, 12, "  200 \xFE Area 200", kInverse)) << "Enter on 200 only toggles";
  }
  {
    PickerUnderTest t;
    t.Run({key::kEnter, key::kUp});
    EXPECT_TRUE(TextAt(*t.screen, 30, 3, "    1 \xFE Area 1", kInverse));
    EXPECT_TRUE(TextAt(*t.screen, 30, 4, "    2   Area 2", kGrey));
  }
  {
    PickerUnderTest t;
    t.table.Mark(7) = true;
    // Trace: End goes to 200 and two Enters mark and unmark it without moving. Up goes to 199,
    // Enter marks it and moves to 200, and Home and Space mark 1. Area 7 was preset, so the list
    // is "1,7,199".
    ASSERT_TRUE(t.Run({key::kEnd, key::kEnter, key::kEnter, key::kUp, key::kEnter, key::kHome, space, key::kEsc}));
    EXPECT_EQ(t.list, "1,7,199");
  }
}

TEST(ExcludedAreasTest, AClickTogglesAnAreasMarkAndTheWheelMovesTheList) {
  using platform::testing::Press;
  using platform::testing::Wheel;
  struct Case {
    const char* what;
    std::vector<std::uint16_t> keys;
    std::vector<platform::MouseEvent> mice;
    int current, row, firstShown;
    std::string list;  // after Esc
  };
  // A press anywhere in columns 30 to 68 of rows 3 to 12 picks area top + row − 3. Columns 29 and
  // 69 are frame, and rows 2 and 13 lie outside. As these cases expect, the right button does
  // nothing, and the wheel moves the bar wherever it is turned, even at column 1, row 1.
  const Case cases[] = {
      {"a click on area 4 marks it and makes it current", {}, {Press(45, 6)}, 4, 6, 1, "4"},
      {"a second click unmarks it", {}, {Press(31, 6), Press(68, 6)}, 4, 6, 1, ""},
      {"clicks on two rows", {}, {Press(40, 3), Press(40, 12)}, 10, 12, 1, "1,10"},
      {"a click on a scrolled list", {key::kEnd}, {Press(40, 3)}, 191, 3, 191, "191"},
      {"a click on the frame or outside does nothing", {}, {Press(29, 5), Press(69, 5), Press(40, 2), Press(40, 13)},
       1, 3, 1, ""},
      {"the right button does nothing", {}, {Press(40, 5, platform::MouseEvent::Button::kRight)}, 1, 3, 1, ""},
      {"the wheel down moves on and scrolls at the last row", {},
       std::vector<platform::MouseEvent>(11, Wheel(40, 5, true)), 12, 12, 3, ""},
      {"the wheel up moves back", {key::kEnd}, {Wheel(40, 5, false), Wheel(1, 1, false)}, 198, 10, 191, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickerUnderTest t;
    for (const std::uint16_t code : c.keys) t.keys.Add(code);
    for (const platform::MouseEvent& mouse : c.mice) t.keys.Add(mouse);
    t.Run({});
    std::uint8_t attr = 0;
    EXPECT_EQ(t.RowOf(c.current, &attr), c.row);
    EXPECT_EQ(attr, kInverse);
    EXPECT_EQ(t.Shown(), Range(c.firstShown));
    ASSERT_TRUE(t.Run({key::kEsc}));
    EXPECT_EQ(t.list, c.list);
  }
}

TEST(ExcludedAreasTest, EscRebuildsTheListAndPutsTheScreenBack) {
  PickerUnderTest t;
  // Only rows 1 to 18 are compared: Close restores the window's rectangle, while the help rows
  // below stay as drawn.
  const auto before = t.screen->CopyOut(1, 1, 18, 80);
  SetMarksFromList("12, 4,,2", t.table);
  t.list = "12, 4,,2";
  // Page Down and Down scroll the list inside the window before Esc, so the restore is checked
  // after rows have been copied.
  ASSERT_TRUE(t.Run({key::kPageDown, key::kDown, key::kEsc}));
  EXPECT_EQ(t.list, "2,4,12");
  const auto after = t.screen->CopyOut(1, 1, 18, 80);
  for (std::size_t i = 0; i < before.size(); ++i) {
    ASSERT_TRUE(before[i].ch == after[i].ch && before[i].attr == after[i].attr) << "cell " << i;
  }
}

}  // namespace
}  // namespace setup
