// The configuration form: the fields of MAVIK.CFG inside their frame, the
// active field's help below it, and the keys and mouse clicks that move
// between fields, edit a text value in place and change a choice.
#include "setup/config_form.h"

#include <array>
#include <string>

#include "common/format.h"
#include "common/messages.h"
#include "common/screen_ops.h"

namespace setup {

namespace {

namespace colour = common::colour;
namespace key = platform::key;

// Blank cells that erase: black on black.
constexpr std::uint8_t kErase = 0x00;
// Code 16: the right-pointing triangle of the PC character set.
constexpr char kMarker = '\x10';
// Code 176: the light shade of an empty field bar.
constexpr char kBarChar = '\xB0';
// Cells blanked before " F2 to Edit " is drawn on the exclusion row; it equals the barWidth of
// kPathRules.
constexpr int kExclusionBlanks = 50;

// A text field is edited in place through edit_. An exclusion field changes only through F2 and
// the area picker. A choice field changes with Left, Right or a click on one of its words.
enum class FieldKind { kText, kExclusion, kChoice };

// column is where the highlighted text starts. Because text has a blank on each side, that is one
// cell left of the word inside ChoiceSet::words. code is the value stored in the field's setting
// line.
struct ChoiceWord {
  const char* text = "";  ///< with one blank on each side, as highlighted
  int column = 0;
  const char* code = "";
};

// Only the first count slots of choices are used. Highlighting a word redraws its part of words in
// place, so text and column must line up with that string.
struct ChoiceSet {
  const char* words = "";  ///< all words as written at the choice words' column
  std::array<ChoiceWord, 3> choices{};
  int count = 0;
};

// " YES " at 29 spans columns 29 to 33, and " NO " at 36 spans 36 to 39. With value "1" the YES
// word is highlighted, and with "0", or any other text, NO is.
constexpr ChoiceSet kYesNo = {
    .words = "YES    NO",
    .choices = {{{.text = " YES ", .column = 29, .code = "1"}, {.text = " NO ", .column = 36, .code = "0"}}},
    .count = 2};
constexpr ChoiceSet kHeaderStyles = {.words = "ASCII    EXT ASCII    CUSTOM",
                                     .choices = {{{.text = " ASCII ", .column = 29, .code = "1"},
                                                  {.text = " EXT ASCII ", .column = 38, .code = "2"},
                                                  {.text = " CUSTOM ", .column = 51, .code = "3"}}},
                                     .count = 3};
constexpr ChoiceSet kBulletinStyles = {.words = "ASCII    EXT ASCII",
                                       .choices = {{{.text = " ASCII ", .column = 29, .code = "1"},
                                                    {.text = " EXT ASCII ", .column = 38, .code = "2"}}},
                                       .count = 2};

// Lines with row 0 follow one under another from layout::kHelpTextRow. A non-zero row jumps there,
// as the Missing Files String examples do with row 23.
struct HelpLine {
  int row = 0;  ///< 0: the row after the previous line
  const char* text = nullptr;
};

// Fields are numbered from 1 by their place in kFields, and that number is what active_, Activate
// and FieldSpec use. settingLine picks the line of Settings the field shows and changes, and text
// or choices is read according to kind.
struct Field {
  int row = 0;
  const char* label = "";
  int labelColumn = 0;
  FieldKind kind = FieldKind::kText;
  int settingLine = 0;
  TextRules text{};                  ///< text fields only
  const ChoiceSet* choices = nullptr;  ///< choice fields only
  /// Empty for the two styles, whose help is an example of the style.
  std::array<HelpLine, 5> help{};
};

// In every text field barWidth is one more than maxLength; here 49 characters sit in a 50-cell
// bar.
constexpr TextRules kPathRules{.maxLength = 49, .barWidth = 50};

// Tab, Enter and Down step through this order, so the array order is also the order of movement on
// the form.
constexpr std::array<Field, kFieldCount> kFields = {{
    {.row = 3,
     .label = "Sysop Name:",
     .labelColumn = 17,
     .settingLine = line::kSysopName,
     .text = {.maxLength = 35, .barWidth = 36, .spaceAllowed = true},
     .help = {{{.text = "Enter your sysop name as it appears in RACONFIG.EXE."}}}},
    {.row = 4,
     .label = "BBS Name:",
     .labelColumn = 19,
     .settingLine = line::kBbsName,
     .text = {.maxLength = 30, .barWidth = 31, .spaceAllowed = true},
     .help = {{{.text = "Your BBS name is used in file area headers, and will therefore be in"},
               {.text = "your Master Filelist."}}}},
    {.row = 5,
     .label = "Pathname of RA Directory:",
     .labelColumn = 3,
     .settingLine = line::kRaDirectory,
     .text = kPathRules,
     .help = {{{.text = "Specify the pathname of your RA directory.  The file FILES.RA must be in"},
               {.text = "this same directory."}}}},
    {.row = 6,
     .label = "Alternate File List Path:",
     .labelColumn = 3,
     .settingLine = line::kAltFileListPath,
     .text = kPathRules,
     .help = {{{.text = "The Alternate File List Path is used to contain FILES.BBS files for"},
               {.text = "read-only mass storage devices (e.g. CD-ROM).  The individual file lists"},
               {.text = "are named FILES.n (where 'n' is the file area number)."}}}},
    {.row = 7,
     .label = "Missing Files String:",
     .labelColumn = 7,
     .settingLine = line::kMissingFilesString,
     .text = {.maxLength = 10, .barWidth = 11, .spaceAllowed = true},
     .help = {{{.text = "This text string will be placed in the file size and date area of each"},
               {.text = "file that is found to be missing that is listed in your Master Filelist."},
               {.row = 23, .text = "Some examples are:  MISSING  <OFFLINE>  REMOVED"}}}},
    {.row = 8,
     .label = "File Areas to Exclude:",
     .labelColumn = 6,
     .kind = FieldKind::kExclusion,
     .settingLine = line::kExcludedAreas,
     .help = {{{.text = "Press F2 to edit from a list of your file areas.  If you have specified"},
               {.text = "your RA directory, and FILES.RA is found, this program will read and"},
               {.text = "display your file area names.  A summary of excluded file areas is shown"},
               {.text = "when not editing.  Example:  2,4,12"}}}},
    {.row = 9,
     .label = "Keep Backup Files:",
     .labelColumn = 10,
     .kind = FieldKind::kChoice,
     .settingLine = line::kKeepBackupFiles,
     .choices = &kYesNo,
     .help = {{{.text = "Mavikline can keep backups of your file lists before the file lists are"},
               {.text = "processed by Mavikline.  They will be named FILES.BAK, and will be in"},
               {.text = "the same directory as each of the file lists.  Backup file lists in the"},
               {.text = "Alternate File List path will be named FILESn.BAK (where 'n' is the"},
               {.text = "file area number)."}}}},
    {.row = 10,
     .label = "Header Style:",
     .labelColumn = 15,
     .kind = FieldKind::kChoice,
     .settingLine = line::kHeaderStyle,
     .choices = &kHeaderStyles},
    {.row = 11,
     .label = "ASCII  Bulletin Style:",
     .labelColumn = 6,
     .kind = FieldKind::kChoice,
     .settingLine = line::kBulletinStyle,
     .choices = &kBulletinStyles},
    {.row = 12,
     .label = "ASCII Output Bulletin:",
     .labelColumn = 6,
     .settingLine = line::kAsciiBulletinPath,
     .text = kPathRules,
     .help = {{{.text = "Specify the pathname of the ASCII file areas summary bulletin.  This"},
               {.text = "bulletin will also automatically get attached to the end of the Master"},
               {.text = "Filelist.  Leave this blank if you don't want this bulletin created."}}}},
    {.row = 13,
     .label = "ANSI  Output Bulletin:",
     .labelColumn = 6,
     .settingLine = line::kAnsiBulletinPath,
     .text = kPathRules,
     .help = {{{.text = "Specify the pathname of the ANSI file areas summary bulletin.  Leave this"},
               {.text = "blank if you don't want this bulletin created."}}}},
    {.row = 14,
     .label = "Master Filelist:",
     .labelColumn = 12,
     .settingLine = line::kMasterFilelistPath,
     .text = kPathRules,
     .help = {{{.text = "Specify the pathname of the Master Filelist.  The ASCII bulletin will"},
               {.text = "automatically get attached to the end of this list if the bulletin was"},
               {.text = "specified.  Leave this blank if you don't want this file created."}}}},
    {.row = 15,
     .label = "Top of Master Filelist:",
     .labelColumn = 5,
     .settingLine = line::kTopFilePath,
     .text = kPathRules,
     .help = {{{.text = "Specify the pathname of the file that will get attached to the top of the"},
               {.text = "Master Filelist.  This is a nice place to advertise your BBS or have"},
               {.text = "have notes about your Master Filelist.  Leave this blank if you don't"},
               {.text = "want to have a file on top of your Master Filelist."}}}},
    {.row = 16,
     .label = "Days old for new files:",
     .labelColumn = 5,
     .settingLine = line::kNewFileDays,
     .text = {.maxLength = 2, .barWidth = 3, .digitsOnly = true},
     .help = {{{.text = "Mavikline will mark new files with an '*' character in your Master Filelist"},
               {.text = "when a file is less than or equal to the number of days old specified."},
               {.text = "The number can be from 0 to 99 days.  An entry of 0 would just mark files"},
               {.text = "that are new today.  Leave this blank if you do not want files marked new."}}}},
    {.row = 17,
     .label = "Wrap file descriptions:",
     .labelColumn = 5,
     .kind = FieldKind::kChoice,
     .settingLine = line::kWrapDescriptions,
     .choices = &kYesNo,
     .help = {{{.text = "Mavikline can wrap long file descriptions to the next line in your Master"},
               {.text = "Filelist.  The file description will be word wrapped (words will not be"},
               {.text = "cut off unless Mavikline is given no choice)."}}}},
}};
// Keeps the table and kFieldCount in step, since FieldSpec indexes the table by field number.
static_assert(kFields.size() == kFieldCount);

// Field numbers, that is positions in kFields plus one: 6 is File Areas to Exclude, 8 Header Style
// and 9 Bulletin Style. They must change if the table is reordered.
constexpr int kExclusionField = 6;
constexpr int kHeaderStyleField = 8;
constexpr int kBulletinStyleField = 9;

// Texts for the style examples in the help window. kExampleWidth is the length of each rule line
// drawn under or between them.
constexpr const char* kPartialExampleNote = " (DUE TO LIMITED HELP WINDOW SPACE, ONLY A PARTIAL EXAMPLE IS SHOWN)";
constexpr const char* kExampleFiles = "      Number of Files:         133         Last update:   10-10-92  02:05 AM";
constexpr const char* kExampleBytes = "      Number of Bytes:    13471413         Access level:         5       ";
constexpr const char* kExampleHeading = " File Name |  Size |  Date   |D/L| File Description";
constexpr const char* kExampleArea1 = "    Pictures - GIF                                13471413           133";
constexpr const char* kExampleArea2 = "    Archived files                                       0            83";
constexpr const char* kExampleTotal = "    Total:                                        13471413           216";
constexpr int kExampleWidth = 77;

// A column-heading rule of the standard header: 77 characters with a joint
// over each column border.
std::string HeadingRule(char line, char joint) {
  std::string rule;
  for (const int width : {11, 7, 9, 3, 43}) {
    if (!rule.empty()) rule += joint;
    rule.append(static_cast<std::size_t>(width), line);
  }
  return rule;
}

// field must be 1 to kFieldCount; 0 would index before the array, which is why Activate tests left
// before calling it.
const Field& FieldSpec(int field) { return kFields[static_cast<std::size_t>(field - 1)]; }

// The index of the choice the value selects; a value that is no code shows
// the last word (NO, CUSTOM, EXT ASCII).
int SelectedChoice(const ChoiceSet& set, const std::string& value) {
  for (int i = 0; i < set.count; ++i) {
    if (value == set.choices[static_cast<std::size_t>(i)].code) return i;
  }
  return set.count - 1;
}

// Select uses this to leave a value that is no code untouched, even though SelectedChoice shows it
// as the last word.
bool IsChoiceCode(const ChoiceSet& set, const std::string& value) {
  for (int i = 0; i < set.count; ++i) {
    if (value == set.choices[static_cast<std::size_t>(i)].code) return true;
  }
  return false;
}

// Only for choice fields, whose choices pointer is set; for other kinds it would dereference null.
const ChoiceWord& SelectedWord(const Field& field, const std::string& value) {
  return field.choices->choices[static_cast<std::size_t>(SelectedChoice(*field.choices, value))];
}

// A value longer than its field (a hand-edited file) shows its beginning
// while it is not edited.
std::string InactiveText(const std::string& value, const Field& field) {
  return value.substr(0, static_cast<std::size_t>(field.text.barWidth));
}

// Run drops these keys before Act, so they reach neither the movement keys nor the text editor.
bool IsDiscarded(std::uint16_t code) {
  return code == key::kInsert || code == key::kPageUp || code == key::kPageDown;
}

}  // namespace

// Every member is a reference, so the screen, keyboard, settings, area table and loaded-directory
// text must outlive the form. ValueOf hands out the caller's Settings lines directly.
ConfigForm::ConfigForm(platform::TextScreen& screen, platform::Keyboard& keyboard, Settings& settings,
                       AreaTable& areas, std::string& loadedRaDirectory)
    : screen_(screen),
      keyboard_(keyboard),
      settings_(settings),
      areas_(areas),
      loadedRaDirectory_(loadedRaDirectory) {}

// Returns a reference into settings_, so writing through it, as Select does, changes the settings
// the caller holds.
std::string& ConfigForm::ValueOf(int field) { return settings_.Line(FieldSpec(field).settingLine); }

// The top border runs in three pieces around the title: columns 1 to 25, the title from 27, then
// 56 to 80. The side bars are drawn at columns 1 and 80 on every row between the title and
// kFrameBottomRow, and the bottom border is split around the Esc hint and the help-window caption.
void ConfigForm::DrawFrame() {
  const std::string side23(23, '\xCD');
  common::PutText(screen_, 1, layout::kTitleRow, "\xC9" + side23 + "[", colour::kLightCyan);
  common::PutText(screen_, 27, layout::kTitleRow, common::Format("Mavikline v%s Setup Program ", common::kVersion),
                  colour::kWhite);
  common::PutText(screen_, 56, layout::kTitleRow, "]", colour::kLightCyan);
  common::PutText(screen_, 57, layout::kTitleRow, side23 + "\xBB", colour::kLightCyan);
  for (int row = layout::kTitleRow + 1; row < layout::kFrameBottomRow; ++row) {
    common::PutText(screen_, 1, row, "\xBA", colour::kLightCyan);
    common::PutText(screen_, 80, row, "\xBA", colour::kLightCyan);
  }
  common::PutText(screen_, 1, layout::kFrameBottomRow, "\xC8\xCD", colour::kLightCyan);
  common::PutText(screen_, layout::kEscHintColumn, layout::kFrameBottomRow, layout::kEscHint, colour::kLightCyan);
  common::PutText(screen_, 25, layout::kFrameBottomRow, "\xCD\xCD", colour::kLightCyan);
  common::PutText(screen_, 27, layout::kFrameBottomRow, "[ Help And Example Window ]", colour::kWhite);
  common::PutText(screen_, 54, layout::kFrameBottomRow, std::string(26, '\xCD') + "\xBC", colour::kLightCyan);
}

// Index 1 is EXT ASCII; a bulletin value that is no code also gives 1, so it draws the extended
// separator. Select calls this alone, so only the separator row changes when the bulletin style
// does.
void ConfigForm::DrawBulletinSeparator() {
  const bool extended = SelectedChoice(kBulletinStyles, ValueOf(kBulletinStyleField)) == 1;
  common::PutText(screen_, layout::kExampleColumn, layout::kExampleSeparatorRow,
                  std::string(kExampleWidth, extended ? '\xC4' : '-'), colour::kWhite);
}

// Clears everything from kHelpFirstRow down, then draws one of four things. For Header Style it
// draws either the CUSTOM notice or a header example in the chosen style, for Bulletin Style a
// bulletin example, and for any other field that field's help lines.
void ConfigForm::DrawHelp(int field) {
  common::ClearRows(screen_, layout::kHelpFirstRow);
  const int column = layout::kExampleColumn;
  int row = layout::kHelpTextRow;
  if (field == kHeaderStyleField) {
    const int style = SelectedChoice(kHeaderStyles, ValueOf(field));
    // Style 2 is CUSTOM, whose help is text rather than an example.
    if (style == 2) {
      common::PutText(screen_, layout::kHelpTextColumn, row,
                      "Mavikline will use the custom header called MAVIK.HDR.  See MAVIK.DOC", colour::kWhite);
      common::PutText(screen_, layout::kHelpTextColumn, row + 1,
                      "for more details.  MAVIKVU.EXE is a viewer/simulator for custom headers.", colour::kWhite);
      return;
    }
    // The extended style swaps each '|' of the heading for another character and uses joined
    // rules. The ASCII style uses plain '-' and '=' rules 77 wide.
    const bool extended = style == 1;
    std::string heading = kExampleHeading;
    if (extended) {
      for (char& ch : heading) {
        if (ch == '|') ch = '\xB3';
      }
    }
    common::PutText(screen_, layout::kExampleNoteColumn, layout::kHelpFirstRow, kPartialExampleNote, colour::kWhite);
    common::PutText(screen_, column, row++, kExampleFiles, colour::kWhite);
    common::PutText(screen_, column, row++, kExampleBytes, colour::kWhite);
    common::PutText(screen_, column, row++, extended ? HeadingRule('\xC4', '\xC2') : std::string(kExampleWidth, '-'),
                    colour::kWhite);
    common::PutText(screen_, column, row++, heading, colour::kWhite);
    common::PutText(screen_, column, row, extended ? HeadingRule('\xCD', '\xCF') : std::string(kExampleWidth, '='),
                    colour::kWhite);
    return;
  }
  if (field == kBulletinStyleField) {
    DrawBulletinSeparator();
    common::PutText(screen_, layout::kExampleNoteColumn, layout::kHelpFirstRow, kPartialExampleNote, colour::kWhite);
    common::PutText(screen_, column, row++, kExampleArea1, colour::kWhite);
    common::PutText(screen_, column, row++, kExampleArea2, colour::kWhite);
    static_assert(layout::kHelpTextRow + 2 == layout::kExampleSeparatorRow);
    // row has moved two rows to the separator row, which DrawBulletinSeparator has drawn, so the
    // total goes one row below it.
    common::PutText(screen_, column, row + 1, kExampleTotal, colour::kWhite);
    return;
  }
  // The help array is filled from the front, so the first null text ends the lines. A set row
  // moves the following lines down to it.
  for (const HelpLine& help : FieldSpec(field).help) {
    if (help.text == nullptr) break;
    if (help.row != 0) row = help.row;
    common::PutText(screen_, layout::kHelpTextColumn, row, help.text, colour::kWhite);
    ++row;
  }
}

// A text bar is erased to its full width before the value is drawn, so a shorter value leaves none
// of the edit bar or older text behind. A choice field redraws only its selected word in the
// inactive highlight over the words already drawn.
void ConfigForm::DrawInactive(int field) {
  const Field& spec = FieldSpec(field);
  switch (spec.kind) {
    case FieldKind::kText:
      common::PutText(screen_, layout::kValueColumn, spec.row,
                      std::string(static_cast<std::size_t>(spec.text.barWidth), ' '), kErase);
      common::PutText(screen_, layout::kValueColumn, spec.row, InactiveText(ValueOf(field), spec), colour::kLightGrey);
      break;
    case FieldKind::kExclusion:
      DrawExclusionSummary(screen_, ValueOf(field));
      break;
    case FieldKind::kChoice: {
      const ChoiceWord& word = SelectedWord(spec, ValueOf(field));
      common::PutText(screen_, word.column, spec.row, word.text, colour::kBlackOnLightGrey);
      break;
    }
  }
}

// Needs edit_ engaged, which DrawActive makes sure of for text fields. The bar is filled with the
// empty-bar character first, and the editor's Shown text is drawn over it before the cursor is
// moved.
void ConfigForm::DrawEdit() {
  const Field& spec = FieldSpec(active_);
  common::PutText(screen_, layout::kValueColumn, spec.row,
                  std::string(static_cast<std::size_t>(spec.text.barWidth), kBarChar), colour::kLightBlue);
  common::PutText(screen_, layout::kValueColumn, spec.row, edit_->Shown(), colour::kWhiteOnBlue);
  PlaceCursor();
}

// Only a text field has an editor; for the other kinds the cursor is left where it is and is
// hidden by DrawActive.
void ConfigForm::PlaceCursor() {
  if (edit_) common::SetCursor(screen_, layout::kValueColumn + edit_->CursorCell(), FieldSpec(active_).row);
}

// A text field gets a new editor built from its current value and rules, and the cursor is shown.
// The other kinds hide the cursor. An exclusion field swaps its summary for the F2 prompt over 50
// blanked cells.
void ConfigForm::DrawActive(int field) {
  const Field& spec = FieldSpec(field);
  switch (spec.kind) {
    case FieldKind::kText:
      common::ShowCursor(screen_);
      edit_.emplace(ValueOf(field), spec.text);
      DrawEdit();
      break;
    case FieldKind::kExclusion:
      common::HideCursor(screen_);
      common::PutText(screen_, layout::kValueColumn, spec.row, std::string(kExclusionBlanks, ' '), kErase);
      common::PutText(screen_, layout::kValueColumn, spec.row, " F2 to Edit ", colour::kWhiteOnBlue);
      break;
    case FieldKind::kChoice:
      common::HideCursor(screen_);
      common::PutText(screen_, SelectedWord(spec, ValueOf(field)).column, spec.row,
                      SelectedWord(spec, ValueOf(field)).text, colour::kWhiteOnBlue);
      break;
  }
}

// left is the field being left, or 0 when there is none, as from Open. Order matters here: left is
// redrawn inactive before the editor is reset, and edit_ is emptied before active_ changes. A
// field that is not text therefore never keeps the previous field's editor, and PlaceCursor and
// Act rely on that.
void ConfigForm::Activate(int field, int left) {
  if (left != 0) common::PutText(screen_, layout::kMarkerColumn, FieldSpec(left).row, " ", kErase);
  common::PutText(screen_, layout::kMarkerColumn, FieldSpec(field).row, std::string(1, kMarker), colour::kYellow);
  DrawHelp(field);
  if (left != 0) DrawInactive(left);
  edit_.reset();
  active_ = field;
  DrawActive(field);
}

// again is set when the form is shown over an earlier showing. Markers and text bars are then
// blanked first so stale highlights go. Choice words are drawn plain before DrawInactive
// highlights the selected one, and field 1 is made active last.
void ConfigForm::Open(bool again) {
  if (again) {
    for (int field = 1; field <= kFieldCount; ++field) {
      const Field& spec = FieldSpec(field);
      common::PutText(screen_, layout::kMarkerColumn, spec.row, " ", kErase);
      if (spec.kind == FieldKind::kText) {
        common::PutText(screen_, layout::kValueColumn, spec.row,
                        std::string(static_cast<std::size_t>(spec.text.barWidth), ' '), kErase);
      }
    }
  }
  DrawFrame();
  for (const Field& spec : kFields) common::PutText(screen_, spec.labelColumn, spec.row, spec.label, colour::kLightGreen);
  for (const Field& spec : kFields) {
    if (spec.kind == FieldKind::kChoice) {
      common::PutText(screen_, layout::kChoiceWordsColumn, spec.row, spec.choices->words, colour::kLightCyan);
    }
  }
  for (int field = 1; field <= kFieldCount; ++field) {
    const Field& spec = FieldSpec(field);
    if (spec.kind == FieldKind::kText) {
      common::PutText(screen_, layout::kValueColumn, spec.row, InactiveText(ValueOf(field), spec), colour::kLightGrey);
    }
  }
  DrawExclusionSummary(screen_, ValueOf(kExclusionField));
  for (int field = 1; field <= kFieldCount; ++field) {
    if (FieldSpec(field).kind == FieldKind::kChoice) DrawInactive(field);
  }
  edit_.reset();
  Activate(1, 0);
}

// The lines stay in the help area in light red until the next DrawHelp, for example when another
// field is activated.
void ConfigForm::ShowProblem(const std::vector<std::string>& lines) {
  common::ClearRows(screen_, layout::kHelpFirstRow);
  int row = layout::kHelpTextRow;
  for (const std::string& text : lines) common::PutText(screen_, layout::kHelpTextColumn, row++, text, colour::kLightRed);
  // The cursor goes back where the active field keeps it.
  PlaceCursor();
}

// Returns whether the value changed. Worked example: Keep Backup Files at "1" with choice 1 stores
// "0". It redraws " YES " at 29 in light cyan and " NO " at 36 in white on blue. An index outside
// 0 to count-1 is ignored, so there is no wrapping.
bool ConfigForm::Select(int choice) {
  const Field& spec = FieldSpec(active_);
  std::string& value = ValueOf(active_);
  // A hand-edited value that is none of the codes stays until it is typed over.
  if (!IsChoiceCode(*spec.choices, value)) return false;
  const int old = SelectedChoice(*spec.choices, value);
  if (choice < 0 || choice >= spec.choices->count || choice == old) return false;
  const ChoiceWord& oldWord = spec.choices->choices[static_cast<std::size_t>(old)];
  const ChoiceWord& newWord = spec.choices->choices[static_cast<std::size_t>(choice)];
  value = newWord.code;
  common::PutText(screen_, oldWord.column, spec.row, oldWord.text, colour::kLightCyan);
  common::PutText(screen_, newWord.column, spec.row, newWord.text, colour::kWhiteOnBlue);
  // The header example depends on the style, so the whole help is redrawn. For the bulletin style
  // only its separator changes.
  if (active_ == kHeaderStyleField) DrawHelp(active_);
  if (active_ == kBulletinStyleField) DrawBulletinSeparator();
  return true;
}

// step is -1 or +1 from the current index, so Left on the first word or Right on the last gives an
// index Select rejects.
void ConfigForm::ChangeChoice(int step) {
  const Field& spec = FieldSpec(active_);
  Select(SelectedChoice(*spec.choices, ValueOf(active_)) + step);
}

// The area table is reloaded only when the RA directory differs from the one last loaded, so
// repeated F2 presses on the same directory reuse it. The help area is drawn again after the
// picker returns; the exclusion summary is redrawn when the field is left.
void ConfigForm::EditExcludedAreas() {
  const std::string& raDirectory = settings_.Line(line::kRaDirectory);
  std::string& list = ValueOf(kExclusionField);
  if (raDirectory != loadedRaDirectory_) {
    LoadAreaTable(raDirectory, list, areas_);
    loadedRaDirectory_ = raDirectory;
  }
  RunAreaPicker(screen_, keyboard_, areas_, list);
  DrawHelp(kExclusionField);
}

// Both wrap: Next from the last field goes to field 1, and Previous from field 1 goes to
// kFieldCount.
void ConfigForm::Next() { Activate(active_ == kFieldCount ? 1 : active_ + 1, active_); }

void ConfigForm::Previous() { Activate(active_ == 1 ? kFieldCount : active_ - 1, active_); }

// Returns false only for Esc and F10, which end Run. Movement keys and F2 are handled whatever the
// field. Other keys go to the active field's kind, and for a text field edit_ is always engaged
// because DrawActive made it.
bool ConfigForm::Act(std::uint16_t code) {
  switch (code) {
    case key::kEsc:
    case key::kF10:
      return false;
    case key::kEnter:
    case key::kDown:
    case key::kTab:
      Next();
      return true;
    case key::kUp:
    case key::kShiftTab:
      Previous();
      return true;
    case key::kF2:
      if (active_ == kExclusionField) EditExcludedAreas();
      return true;
    default:
      break;
  }
  switch (FieldSpec(active_).kind) {
    case FieldKind::kText:
      if (edit_->Apply(code)) DrawEdit();
      break;
    case FieldKind::kChoice:
      if (code == key::kLeft) ChangeChoice(-1);
      if (code == key::kRight) ChangeChoice(+1);
      break;
    case FieldKind::kExclusion:
      break;
  }
  return true;
}

// A click on the Esc hint ends Run like Esc. A click anywhere on a field's row inside the frame
// activates it, and for a text field it also moves the editor's cursor to the clicked cell. On a
// choice row, a click inside a word's highlighted span selects that word; for example, column 45
// on Header Style lies in " EXT ASCII " (38 to 48) and picks code "2".
bool ConfigForm::Click(const platform::MouseEvent& mouse) {
  if (mouse.ClickIn(layout::kEscHintColumn, layout::kEscHintColumn + layout::kEscHintWidth - 1,
                    layout::kFrameBottomRow)) {
    return false;
  }
  for (int field = 1; field <= kFieldCount; ++field) {
    const Field& spec = FieldSpec(field);
    // The whole row inside the frame belongs to the field.
    if (!mouse.ClickIn(layout::kMarkerColumn, 79, spec.row)) continue;
    if (field != active_) Activate(field, active_);
    if (spec.kind == FieldKind::kText && mouse.column >= layout::kValueColumn) {
      edit_->PlaceCursor(mouse.column - layout::kValueColumn);
      PlaceCursor();
    }
    for (int i = 0; spec.kind == FieldKind::kChoice && i < spec.choices->count; ++i) {
      const ChoiceWord& word = spec.choices->choices[static_cast<std::size_t>(i)];
      const int last = word.column + static_cast<int>(std::char_traits<char>::length(word.text)) - 1;
      if (mouse.column >= word.column && mouse.column <= last) Select(i);
    }
  }
  return true;
}

// Runs until Act or Click returns false. A mouse event is handled by Click alone and never reaches
// the key mapping below.
void ConfigForm::Run() {
  for (;;) {
    std::uint16_t code = keyboard_.ReadKey(screen_);
    if (code == key::kMouse) {
      if (!Click(keyboard_.LastMouse())) return;
      continue;
    }
    if (IsDiscarded(code)) continue;
    // Keys by what they type, as DOS reads them: Ctrl-M is Enter, Ctrl-[ Esc,
    // Ctrl-H Backspace, whatever scan code came with them.
    const std::uint8_t ch = platform::KeyCharacter(code);
    if (ch == platform::KeyCharacter(key::kEnter)) code = key::kEnter;
    if (ch == platform::KeyCharacter(key::kEsc)) code = key::kEsc;
    if (ch == platform::KeyCharacter(key::kBackspace)) code = key::kBackspace;
    if (!Act(code)) return;
  }
}

}  // namespace setup
