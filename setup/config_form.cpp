// The configuration form: the fields in their frame, the active one edited
// by the keys, and the help window for it below the frame.
#include "setup/config_form.h"

#include <array>

#include "common/format.h"
#include "common/messages.h"
#include "common/screen_ops.h"

namespace setup {

namespace {

namespace colour = common::colour;

// Blank cells that erase: black on black.
constexpr std::uint8_t kErase = 0x00;
// Code 16: the right-pointing triangle of the PC character set.
constexpr char kMarker = '\x10';
// Code 176: the light shade of an empty field bar.
constexpr char kBarChar = '\xB0';
constexpr int kExclusionBlanks = 50;

enum class FieldKind { kText, kExclusion, kChoice };

struct ChoiceWord {
  const char* text;  ///< with one blank on each side, as highlighted
  int column;
  const char* code;
};

struct ChoiceSet {
  const char* words;  ///< all words as written at column 30
  std::array<ChoiceWord, 3> choices;
  int count;
};

constexpr ChoiceSet kYesNo = {"YES    NO", {{{" YES ", 29, "1"}, {" NO ", 36, "0"}, {"", 0, ""}}}, 2};
constexpr ChoiceSet kHeaderStyles = {
    "ASCII    EXT ASCII    CUSTOM", {{{" ASCII ", 29, "1"}, {" EXT ASCII ", 38, "2"}, {" CUSTOM ", 51, "3"}}}, 3};
constexpr ChoiceSet kBulletinStyles = {
    "ASCII    EXT ASCII", {{{" ASCII ", 29, "1"}, {" EXT ASCII ", 38, "2"}, {"", 0, ""}}}, 2};

struct Field {
  int row;
  const char* label;
  int labelColumn;
  FieldKind kind;
  std::size_t maxLength;
  int barWidth;
  bool spaceAllowed;
  bool digitsOnly;
  const ChoiceSet* choices;
  int settingLine;
};

constexpr std::array<Field, kFieldCount> kFields = {{
    /* 1 */ {3, "Sysop Name:", 17, FieldKind::kText, 35, 36, true, false, nullptr, line::kSysopName},
    /* 2 */ {4, "BBS Name:", 19, FieldKind::kText, 30, 31, true, false, nullptr, line::kBbsName},
    /* 3 */ {5, "Pathname of RA Directory:", 3, FieldKind::kText, 49, 50, false, false, nullptr, line::kRaDirectory},
    /* 4 */
    {6, "Alternate File List Path:", 3, FieldKind::kText, 49, 50, false, false, nullptr, line::kAltFileListPath},
    /* 5 */
    {7, "Missing Files String:", 7, FieldKind::kText, 10, 11, true, false, nullptr, line::kMissingFilesString},
    /* 6 */ {8, "File Areas to Exclude:", 6, FieldKind::kExclusion, 0, 0, false, false, nullptr, line::kExcludedAreas},
    /* 7 */ {9, "Keep Backup Files:", 10, FieldKind::kChoice, 0, 0, false, false, &kYesNo, line::kKeepBackupFiles},
    /* 8 */ {10, "Header Style:", 15, FieldKind::kChoice, 0, 0, false, false, &kHeaderStyles, line::kHeaderStyle},
    /* 9 */
    {11, "ASCII  Bulletin Style:", 6, FieldKind::kChoice, 0, 0, false, false, &kBulletinStyles, line::kBulletinStyle},
    /* 10 */
    {12, "ASCII Output Bulletin:", 6, FieldKind::kText, 49, 50, false, false, nullptr, line::kAsciiBulletinPath},
    /* 11 */
    {13, "ANSI  Output Bulletin:", 6, FieldKind::kText, 49, 50, false, false, nullptr, line::kAnsiBulletinPath},
    /* 12 */ {14, "Master Filelist:", 12, FieldKind::kText, 49, 50, false, false, nullptr, line::kMasterFilelistPath},
    /* 13 */ {15, "Top of Master Filelist:", 5, FieldKind::kText, 49, 50, false, false, nullptr, line::kTopFilePath},
    /* 14 */ {16, "Days old for new files:", 5, FieldKind::kText, 2, 3, false, true, nullptr, line::kNewFileDays},
    /* 15 */ {17, "Wrap file descriptions:", 5, FieldKind::kChoice, 0, 0, false, false, &kYesNo, line::kWrapDescriptions},
}};
static_assert(kFields.size() == kFieldCount);

constexpr int kHeaderStyleField = 8;
constexpr int kBulletinStyleField = 9;
constexpr int kExclusionField = 6;

struct HelpLine {
  int row;  ///< 0: the row after the previous line
  const char* text;
};

using HelpText = std::array<HelpLine, 5>;

// The help of every field but the two styles, whose help is an example.
constexpr std::array<HelpText, kFieldCount> kHelp = {{
    /* 1 */ {{{0, "Enter your sysop name as it appears in RACONFIG.EXE."}}},
    /* 2 */
    {{{0, "Your BBS name is used in file area headers, and will therefore be in"}, {0, "your Master Filelist."}}},
    /* 3 */
    {{{0, "Specify the pathname of your RA directory.  The file FILES.RA must be in"},
      {0, "this same directory."}}},
    /* 4 */
    {{{0, "The Alternate File List Path is used to contain FILES.BBS files for"},
      {0, "read-only mass storage devices (e.g. CD-ROM).  The individual file lists"},
      {0, "are named FILES.n (where 'n' is the file area number)."}}},
    /* 5 */
    {{{0, "This text string will be placed in the file size and date area of each"},
      {0, "file that is found to be missing that is listed in your Master Filelist."},
      {23, "Some examples are:  MISSING  <OFFLINE>  REMOVED"}}},
    /* 6 */
    {{{0, "Press F2 to edit from a list of your file areas.  If you have specified"},
      {0, "your RA directory, and FILES.RA is found, this program will read and"},
      {0, "display your file area names.  A summary of excluded file areas is shown"},
      {0, "when not editing.  Example:  2,4,12"}}},
    /* 7 */
    {{{0, "Mavikline can keep backups of your file lists before the file lists are"},
      {0, "processed by Mavikline.  They will be named FILES.BAK, and will be in"},
      {0, "the same directory as each of the file lists.  Backup file lists in the"},
      {0, "Alternate File List path will be named FILESn.BAK (where 'n' is the"},
      {0, "file area number)."}}},
    /* 8 */ {},
    /* 9 */ {},
    /* 10 */
    {{{0, "Specify the pathname of the ASCII file areas summary bulletin.  This"},
      {0, "bulletin will also automatically get attached to the end of the Master"},
      {0, "Filelist.  Leave this blank if you don't want this bulletin created."}}},
    /* 11 */
    {{{0, "Specify the pathname of the ANSI file areas summary bulletin.  Leave this"},
      {0, "blank if you don't want this bulletin created."}}},
    /* 12 */
    {{{0, "Specify the pathname of the Master Filelist.  The ASCII bulletin will"},
      {0, "automatically get attached to the end of this list if the bulletin was"},
      {0, "specified.  Leave this blank if you don't want this file created."}}},
    /* 13 */
    {{{0, "Specify the pathname of the file that will get attached to the top of the"},
      {0, "Master Filelist.  This is a nice place to advertise your BBS or have"},
      {0, "have notes about your Master Filelist.  Leave this blank if you don't"},
      {0, "want to have a file on top of your Master Filelist."}}},
    /* 14 */
    {{{0, "Mavikline will mark new files with an '*' character in your Master Filelist"},
      {0, "when a file is less than or equal to the number of days old specified."},
      {0, "The number can be from 0 to 99 days.  An entry of 0 would just mark files"},
      {0, "that are new today.  Leave this blank if you do not want files marked new."}}},
    /* 15 */
    {{{0, "Mavikline can wrap long file descriptions to the next line in your Master"},
      {0, "Filelist.  The file description will be word wrapped (words will not be"},
      {0, "cut off unless Mavikline is given no choice)."}}},
}};
static_assert(kHelp.size() == kFieldCount);

constexpr const char* kPartialExampleNote = " (DUE TO LIMITED HELP WINDOW SPACE, ONLY A PARTIAL EXAMPLE IS SHOWN)";
constexpr const char* kExampleFiles = "      Number of Files:         133         Last update:   10-10-92  02:05 AM";
constexpr const char* kExampleBytes = "      Number of Bytes:    13471413         Access level:         5       ";
constexpr const char* kExampleHeading = " File Name |  Size |  Date   |D/L| File Description";
constexpr const char* kExampleArea1 = "    Pictures - GIF                                13471413           133";
constexpr const char* kExampleArea2 = "    Archived files                                       0            83";
constexpr const char* kExampleTotal = "    Total:                                        13471413           216";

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

const Field& FieldSpec(int field) { return kFields[static_cast<std::size_t>(field - 1)]; }

// The index of the choice the value selects; a value that is no code shows
// the last word (NO, CUSTOM, EXT ASCII).
int SelectedChoice(const ChoiceSet& set, const std::string& value) {
  for (int i = 0; i < set.count; ++i) {
    if (value == set.choices[static_cast<std::size_t>(i)].code) return i;
  }
  return set.count - 1;
}

bool IsChoiceCode(const ChoiceSet& set, const std::string& value) {
  for (int i = 0; i < set.count; ++i) {
    if (value == set.choices[static_cast<std::size_t>(i)].code) return true;
  }
  return false;
}

// A value longer than its field (a hand-edited file) shows its end while it
// is edited, so the cursor stays in the bar after its last character.
std::string ActiveText(const std::string& value, const Field& field) {
  const auto room = static_cast<std::size_t>(field.barWidth - 1);
  return value.size() <= room ? value : value.substr(value.size() - room);
}

// ... and its beginning while it is not.
std::string InactiveText(const std::string& value, const Field& field) {
  return value.substr(0, static_cast<std::size_t>(field.barWidth));
}

bool IsDiscarded(std::uint16_t code) {
  switch (code) {
    case platform::key::kTab:
    case platform::key::kInsert:
    case platform::key::kDelete:
    case platform::key::kHome:
    case platform::key::kEnd:
    case platform::key::kPageUp:
    case platform::key::kPageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

ConfigForm::ConfigForm(platform::TextScreen& screen, platform::Keyboard& keyboard, Settings& settings,
                       AreaTable& areas, std::string& loadedRaDirectory)
    : screen_(screen),
      keyboard_(keyboard),
      settings_(settings),
      areas_(areas),
      loadedRaDirectory_(loadedRaDirectory) {}

std::string& ConfigForm::ValueOf(int field) { return settings_.Line(FieldSpec(field).settingLine); }

void ConfigForm::DrawFrame() {
  const std::string side23(23, '\xCD');
  common::PutText(screen_, 1, 1, "\xC9" + side23 + "[", colour::kLightCyan);
  common::PutText(screen_, 27, 1, common::Format("Mavikline v%s Setup Program ", common::kVersion), colour::kWhite);
  common::PutText(screen_, 56, 1, "]", colour::kLightCyan);
  common::PutText(screen_, 57, 1, side23 + "\xBB", colour::kLightCyan);
  for (int row = 2; row <= 17; ++row) {
    common::PutText(screen_, 1, row, "\xBA", colour::kLightCyan);
    common::PutText(screen_, 80, row, "\xBA", colour::kLightCyan);
  }
  common::PutText(screen_, 1, 18, "\xC8\xCD" "Esc to Exit/Save/Abort\xCD\xCD", colour::kLightCyan);
  common::PutText(screen_, 27, 18, "[ Help And Example Window ]", colour::kWhite);
  common::PutText(screen_, 54, 18, std::string(26, '\xCD') + "\xBC", colour::kLightCyan);
}

void ConfigForm::DrawHelp(int field) {
  common::ClearRows(screen_, layout::kHelpFirstRow);
  if (field == kHeaderStyleField) {
    const int style = SelectedChoice(kHeaderStyles, ValueOf(field));
    if (style == 2) {
      common::PutText(screen_, 3, 20, "Mavikline will use the custom header called MAVIK.HDR.  See MAVIK.DOC",
                      colour::kWhite);
      common::PutText(screen_, 3, 21, "for more details.  MAVIKVU.EXE is a viewer/simulator for custom headers.",
                      colour::kWhite);
      return;
    }
    const bool extended = style == 1;
    std::string heading = kExampleHeading;
    if (extended) {
      for (char& ch : heading) {
        if (ch == '|') ch = '\xB3';
      }
    }
    common::PutText(screen_, 6, 19, kPartialExampleNote, colour::kWhite);
    common::PutText(screen_, 2, 20, kExampleFiles, colour::kWhite);
    common::PutText(screen_, 2, 21, kExampleBytes, colour::kWhite);
    common::PutText(screen_, 2, 22, extended ? HeadingRule('\xC4', '\xC2') : std::string(77, '-'), colour::kWhite);
    common::PutText(screen_, 2, 23, heading, colour::kWhite);
    common::PutText(screen_, 2, 24, extended ? HeadingRule('\xCD', '\xCF') : std::string(77, '='), colour::kWhite);
    return;
  }
  if (field == kBulletinStyleField) {
    const bool extended = SelectedChoice(kBulletinStyles, ValueOf(field)) == 1;
    common::PutText(screen_, 2, 22, std::string(77, extended ? '\xC4' : '-'), colour::kWhite);
    common::PutText(screen_, 6, 19, kPartialExampleNote, colour::kWhite);
    common::PutText(screen_, 2, 20, kExampleArea1, colour::kWhite);
    common::PutText(screen_, 2, 21, kExampleArea2, colour::kWhite);
    common::PutText(screen_, 2, 23, kExampleTotal, colour::kWhite);
    return;
  }
  int row = layout::kHelpTextRow;
  for (const HelpLine& help : kHelp[static_cast<std::size_t>(field - 1)]) {
    if (help.text == nullptr) break;
    if (help.row != 0) row = help.row;
    common::PutText(screen_, layout::kHelpTextColumn, row, help.text, colour::kWhite);
    ++row;
  }
}

void ConfigForm::DrawInactive(int field) {
  const Field& spec = FieldSpec(field);
  switch (spec.kind) {
    case FieldKind::kText:
      common::PutText(screen_, layout::kValueColumn, spec.row, std::string(static_cast<std::size_t>(spec.barWidth), ' '),
                      kErase);
      common::PutText(screen_, layout::kValueColumn, spec.row, InactiveText(ValueOf(field), spec), colour::kLightGrey);
      break;
    case FieldKind::kExclusion:
      DrawExclusionSummary(screen_, ValueOf(field));
      break;
    case FieldKind::kChoice: {
      const ChoiceWord& word = spec.choices->choices[static_cast<std::size_t>(SelectedChoice(*spec.choices, ValueOf(field)))];
      common::PutText(screen_, word.column, spec.row, word.text, colour::kBlackOnLightGrey);
      break;
    }
  }
}

void ConfigForm::DrawActive(int field) {
  const Field& spec = FieldSpec(field);
  switch (spec.kind) {
    case FieldKind::kText: {
      common::ShowCursor(screen_);
      common::PutText(screen_, layout::kValueColumn, spec.row,
                      std::string(static_cast<std::size_t>(spec.barWidth), kBarChar), colour::kLightBlue);
      common::SetCursor(screen_, layout::kValueColumn, spec.row);
      common::WriteText(screen_, ActiveText(ValueOf(field), spec), colour::kWhiteOnBlue);
      break;
    }
    case FieldKind::kExclusion:
      common::HideCursor(screen_);
      common::PutText(screen_, layout::kValueColumn, spec.row, std::string(kExclusionBlanks, ' '), kErase);
      common::PutText(screen_, layout::kValueColumn, spec.row, " F2 to Edit ", colour::kWhiteOnBlue);
      break;
    case FieldKind::kChoice: {
      common::HideCursor(screen_);
      const ChoiceWord& word = spec.choices->choices[static_cast<std::size_t>(SelectedChoice(*spec.choices, ValueOf(field)))];
      common::PutText(screen_, word.column, spec.row, word.text, colour::kWhiteOnBlue);
      break;
    }
  }
}

void ConfigForm::Activate(int field, int left) {
  if (left != 0) common::PutText(screen_, layout::kMarkerColumn, FieldSpec(left).row, " ", kErase);
  common::PutText(screen_, layout::kMarkerColumn, FieldSpec(field).row, std::string(1, kMarker), colour::kYellow);
  DrawHelp(field);
  if (left != 0) DrawInactive(left);
  active_ = field;
  DrawActive(field);
}

void ConfigForm::Open(bool again) {
  if (again) {
    for (int field = 1; field <= kFieldCount; ++field) {
      const Field& spec = FieldSpec(field);
      common::PutText(screen_, layout::kMarkerColumn, spec.row, " ", kErase);
      if (spec.kind == FieldKind::kText) {
        common::PutText(screen_, layout::kValueColumn, spec.row,
                        std::string(static_cast<std::size_t>(spec.barWidth), ' '), kErase);
      }
    }
  }
  DrawFrame();
  for (const Field& spec : kFields) common::PutText(screen_, spec.labelColumn, spec.row, spec.label, colour::kLightGreen);
  for (const Field& spec : kFields) {
    if (spec.kind == FieldKind::kChoice) common::PutText(screen_, 30, spec.row, spec.choices->words, colour::kLightCyan);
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
  Activate(1, 0);
}

void ConfigForm::ShowProblem(const std::vector<std::string>& lines) {
  common::ClearRows(screen_, layout::kHelpFirstRow);
  int row = layout::kHelpTextRow;
  for (const std::string& text : lines) common::PutText(screen_, layout::kHelpTextColumn, row++, text, colour::kLightRed);
  // The cursor goes back where the active field keeps it.
  const Field& spec = FieldSpec(active_);
  if (spec.kind == FieldKind::kText) {
    common::SetCursor(screen_, layout::kValueColumn + static_cast<int>(ActiveText(ValueOf(active_), spec).size()),
                      spec.row);
  }
}

void ConfigForm::AppendCharacter(std::uint8_t ch) {
  const Field& spec = FieldSpec(active_);
  if (spec.kind != FieldKind::kText) return;
  std::string& value = ValueOf(active_);
  if (value.size() >= spec.maxLength) return;
  if (ch == ' ' && !spec.spaceAllowed) return;
  if (spec.digitsOnly && (ch < '0' || ch > '9')) return;
  value.push_back(static_cast<char>(ch));
  common::WriteText(screen_, std::string(1, static_cast<char>(ch)), colour::kWhiteOnBlue);
}

void ConfigForm::Backspace() {
  const Field& spec = FieldSpec(active_);
  if (spec.kind != FieldKind::kText) return;
  std::string& value = ValueOf(active_);
  if (value.empty()) return;
  const bool shownWhole = value.size() < static_cast<std::size_t>(spec.barWidth);
  value.pop_back();
  if (!shownWhole) {
    DrawActive(active_);
    return;
  }
  const int column = layout::kValueColumn + static_cast<int>(value.size());
  common::PutText(screen_, column, spec.row, std::string(1, kBarChar), colour::kLightBlue);
  common::SetCursor(screen_, column, spec.row);
}

void ConfigForm::ChangeChoice(int step) {
  const Field& spec = FieldSpec(active_);
  if (spec.kind != FieldKind::kChoice) return;
  std::string& value = ValueOf(active_);
  // A hand-edited value that is none of the codes stays until it is typed over.
  if (!IsChoiceCode(*spec.choices, value)) return;
  const int old = SelectedChoice(*spec.choices, value);
  const int selected = old + step;
  if (selected < 0 || selected >= spec.choices->count) return;
  const ChoiceWord& oldWord = spec.choices->choices[static_cast<std::size_t>(old)];
  const ChoiceWord& newWord = spec.choices->choices[static_cast<std::size_t>(selected)];
  value = newWord.code;
  common::PutText(screen_, oldWord.column, spec.row, oldWord.text, colour::kLightCyan);
  common::PutText(screen_, newWord.column, spec.row, newWord.text, colour::kWhiteOnBlue);
  if (active_ == kHeaderStyleField) DrawHelp(active_);
  if (active_ == kBulletinStyleField) {
    common::PutText(screen_, 2, 22, std::string(77, selected == 1 ? '\xC4' : '-'), colour::kWhite);
  }
}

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

void ConfigForm::Run() {
  for (;;) {
    const std::uint16_t code = keyboard_.ReadKey(screen_);
    if (IsDiscarded(code)) continue;
    if (platform::IsExtendedKey(code)) {
      switch (code) {
        case platform::key::kDown:
          Activate(active_ == kFieldCount ? 1 : active_ + 1, active_);
          break;
        case platform::key::kUp:
          Activate(active_ == 1 ? kFieldCount : active_ - 1, active_);
          break;
        case platform::key::kLeft:
          ChangeChoice(-1);
          break;
        case platform::key::kRight:
          ChangeChoice(+1);
          break;
        case platform::key::kF2:
          if (active_ == kExclusionField) EditExcludedAreas();
          break;
        default:
          break;
      }
      continue;
    }
    // Keys by what they type, as DOS reads them: Ctrl-M is Enter, Ctrl-H Backspace.
    const std::uint8_t ch = platform::KeyCharacter(code);
    if (ch == platform::KeyCharacter(platform::key::kEnter)) {
      Activate(active_ == kFieldCount ? 1 : active_ + 1, active_);
    } else if (ch == platform::KeyCharacter(platform::key::kEsc)) {
      return;
    } else if (ch == platform::KeyCharacter(platform::key::kBackspace)) {
      Backspace();
    } else if (ch != 0x00) {
      AppendCharacter(ch);
    }
  }
}

}  // namespace setup
