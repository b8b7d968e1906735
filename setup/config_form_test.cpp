/*
 * Drives a ConfigForm on a headless 25-row screen with a scripted keyboard and checks the
 * resulting cells, cursor and settings lines. FormUnderTest owns the screen, keys, settings, area
 * table and form, and opens the form on construction. Press, Type and GoTo queue input and then
 * run the form. A run ends either when the form returns or when the script runs dry and the
 * keyboard throws. A test can therefore stop mid-run, look at the screen, queue more input and
 * call Run again on the same form. Expected paints a whole 80×25 grid, and ExpectScreen compares a
 * range of its rows with the screen.
 */
#include "setup/config_form.h"

#include <array>
#include <cstring>
#include <vector>

#include "common/screen_ops.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "setup/test_support.h"

namespace setup {
namespace {

using platform::testing::ScriptedKeyboard;
using testing::BlankAt;
using testing::TextAt;
namespace key = platform::key;

// Text-mode attribute bytes: the low nibble is the foreground and the high nibble the background.
// So kInverse gives foreground 0 on background 7, and kActive gives foreground 15 on background 1.
// kGrey equals the 0x07 of an untouched cell.
constexpr std::uint8_t kCyan = 11, kWhite = 15, kGreen = 10, kGrey = 7, kInverse = 0x70, kActive = 0x1F,
                       kBarBlue = 9, kYellow = 14, kRed = 12;

Settings SampleSettings() {
  Settings s;
  // Indexed as the settings lines. Field 7's "1" shows YES, field 8's "2" shows EXT ASCII, field
  // 9's "1" shows ASCII and field 15's "0" shows NO, which is what the first-drawn test expects.
  // Fields 4 and 13 are empty, so they draw no value.
  const char* lines[kSettingCount] = {"2.1",          "Sam Sysop", "The Test BBS",    "C:\\RA",
                                      "",             "MISSING",   "2,4,12",          "1",
                                      "2",            "1",         "C:\\RA\\MAVIK.ASC", "C:\\RA\\MAVIK.ANS",
                                      "C:\\RA\\MAVIK.ALL", "",     "30",              "0"};
  for (int i = 0; i < kSettingCount; ++i) s.lines[static_cast<std::size_t>(i)] = lines[i];
  return s;
}

// A form on a headless 25-row screen with scripted keys.
struct FormUnderTest {
  // Members are initialised in declaration order, so keys, screen, settings, areas and loaded all
  // exist before form binds references to them. loaded copies the RA directory line, which the
  // form may later replace after a reload.
  explicit FormUnderTest(Settings initial = SampleSettings())
      : screen(platform::OpenHeadlessScreen(25)),
        settings(std::move(initial)),
        loaded(settings.Line(line::kRaDirectory)),
        form(*screen, keys, settings, areas, loaded) {
    // Mirrors the excluded-areas line into the area table before the first draw.
    SetMarksFromList(settings.Line(line::kExcludedAreas), areas);
    form.Open(false);
  }
  // Types the keys; true when the form returned (Esc), false when they ran out.
  bool Press(std::initializer_list<std::uint16_t> codes) {
    // All codes are queued before one run, so the form sees them as a single uninterrupted
    // sequence.
    for (const std::uint16_t code : codes) keys.Add(code);
    return Go();
  }
  bool Type(std::string_view text) {
    keys.Type(text);
    return Go();
  }
  // Run returns only when the form is left. When the script is exhausted the keyboard throws
  // KeyScriptEnded instead, and this turns it into false so the form stays usable for further
  // input.
  bool Go() {
    try {
      form.Run();
      return true;
    } catch (const platform::testing::KeyScriptEnded&) {
      return false;
    }
  }
  // Down from field 1 to `field`.
  void GoTo(int field) {
    // Counts Downs from field 1, so it reaches `field` only while field 1 is active, as it is
    // right after Open. The result of Go is ignored, so a GoTo never reports leaving.
    for (int i = 1; i < field; ++i) keys.Add(key::kDown);
    Go();
  }

  // The declaration order matters: form must stay last, after everything it refers to.
  ScriptedKeyboard keys{};
  std::unique_ptr<platform::TextScreen> screen;
  Settings settings;
  AreaTable areas;
  std::string loaded;
  ConfigForm form;
};

// The expected screen, painted cell by cell from the layout.
struct Expected {
  // 25 rows of 80 cells, all starting as a blank with attribute 0x07, which is how an untouched
  // headless cell reads.
  std::array<std::array<platform::Cell, 80>, 25> cells{};
  Expected() {
    for (auto& row : cells) row.fill(platform::Cell{' ', 0x07});
  }
  // Takes 1-based column and row like the screen does, so row 3 is index 2. The text must fit
  // within column 80, because nothing is clipped.
  void Put(int column, int row, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1) + i] =
          platform::Cell{static_cast<std::uint8_t>(text[i]), attr};
    }
  }
};

std::string Repeat(char ch, int count) { return std::string(static_cast<std::size_t>(count), ch); }

// Checks every column of rows firstRow to lastRow. It stops at the first mismatch and prints that
// row's text, so one wrong draw gives one failure instead of hundreds.
void ExpectScreen(const platform::TextScreen& screen, const Expected& expected, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const platform::Cell& want = expected.cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
      const platform::Cell& got = screen.At(column, row);
      if (got.ch != want.ch || got.attr != want.attr) {
        ADD_FAILURE() << "column " << column << " row " << row << ": byte " << int(got.ch) << " attr " << int(got.attr)
                      << ", expected byte " << int(want.ch) << " attr " << int(want.attr) << "\n  got:  "
                      << screen.RowText(row);
        return;
      }
    }
  }
}

TEST(ConfigFormTest, TheWholeFormAsFirstDrawn) {
  FormUnderTest t;
  Expected e;
  // The top line is a corner, 23 frame characters and '[' in columns 1 to 25. Column 26 stays an
  // untouched blank. The 29-character title fills columns 27 to 55, with ']' at 56 and the rest of
  // the line from 57 to 80.
  e.Put(1, 1, "\xC9" + Repeat('\xCD', 23) + "[", kCyan);
  e.Put(27, 1, "Mavikline v2.1 Setup Program ", kWhite);
  e.Put(56, 1, "]", kCyan);
  e.Put(57, 1, Repeat('\xCD', 23) + "\xBB", kCyan);
  for (int row = 2; row <= 17; ++row) {
    e.Put(1, row, "\xBA", kCyan);
    e.Put(80, row, "\xBA", kCyan);
  }
  // The bottom line starts with a corner and one frame character. The 22-character Esc hint fills
  // columns 3 to 24, matching kEscHintColumn and kEscHintWidth. Two more frame characters bring
  // the line to column 26.
  e.Put(1, 18, "\xC8\xCD" "Esc to Exit/Save/Abort\xCD\xCD", kCyan);
  e.Put(27, 18, "[ Help And Example Window ]", kWhite);
  // The help title covers columns 27 to 53, and the frame characters run from 54 to 79 with the
  // corner at 80.
  e.Put(54, 18, Repeat('\xCD', 26) + "\xBC", kCyan);
  const struct {
    int column, row;
    const char* label;
  } labels[] = {{17, 3, "Sysop Name:"},
                {19, 4, "BBS Name:"},
                {3, 5, "Pathname of RA Directory:"},
                {3, 6, "Alternate File List Path:"},
                {7, 7, "Missing Files String:"},
                {6, 8, "File Areas to Exclude:"},
                {10, 9, "Keep Backup Files:"},
                {15, 10, "Header Style:"},
                {6, 11, "ASCII  Bulletin Style:"},
                {6, 12, "ASCII Output Bulletin:"},
                {6, 13, "ANSI  Output Bulletin:"},
                {12, 14, "Master Filelist:"},
                {5, 15, "Top of Master Filelist:"},
                {5, 16, "Days old for new files:"},
                {5, 17, "Wrap file descriptions:"}};
  // Each label ends with its colon at column 27, e.g. "Sysop Name:" is 11 long and starts at 17.
  // Column 28 stays blank and values begin at 29. Field n sits on row n + 2.
  for (const auto& label : labels) e.Put(label.column, label.row, label.label, kGreen);
  // Choice words start at column 30, so the selected word, drawn with a blank on each side, starts
  // at 29. With "YES    NO", YES covers 30 to 32 and NO covers 37 to 38, giving " YES " at 29 and
  // " NO " at 36.
  e.Put(30, 9, "YES    NO", kCyan);
  e.Put(30, 10, "ASCII    EXT ASCII    CUSTOM", kCyan);
  e.Put(30, 11, "ASCII    EXT ASCII", kCyan);
  e.Put(30, 17, "YES    NO", kCyan);
  // Inactive text values are drawn in grey from column 29. The active field 1 is drawn separately
  // below.
  e.Put(29, 4, "The Test BBS", kGrey);
  e.Put(29, 5, "C:\\RA", kGrey);
  e.Put(29, 7, "MISSING", kGrey);
  // The exclusion field's area, columns 29 to 78, is cleared with attribute 0 rather than 0x07
  // before its summary is drawn.
  e.Put(29, 8, Repeat(' ', 50), 0x00);
  e.Put(29, 8, "2,4,12", kGrey);
  e.Put(29, 12, "C:\\RA\\MAVIK.ASC", kGrey);
  e.Put(29, 13, "C:\\RA\\MAVIK.ANS", kGrey);
  e.Put(29, 14, "C:\\RA\\MAVIK.ALL", kGrey);
  e.Put(29, 16, "30", kGrey);
  // The selected word of each choice field, taken from the sample values, is drawn inverse while
  // its field is inactive.
  e.Put(29, 9, " YES ", kInverse);
  e.Put(38, 10, " EXT ASCII ", kInverse);
  e.Put(29, 11, " ASCII ", kInverse);
  e.Put(36, 17, " NO ", kInverse);
  // Field 1 active: marker, bar, value, help.
  e.Put(2, 3, "\x10", kYellow);
  // Field 1's bar is 36 cells wide (columns 29 to 64). The 9-character value overwrites its start,
  // leaving the cursor at 29 + 9 = 38.
  e.Put(29, 3, Repeat('\xB0', 36), kBarBlue);
  e.Put(29, 3, "Sam Sysop", kActive);
  e.Put(3, 20, "Enter your sysop name as it appears in RACONFIG.EXE.", kWhite);
  ExpectScreen(*t.screen, e, 1, 25);
  EXPECT_EQ(t.screen->cursorColumn(), 38);
  EXPECT_EQ(t.screen->cursorRow(), 3);
  EXPECT_TRUE(t.screen->cursorVisible());
  EXPECT_EQ(t.form.activeField(), 1);
}

using HelpRows = std::vector<std::pair<int, std::string>>;  // row, text from column 3

// Fields 8 and 9 are not listed because their help window shows style examples, which have their
// own tests. Each case compares the whole help window, rows 19 to 25, so a blank row such as row
// 22 of field 5 must stay blank.
TEST(ConfigFormTest, EachFieldShowsItsHelpAndTheMarkerFollows) {
  const std::vector<std::pair<int, HelpRows>> cases = {
      {1, {{20, "Enter your sysop name as it appears in RACONFIG.EXE."}}},
      {2, {{20, "Your BBS name is used in file area headers, and will therefore be in"}, {21, "your Master Filelist."}}},
      {3,
       {{20, "Specify the pathname of your RA directory.  The file FILES.RA must be in"},
        {21, "this same directory."}}},
      {4,
       {{20, "The Alternate File List Path is used to contain FILES.BBS files for"},
        {21, "read-only mass storage devices (e.g. CD-ROM).  The individual file lists"},
        {22, "are named FILES.n (where 'n' is the file area number)."}}},
      {5,
       {{20, "This text string will be placed in the file size and date area of each"},
        {21, "file that is found to be missing that is listed in your Master Filelist."},
        {23, "Some examples are:  MISSING  <OFFLINE>  REMOVED"}}},
      {6,
       {{20, "Press F2 to edit from a list of your file areas.  If you have specified"},
        {21, "your RA directory, and FILES.RA is found, this program will read and"},
        {22, "display your file area names.  A summary of excluded file areas is shown"},
        {23, "when not editing.  Example:  2,4,12"}}},
      {7,
       {{20, "Mavikline can keep backups of your file lists before the file lists are"},
        {21, "processed by Mavikline.  They will be named FILES.BAK, and will be in"},
        {22, "the same directory as each of the file lists.  Backup file lists in the"},
        {23, "Alternate File List path will be named FILESn.BAK (where 'n' is the"},
        {24, "file area number)."}}},
      {10,
       {{20, "Specify the pathname of the ASCII file areas summary bulletin.  This"},
        {21, "bulletin will also automatically get attached to the end of the Master"},
        {22, "Filelist.  Leave this blank if you don't want this bulletin created."}}},
      {11,
       {{20, "Specify the pathname of the ANSI file areas summary bulletin.  Leave this"},
        {21, "blank if you don't want this bulletin created."}}},
      {12,
       {{20, "Specify the pathname of the Master Filelist.  The ASCII bulletin will"},
        {21, "automatically get attached to the end of this list if the bulletin was"},
        {22, "specified.  Leave this blank if you don't want this file created."}}},
      {13,
       {{20, "Specify the pathname of the file that will get attached to the top of the"},
        {21, "Master Filelist.  This is a nice place to advertise your BBS or have"},
        {22, "have notes about your Master Filelist.  Leave this blank if you don't"},
        {23, "want to have a file on top of your Master Filelist."}}},
      {14,
       {{20, "Mavikline will mark new files with an '*' character in your Master Filelist"},
        {21, "when a file is less than or equal to the number of days old specified."},
        {22, "The number can be from 0 to 99 days.  An entry of 0 would just mark files"},
        {23, "that are new today.  Leave this blank if you do not want files marked new."}}},
      {15,
       {{20, "Mavikline can wrap long file descriptions to the next line in your Master"},
        {21, "Filelist.  The file description will be word wrapped (words will not be"},
        {22, "cut off unless Mavikline is given no choice)."}}},
  };
  // Maps a field to its screen row, n + 2. Index 0 is unused so the field number can index the
  // array directly.
  const int rows[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (const auto& [field, help] : cases) {
    FormUnderTest t;
    t.GoTo(field);
    ASSERT_EQ(t.form.activeField(), field);
    Expected e;
    for (const auto& [row, text] : help) e.Put(3, row, text, kWhite);
    SCOPED_TRACE("field " + std::to_string(field));
    ExpectScreen(*t.screen, e, 19, 25);
    EXPECT_TRUE(TextAt(*t.screen, 2, rows[field], "\x10", kYellow));
    if (field > 1) {
      // The previous field's marker is erased with attribute 0, not redrawn as a grey blank.
      EXPECT_TRUE(TextAt(*t.screen, 2, rows[field - 1], " ", 0x00)) << "the marker left";
    }
  }
}

// The note starts at kExampleNoteColumn and the example lines at kExampleColumn. Each separator is
// 77 cells wide, 11 + 1 + 7 + 1 + 9 + 1 + 3 + 1 + 43, covering columns 2 to 78. Only the separator
// characters differ between the two styles; the text rows match.
void ExpectHeaderExample(const platform::TextScreen& screen, bool extended) {
  Expected e;
  e.Put(6, 19, " (DUE TO LIMITED HELP WINDOW SPACE, ONLY A PARTIAL EXAMPLE IS SHOWN)", kWhite);
  e.Put(2, 20, "      Number of Files:         133         Last update:   10-10-92  02:05 AM", kWhite);
  e.Put(2, 21, "      Number of Bytes:    13471413         Access level:         5       ", kWhite);
  if (extended) {
    e.Put(2, 22, Repeat('\xC4', 11) + "\xC2" + Repeat('\xC4', 7) + "\xC2" + Repeat('\xC4', 9) + "\xC2" +
                     Repeat('\xC4', 3) + "\xC2" + Repeat('\xC4', 43), kWhite);
    e.Put(2, 23, " File Name \xB3  Size \xB3  Date   \xB3" "D/L\xB3 File Description", kWhite);
    e.Put(2, 24, Repeat('\xCD', 11) + "\xCF" + Repeat('\xCD', 7) + "\xCF" + Repeat('\xCD', 9) + "\xCF" +
                     Repeat('\xCD', 3) + "\xCF" + Repeat('\xCD', 43), kWhite);
  } else {
    e.Put(2, 22, Repeat('-', 77), kWhite);
    e.Put(2, 23, " File Name |  Size |  Date   |D/L| File Description", kWhite);
    e.Put(2, 24, Repeat('=', 77), kWhite);
  }
  ExpectScreen(screen, e, 19, 25);
}

// The custom header style replaces the example with two lines of text at the usual help column.
void ExpectCustomHeaderText(const platform::TextScreen& screen) {
  Expected e;
  e.Put(3, 20, "Mavikline will use the custom header called MAVIK.HDR.  See MAVIK.DOC", kWhite);
  e.Put(3, 21, "for more details.  MAVIKVU.EXE is a viewer/simulator for custom headers.", kWhite);
  ExpectScreen(screen, e, 19, 25);
}

// Row 22 (kExampleSeparatorRow) is the only row that depends on the style.
void ExpectBulletinExample(const platform::TextScreen& screen, bool extended) {
  Expected e;
  e.Put(6, 19, " (DUE TO LIMITED HELP WINDOW SPACE, ONLY A PARTIAL EXAMPLE IS SHOWN)", kWhite);
  e.Put(2, 20, "    Pictures - GIF                                13471413           133", kWhite);
  e.Put(2, 21, "    Archived files                                       0            83", kWhite);
  e.Put(2, 22, Repeat(extended ? '\xC4' : '-', 77), kWhite);
  e.Put(2, 23, "    Total:                                        13471413           216", kWhite);
  ExpectScreen(screen, e, 19, 25);
}

// Header style values "1", "2" and "3" select ASCII, EXT ASCII and CUSTOM.
TEST(ConfigFormTest, HeaderStyleExampleFollowsTheChoiceAtOnce) {
  FormUnderTest t;
  t.GoTo(8);
  {
    SCOPED_TRACE("EXT ASCII on arrival");
    ExpectHeaderExample(*t.screen, true);
    EXPECT_TRUE(TextAt(*t.screen, 38, 10, " EXT ASCII ", kActive));
    // The cursor is hidden on a choice field.
    EXPECT_FALSE(t.screen->cursorVisible());
  }
  t.Press({key::kRight});
  {
    SCOPED_TRACE("Right: CUSTOM");
    EXPECT_EQ(t.settings.Line(line::kHeaderStyle), "3");
    EXPECT_TRUE(TextAt(*t.screen, 38, 10, " EXT ASCII ", kCyan));
    EXPECT_TRUE(TextAt(*t.screen, 51, 10, " CUSTOM ", kActive));
    ExpectCustomHeaderText(*t.screen);
  }
  // At the last word, Right leaves the value as it is.
  t.Press({key::kRight});
  EXPECT_EQ(t.settings.Line(line::kHeaderStyle), "3") << "no wrap-around";
  t.Press({key::kLeft, key::kLeft});
  {
    SCOPED_TRACE("Left twice: ASCII");
    EXPECT_EQ(t.settings.Line(line::kHeaderStyle), "1");
    EXPECT_TRUE(TextAt(*t.screen, 29, 10, " ASCII ", kActive));
    EXPECT_TRUE(TextAt(*t.screen, 38, 10, " EXT ASCII ", kCyan));
    ExpectHeaderExample(*t.screen, false);
  }
  // Left at the first word changes nothing. Down then leaves the field, and the selected word
  // turns back to inverse.
  t.Press({key::kLeft, key::kDown});
  EXPECT_EQ(t.settings.Line(line::kHeaderStyle), "1");
  EXPECT_TRUE(TextAt(*t.screen, 29, 10, " ASCII ", kInverse)) << "left with its inactive look";
}

TEST(ConfigFormTest, BulletinStyleRedrawsOnlyTheSeparator) {
  FormUnderTest t;
  t.GoTo(9);
  ExpectBulletinExample(*t.screen, false);
  t.Press({key::kRight});
  EXPECT_EQ(t.settings.Line(line::kBulletinStyle), "2");
  EXPECT_TRUE(TextAt(*t.screen, 29, 11, " ASCII ", kCyan));
  EXPECT_TRUE(TextAt(*t.screen, 38, 11, " EXT ASCII ", kActive));
  ExpectBulletinExample(*t.screen, true);
}

// Field 15 starts at NO ("0"). Right at the last word keeps "0", and Left at the first word keeps
// "1".
TEST(ConfigFormTest, YesNoChoicesDoNotWrap) {
  FormUnderTest t;
  t.GoTo(15);  // Wrap file descriptions: NO
  t.Press({key::kRight});
  EXPECT_EQ(t.settings.Line(line::kWrapDescriptions), "0");
  EXPECT_TRUE(TextAt(*t.screen, 36, 17, " NO ", kActive));
  t.Press({key::kLeft});
  EXPECT_EQ(t.settings.Line(line::kWrapDescriptions), "1");
  EXPECT_TRUE(TextAt(*t.screen, 29, 17, " YES ", kActive));
  EXPECT_TRUE(TextAt(*t.screen, 36, 17, " NO ", kCyan));
  t.Press({key::kLeft});
  EXPECT_EQ(t.settings.Line(line::kWrapDescriptions), "1");
}

// A value the field does not recognise shows the field's last word as selected, and arrow keys
// leave the value untouched. For example, a header style of "4" shows CUSTOM, and a wrap value of
// "yes" shows NO, since only "1" is seen to select YES here.
TEST(ConfigFormTest, HandEditedChoiceValuesShowTheLastWordAndNoArrowChangesThem) {
  struct Case {
    int field, settingLine;
    const char* value;
    int column, row;
    const char* word;
  };
  const Case cases[] = {
      {7, line::kKeepBackupFiles, "x", 36, 9, " NO "},
      {7, line::kKeepBackupFiles, "", 36, 9, " NO "},
      {8, line::kHeaderStyle, "4", 51, 10, " CUSTOM "},
      {9, line::kBulletinStyle, "3", 38, 11, " EXT ASCII "},
      {15, line::kWrapDescriptions, "yes", 36, 17, " NO "},
  };
  for (const Case& c : cases) {
    Settings settings = SampleSettings();
    settings.Line(c.settingLine) = c.value;
    FormUnderTest t(settings);
    SCOPED_TRACE(std::string("field ") + std::to_string(c.field) + " value '" + c.value + "'");
    EXPECT_TRUE(TextAt(*t.screen, c.column, c.row, c.word, kInverse));
    t.GoTo(c.field);
    // On a recognised value, this Left/Right/Left sequence would move the choice at least once.
    // Here the value must come out unchanged.
    t.Press({key::kLeft, key::kRight, key::kLeft});
    EXPECT_EQ(t.settings.Line(c.settingLine), c.value);
    EXPECT_TRUE(TextAt(*t.screen, c.column, c.row, c.word, kActive));
  }
  // A hand-edited header style shows the custom header text.
  Settings settings = SampleSettings();
  settings.Line(line::kHeaderStyle) = "x";
  FormUnderTest t(settings);
  t.GoTo(8);
  ExpectCustomHeaderText(*t.screen);
}

// Each bar is one cell wider than the value's limit, e.g. 35 characters in a 36-cell bar, so a
// full value still leaves a cell for the cursor. Path fields drop blanks, the missing-files string
// keeps them, and the days field keeps only digits. For example, "a1 b2c3" becomes "12" at that
// field's limit of 2. Typing "99" into "9" takes one 9 and drops the other.
TEST(ConfigFormTest, TypingStopsAtEachFieldsLimits) {
  struct Case {
    int field, settingLine;
    std::string start, typed, expected;
  };
  const Case cases[] = {
      {1, line::kSysopName, "", std::string(36, 'S'), std::string(35, 'S')},
      {1, line::kSysopName, "", "Sam  Q. Sysop", "Sam  Q. Sysop"},
      {2, line::kBbsName, "", std::string(31, 'B'), std::string(30, 'B')},
      {3, line::kRaDirectory, "", "C:\\MY RA", "C:\\MYRA"},
      {3, line::kRaDirectory, "", std::string(50, 'R'), std::string(49, 'R')},
      {4, line::kAltFileListPath, "", "D:\\CD LISTS", "D:\\CDLISTS"},
      {5, line::kMissingFilesString, "", "<OFF LINE>!", "<OFF LINE>"},
      {10, line::kAsciiBulletinPath, "", "C:\\A B.ASC", "C:\\AB.ASC"},
      {11, line::kAnsiBulletinPath, "", "C:\\A B.ANS", "C:\\AB.ANS"},
      {12, line::kMasterFilelistPath, "", "C:\\A B.ALL", "C:\\AB.ALL"},
      {13, line::kTopFilePath, "", "C:\\A B.TOP", "C:\\AB.TOP"},
      {14, line::kNewFileDays, "", "a1 b2c3", "12"},
      {14, line::kNewFileDays, "", "7", "7"},
      {14, line::kNewFileDays, "9", "99", "99"},
  };
  const int rows[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  // Bar widths by field; 0 for the list field 6 and the choice fields 7, 8, 9 and 15, which have
  // no bar.
  const int bars[] = {0, 36, 31, 50, 50, 11, 0, 0, 0, 0, 50, 50, 50, 50, 3, 0};
  for (const Case& c : cases) {
    Settings settings = SampleSettings();
    settings.Line(c.settingLine) = c.start;
    FormUnderTest t(settings);
    t.GoTo(c.field);
    t.Type(c.typed);
    SCOPED_TRACE("field " + std::to_string(c.field) + " typed '" + c.typed + "'");
    EXPECT_EQ(t.settings.Line(c.settingLine), c.expected);
    const int row = rows[c.field];
    const int length = static_cast<int>(c.expected.size());
    EXPECT_TRUE(TextAt(*t.screen, 29, row, c.expected, kActive));
    // The bar cells left after the value, e.g. 36 − 35 = 1 cell at column 64 for a full sysop
    // name.
    EXPECT_TRUE(TextAt(*t.screen, 29 + length, row, Repeat('\xB0', bars[c.field] - length), kBarBlue));
    EXPECT_EQ(t.screen->cursorColumn(), 29 + length);
    EXPECT_EQ(t.screen->cursorRow(), row);
  }
}

// Neither typed characters nor Backspace change the value of the list field or any choice field.
TEST(ConfigFormTest, CharactersAreIgnoredOnTheListAndChoiceFields) {
  for (const int field : {6, 7, 8, 9, 15}) {
    FormUnderTest t;
    const Settings before = t.settings;
    t.GoTo(field);
    t.Type("12 x");
    t.Press({key::kBackspace});
    EXPECT_EQ(t.settings.lines, before.lines) << "field " << field;
  }
}

// Removing the ninth character uncovers bar cell 37, and the cursor moves back there. Typing "X"
// fills that cell and moves the cursor to 38.
TEST(ConfigFormTest, BackspaceRemovesTheLastCharacterAndShowsTheBarInItsCell) {
  FormUnderTest t;
  t.Press({key::kBackspace});
  EXPECT_EQ(t.settings.Line(line::kSysopName), "Sam Syso");
  EXPECT_TRUE(TextAt(*t.screen, 29, 3, "Sam Syso", kActive));
  EXPECT_TRUE(TextAt(*t.screen, 37, 3, "\xB0", kBarBlue));
  EXPECT_EQ(t.screen->cursorColumn(), 37);
  t.Type("X");
  EXPECT_TRUE(TextAt(*t.screen, 37, 3, "X", kActive));
  EXPECT_EQ(t.screen->cursorColumn(), 38);

  // Backspace on an empty field does nothing.
  Settings settings = SampleSettings();
  settings.Line(line::kAltFileListPath) = "";
  FormUnderTest empty(settings);
  empty.GoTo(4);
  empty.Press({key::kBackspace, key::kBackspace});
  EXPECT_EQ(empty.settings.Line(line::kAltFileListPath), "");
  // An empty field shows its full 50-cell bar, with the cursor at the value column.
  EXPECT_TRUE(TextAt(*empty.screen, 29, 6, Repeat('\xB0', 50), kBarBlue));
  EXPECT_EQ(empty.screen->cursorColumn(), 29);
}

TEST(ConfigFormTest, LeavingATextFieldEreasesItsBar) {
  FormUnderTest t;
  t.Press({key::kBackspace, key::kDown});
  EXPECT_TRUE(TextAt(*t.screen, 29, 3, "Sam Syso", kGrey));
  // The unused part of the 36-cell bar, columns 37 to 64, is blanked with attribute 0 when the
  // field is left.
  EXPECT_TRUE(BlankAt(*t.screen, 37, 64, 3, 0x00));
  EXPECT_TRUE(TextAt(*t.screen, 2, 3, " ", 0x00));
  EXPECT_TRUE(TextAt(*t.screen, 29, 4, "The Test BBS", kActive));
}

TEST(ConfigFormTest, FieldsWrapAroundBothWaysAndKeysWithoutUseAreDiscarded) {
  FormUnderTest t;
  t.Press({key::kUp});
  EXPECT_EQ(t.form.activeField(), 15);
  EXPECT_TRUE(TextAt(*t.screen, 2, 17, "\x10", kYellow));
  EXPECT_TRUE(TextAt(*t.screen, 2, 3, " ", 0x00));
  EXPECT_TRUE(TextAt(*t.screen, 29, 3, "Sam Sysop", kGrey));
  t.Press({key::kDown});
  EXPECT_EQ(t.form.activeField(), 1);
  // Enter moves down like Down, so two presses go from field 1 to field 3.
  t.Press({key::kEnter, key::kEnter});
  EXPECT_EQ(t.form.activeField(), 3);
  const Settings before = t.settings;
  // Insert, PageUp, PageDown, F2 (off field 6) and F1 are dropped. The grey Up code is taken as
  // Up, moving field 3 to field 2 without changing any setting.
  t.Press({key::kInsert, key::kPageUp, key::kPageDown, key::kF2, key::kF1, 0x48E0 /* grey Up of an enhanced keyboard */});
  EXPECT_EQ(t.form.activeField(), 2);
  EXPECT_EQ(t.settings.lines, before.lines);
  // 29 plus the 12 characters of the BBS name.
  EXPECT_EQ(t.screen->cursorColumn(), 29 + 12) << "the cursor after The Test BBS";
  EXPECT_TRUE(t.Press({key::kEsc})) << "Esc leaves the form";
}

TEST(ConfigFormTest, TabAndShiftTabMoveAsDownAndUpAndF10LeavesAsEscDoes) {
  FormUnderTest t;
  t.Press({key::kTab, key::kTab});
  EXPECT_EQ(t.form.activeField(), 3);
  t.Press({key::kShiftTab});
  EXPECT_EQ(t.form.activeField(), 2);
  t.Press({key::kShiftTab, key::kShiftTab});
  EXPECT_EQ(t.form.activeField(), 15);
  t.Press({key::kTab});
  EXPECT_EQ(t.form.activeField(), 1);
  EXPECT_TRUE(t.Press({key::kF10}));
}

TEST(ConfigFormTest, ATextValueIsEditedAtTheCursor) {
  FormUnderTest t;
  // "Sam Sysop": the cursor before the blank, then "X" typed, the first character deleted.
  t.Press({key::kLeft, key::kLeft, key::kLeft, key::kLeft, key::kLeft, key::kLeft, platform::CharacterKey('X'), key::kHome,
           key::kDelete});
  EXPECT_EQ(t.settings.Line(line::kSysopName), "amX Sysop");
  EXPECT_TRUE(TextAt(*t.screen, 29, 3, "amX Sysop", kActive));
  // After 9 characters the bar shows from column 38 to 64, which is 27 cells.
  EXPECT_TRUE(TextAt(*t.screen, 38, 3, Repeat('\xB0', 27), kBarBlue));
  EXPECT_EQ(t.screen->cursorColumn(), 29);
  t.Press({key::kEnd, key::kBackspace});
  EXPECT_EQ(t.settings.Line(line::kSysopName), "amX Syso");
  EXPECT_EQ(t.screen->cursorColumn(), 37);
  // Left and Right keep their meaning on a choice field.
  t.GoTo(7);
  t.Press({key::kRight});
  EXPECT_EQ(t.settings.Line(line::kKeepBackupFiles), "0");
}

TEST(ConfigFormTest, ALongValueScrollsSoTheCursorStaysInTheBar) {
  Settings settings = SampleSettings();
  // 3 + 46 = 49 characters, the RA directory's limit, which puts the cursor on the bar's last
  // cell, 29 + 49 = 78.
  settings.Line(line::kRaDirectory) = "C:\\" + Repeat('D', 46);  // 49, the limit
  FormUnderTest t(settings);
  t.GoTo(3);
  EXPECT_EQ(t.screen->cursorColumn(), 29 + 49);
  t.Press({key::kHome, key::kDelete});
  EXPECT_TRUE(TextAt(*t.screen, 29, 5, ":\\" + Repeat('D', 46), kActive));
  EXPECT_EQ(t.screen->cursorColumn(), 29);
  t.Type("E");
  EXPECT_EQ(t.settings.Line(line::kRaDirectory), "E:\\" + Repeat('D', 46));
  t.Type("F");
  // The limit applies wherever the cursor is: after "E" restores 49 characters, "F" typed at
  // column 30 is dropped.
  EXPECT_EQ(t.settings.Line(line::kRaDirectory), "E:\\" + Repeat('D', 46)) << "the limit of 49 holds in the middle";
}

TEST(ConfigFormTest, ClicksActivateFieldsSelectChoicesAndTheEscHintLeaves) {
  using platform::MouseEvent;
  using platform::testing::Press;
  struct Case {
    const char* what;
    std::vector<MouseEvent> mice;
    int active;
    int settingLine;  // the line the case changes, or 0
    std::string value;
    int cursorColumn;  // on a text field, else 0
    bool left;
  };
  // A click on a label's row activates that field, with the cursor after the value, e.g. row 12
  // gives field 10 and a cursor at 29 + 15. A click at column 31 of "C:\RA" puts the cursor there,
  // and a click past the end puts it at 34. A click on a choice word selects it, while a click
  // between words only activates the field. The Esc hint counts only within columns 3 to 24.
  const Case cases[] = {
      {"a click on a label activates its field", {Press(8, 12)}, 10, 0, "", 29 + 15, false},
      {"a click in a text value puts the cursor there", {Press(31, 5)}, 3, 0, "", 31, false},
      {"a click past a value's end puts the cursor after it", {Press(70, 5)}, 3, 0, "", 34, false},
      {"a click on a choice word selects it", {Press(37, 9)}, 7, line::kKeepBackupFiles, "0", 0, false},
      {"a click on CUSTOM", {Press(55, 10)}, 8, line::kHeaderStyle, "3", 0, false},
      {"a click between the words changes nothing", {Press(35, 9)}, 7, line::kKeepBackupFiles, "1", 0, false},
      {"the right button does nothing", {Press(8, 12, MouseEvent::Button::kRight)}, 1, 0, "", 38, false},
      {"a release or a wheel turn does nothing",
       {{.kind = MouseEvent::Kind::kRelease, .button = MouseEvent::Button::kLeft, .column = 8, .row = 12},
        platform::testing::Wheel(8, 12, true)},
       1, 0, "", 38, false},
      {"a click on the frame or the help window does nothing", {Press(1, 12), Press(10, 2), Press(10, 21)}, 1, 0, "",
       38, false},
      {"a click on the Esc hint leaves the form", {Press(3, 18)}, 1, 0, "", 38, true},
      {"... at its last letter too", {Press(12, 7), Press(24, 18)}, 5, 0, "", 36, true},
      {"but not beside it", {Press(25, 18)}, 1, 0, "", 38, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormUnderTest t;
    const Settings before = t.settings;
    for (const MouseEvent& mouse : c.mice) t.keys.Add(mouse);
    // Go returns true only when one of the clicks made the form return.
    EXPECT_EQ(t.Go(), c.left);
    EXPECT_EQ(t.form.activeField(), c.active);
    Settings expected = before;
    if (c.settingLine != 0) expected.Line(c.settingLine) = c.value;
    EXPECT_EQ(t.settings.lines, expected.lines);
    if (c.cursorColumn != 0) {
      EXPECT_EQ(t.screen->cursorColumn(), c.cursorColumn);
    }
  }
}

TEST(ConfigFormTest, ExclusionFieldShowsF2ToEditWhileActive) {
  FormUnderTest t;
  t.GoTo(6);
  // While field 6 is active it shows " F2 to Edit " instead of the summary, blanks columns 41 to
  // 78, and hides the cursor.
  EXPECT_TRUE(TextAt(*t.screen, 29, 8, " F2 to Edit ", kActive));
  EXPECT_TRUE(BlankAt(*t.screen, 41, 78, 8, 0x00));
  EXPECT_FALSE(t.screen->cursorVisible());
  t.Press({key::kDown});
  EXPECT_TRUE(TextAt(*t.screen, 29, 8, "2,4,12", kGrey));
  EXPECT_TRUE(BlankAt(*t.screen, 35, 78, 8, 0x00));
}

TEST(ConfigFormTest, ValuesLongerThanTheirFieldShowTheirEndWhileEdited) {
  Settings settings = SampleSettings();
  // 52 characters, well over the sysop name's limit of 35.
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";  // 52
  settings.Line(line::kSysopName) = longName;
  settings.Line(line::kNewFileDays) = "123";
  FormUnderTest t(settings);
  // While editing, the value is shown from its end: the last 35 characters (from index 17) fill
  // columns 29 to 63, so the cursor lands on bar cell 64.
  EXPECT_TRUE(TextAt(*t.screen, 29, 3, longName.substr(52 - 35), kActive));
  EXPECT_TRUE(TextAt(*t.screen, 64, 3, "\xB0", kBarBlue));
  EXPECT_EQ(t.screen->cursorColumn(), 64);
  t.Type("x");
  EXPECT_EQ(t.settings.Line(line::kSysopName), longName) << "takes no further characters";
  t.Press({key::kBackspace});
  EXPECT_EQ(t.settings.Line(line::kSysopName), longName.substr(0, 51));
  // At 51 characters, the 35 shown start at index 16.
  EXPECT_TRUE(TextAt(*t.screen, 29, 3, longName.substr(51 - 35, 35), kActive));
  t.Press({key::kDown});
  // Once inactive, the value shows only its first 36 characters, the bar's width. Columns 65 to 79
  // keep their untouched 0x07 blanks.
  EXPECT_TRUE(TextAt(*t.screen, 29, 3, longName.substr(0, 36), kGrey)) << "its beginning in the bar's room";
  EXPECT_TRUE(BlankAt(*t.screen, 65, 79, 3, 0x07));
  // The 3-character days value is over its limit of 2 but fits the 3-cell width, so all of it
  // shows.
  EXPECT_TRUE(TextAt(*t.screen, 29, 16, "123", kGrey));
}

TEST(ConfigFormTest, ReopeningErasesBarsAndMarkersAndActivatesFieldOne) {
  FormUnderTest t;
  t.GoTo(3);
  t.Press({key::kBackspace, key::kBackspace});
  // Two Backspaces left "C:\" on field 3. Reopening must clear that field's marker and bar cells
  // 32 to 78 as well as activating field 1.
  t.form.Open(true);
  EXPECT_EQ(t.form.activeField(), 1);
  EXPECT_TRUE(TextAt(*t.screen, 2, 5, " ", 0x00));
  EXPECT_TRUE(TextAt(*t.screen, 29, 5, "C:\\", kGrey));
  EXPECT_TRUE(BlankAt(*t.screen, 32, 78, 5, 0x00));
  EXPECT_TRUE(TextAt(*t.screen, 2, 3, "\x10", kYellow));
  EXPECT_TRUE(TextAt(*t.screen, 3, 20, "Enter your sysop name as it appears in RACONFIG.EXE.", kWhite));
}

TEST(ConfigFormTest, AProblemShowsInTheHelpWindowUntilTheNextField) {
  FormUnderTest t;
  // Problem lines go from row 20 in light red, and row 22 stays an untouched blank. The cursor
  // stays after the active value at 38, and the next field change replaces the lines with that
  // field's help.
  t.form.ShowProblem({"The changes could not be saved.", "Disk full."});
  EXPECT_TRUE(TextAt(*t.screen, 3, 20, "The changes could not be saved.", kRed));
  EXPECT_TRUE(TextAt(*t.screen, 3, 21, "Disk full.", kRed));
  EXPECT_TRUE(BlankAt(*t.screen, 1, 80, 22, 0x07));
  EXPECT_EQ(t.screen->cursorColumn(), 38);
  t.Press({key::kDown});
  EXPECT_TRUE(TextAt(*t.screen, 3, 20, "Your BBS name is used in file area headers, and will therefore be in", kWhite));
}

// Builds 200 zeroed records of 126 bytes. Each name is written at the start of its record as a
// length byte followed by its characters, so the first names occupy areas 1, 2 and so on.
std::string FilesRaWithNames(std::initializer_list<const char*> names) {
  std::string bytes(126 * 200, '\0');
  std::size_t record = 0;
  for (const char* name : names) {
    bytes[record * 126] = static_cast<char>(std::strlen(name));
    bytes.replace(record * 126 + 1, std::strlen(name), name);
    ++record;
  }
  return bytes;
}

TEST(ConfigFormTest, F2ReloadsTheAreaNamesAfterTheRaDirectoryChanged) {
  testing::TempDrive drive;
  drive.MakeDir("RA");
  drive.MakeDir("RB");
  drive.Write("RA/FILES.RA", FilesRaWithNames({"Old Games"}));
  drive.Write("RB/FILES.RA", FilesRaWithNames({"New Games", "Utilities"}));
  Settings settings = SampleSettings();
  // Area 2 is excluded from the start, so it stays marked after the reload.
  settings.Line(line::kExcludedAreas) = "2";
  // The keys run out inside the picker first, so its window can be read;
  // then the same keys again on a fresh form, on to Esc.
  for (const bool toTheEnd : {false, true}) {
    FormUnderTest t(settings);
    // Fills the table from the old directory after construction, replacing what the constructor
    // put there.
    LoadAreaTable("C:\\RA", "2", t.areas);
    t.GoTo(3);
    t.Press({key::kBackspace});
    // Backspace and "B" turn "C:\RA" into "C:\RB". Three Downs then go from field 3 to field 6.
    t.Type("B");
    t.keys.Add(key::kDown);
    t.keys.Add(key::kDown);
    t.keys.Add(key::kDown);
    t.keys.Add(key::kF2);
    if (!toTheEnd) {
      t.Go();
      // F2 on field 6 reloaded the table, because the RA directory line no longer matched the
      // loaded one.
      EXPECT_EQ(t.loaded, "C:\\RB");
      EXPECT_TRUE(TextAt(*t.screen, 30, 3, "    1   New Games", kInverse));
      // Area 2 carries the exclusion mark; area 1, under the picker's inverse highlight, does not.
      EXPECT_TRUE(TextAt(*t.screen, 30, 4, "    2 \xFE Utilities", kGrey));
      continue;
    }
    // Enter marks area 1 in the picker and Esc closes it. The exclusion line then lists "1,2" and
    // field 6 stays active.
    t.Press({key::kEnter, key::kEsc});
    EXPECT_EQ(t.settings.Line(line::kExcludedAreas), "1,2");
    EXPECT_EQ(t.form.activeField(), 6);
    EXPECT_TRUE(TextAt(*t.screen, 29, 8, " F2 to Edit ", kActive));
    EXPECT_TRUE(TextAt(*t.screen, 29, 3, "Sam Sysop", kGrey)) << "the screen under the window is back";
    EXPECT_TRUE(
        TextAt(*t.screen, 3, 20, "Press F2 to edit from a list of your file areas.  If you have specified", kWhite));
    t.Press({key::kDown});
    EXPECT_TRUE(TextAt(*t.screen, 29, 8, "1,2", kGrey));
  }
}

}  // namespace
}  // namespace setup
