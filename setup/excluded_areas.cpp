// The File Areas to Exclude setting: the area names from FILES.RA, the
// picker window that marks them and the summary the form shows.
#include "setup/excluded_areas.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/area_walk.h"
#include "common/config.h"
#include "common/format.h"
#include "common/screen_ops.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "platform/dos_text.h"

namespace setup {

namespace {

namespace colour = common::colour;

// 0xFE: the block the PC character set draws as a small square.
constexpr char kMarkChar = '\xFE';

// The window: columns 29 to 69, rows 2 to 13; ten list rows from row 3.
constexpr int kWindowLeft = 29;
constexpr int kWindowRight = 69;
constexpr int kWindowTop = 2;
constexpr int kWindowBottom = 13;
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 12;
constexpr int kListRows = kLastListRow - kFirstListRow + 1;
constexpr int kListColumn = 30;
constexpr int kListRight = 68;  // "%5d %c %-31s" is 39 characters wide

// Row 8 of the form, 49 columns from column 29.
constexpr int kSummaryRow = 8;
constexpr int kSummaryColumn = 29;
constexpr std::size_t kSummaryWidth = 49;
constexpr std::size_t kSummaryCutWithin = 47;

class Picker {
 public:
  Picker(platform::TextScreen& screen, AreaTable& table) : screen_(screen), table_(table) {}

  void Open() {
    common::ClearRows(screen_, 19);
    common::PutText(screen_, 3, 20, "UP/DOWN ARROW = Up/Down file area    RETURN = Fast Select/Deselect", colour::kWhite);
    common::PutText(screen_, 3, 21, "    PGUP/PGDN = Up/Down file areas    SPACE = Select/Deselect", colour::kWhite);
    common::PutText(screen_, 3, 22, "     HOME/END = Top/Bottom of list      ESC = Exit and save", colour::kWhite);
    saved_ = screen_.CopyOut(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight);
    common::PutText(screen_, 29, 2, "\xD5\xCD", colour::kLightBlue);
    common::PutText(screen_, 31, 2, "[ EXCLUDED File Areas ]", colour::kWhite);
    common::PutText(screen_, 54, 2, "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB8", colour::kLightBlue);
    for (int row = kFirstListRow; row <= kLastListRow; ++row) {
      common::PutText(screen_, kWindowLeft, row, "\xB3", colour::kLightBlue);
      common::PutText(screen_, kWindowRight, row, "\xB3", colour::kLightBlue);
    }
    common::PutText(screen_, 29, 13, "\xD4" + std::string(39, '\xCD') + "\xBE", colour::kLightBlue);
    ShowFrom(1, 1);
  }

  void Close() { screen_.CopyIn(kWindowTop, kWindowLeft, kWindowBottom, kWindowRight, saved_); }

  // A click on an area's row makes it current and toggles its mark; the
  // wheel moves as the Up and Down keys do, scrolling the list at its ends.
  void Mouse(const platform::MouseEvent& mouse) {
    using Kind = platform::MouseEvent::Kind;
    if (mouse.kind == Kind::kWheelUp) Key(platform::key::kUp);
    if (mouse.kind == Kind::kWheelDown) Key(platform::key::kDown);
    for (int row = kFirstListRow; row <= kLastListRow; ++row) {
      if (!mouse.ClickIn(kListColumn, kListRight, row)) continue;
      DrawArea(current_, false);
      current_ = top_ + row - kFirstListRow;
      Toggle();
      DrawArea(current_, true);
    }
  }

  // Acts on one key; false on Esc.
  bool Key(std::uint16_t code) {
    if (!platform::IsExtendedKey(code)) {
      // Keys by what they type, as DOS reads them.
      switch (platform::KeyCharacter(code)) {
        case platform::KeyCharacter(platform::key::kEsc):
          return false;
        case platform::KeyCharacter(platform::key::kEnter):
          Toggle();
          if (current_ == kAreaCount) {
            DrawArea(current_, true);
          } else {
            DrawArea(current_, false);
            MoveDown();
          }
          break;
        case ' ':
          Toggle();
          DrawArea(current_, true);
          break;
        default:
          break;
      }
      return true;
    }
    switch (code) {
      case platform::key::kUp:
        if (current_ > 1) MoveUp();
        break;
      case platform::key::kDown:
        if (current_ < kAreaCount) {
          DrawArea(current_, false);
          MoveDown();
        }
        break;
      case platform::key::kHome:
        if (current_ != 1) ShowFrom(1, 1);
        break;
      case platform::key::kEnd:
        if (current_ != kAreaCount) ShowFrom(kAreaCount - kListRows + 1, kAreaCount);
        break;
      case platform::key::kPageUp:
        if (current_ != 1) {
          const int area = current_ - kListRows < 1 ? 1 : current_ - kListRows;
          ShowFrom(area, area);
        }
        break;
      case platform::key::kPageDown:
        if (current_ != kAreaCount) {
          const int area = current_ + kListRows > kAreaCount ? kAreaCount : current_ + kListRows;
          ShowFrom(area - kListRows + 1, area);
        }
        break;
      default:
        break;
    }
    return true;
  }

 private:
  int RowOf(int area) const { return kFirstListRow + area - top_; }

  void DrawArea(int area, bool highlighted) {
    const std::string text =
        common::Format("%5d %c %-31s", area, table_.Mark(area) ? kMarkChar : ' ', table_.Name(area).c_str());
    common::PutText(screen_, kListColumn, RowOf(area), text,
                    highlighted ? colour::kBlackOnLightGrey : colour::kLightGrey);
  }

  // Areas `top` to `top` + 9 on the rows, `current` highlighted.
  void ShowFrom(int top, int current) {
    top_ = top;
    current_ = current;
    for (int area = top_; area < top_ + kListRows; ++area) DrawArea(area, area == current_);
  }

  void MoveDown() {
    ++current_;
    if (RowOf(current_) > kLastListRow) {
      // The rows move up by one; the new area takes the last row.
      const auto rows = screen_.CopyOut(kFirstListRow + 1, kListColumn, kLastListRow, kListRight);
      screen_.CopyIn(kFirstListRow, kListColumn, kLastListRow - 1, kListRight, rows);
      ++top_;
    }
    DrawArea(current_, true);
  }

  void MoveUp() {
    DrawArea(current_, false);
    --current_;
    if (current_ < top_) {
      const auto rows = screen_.CopyOut(kFirstListRow, kListColumn, kLastListRow - 1, kListRight);
      screen_.CopyIn(kFirstListRow + 1, kListColumn, kLastListRow, kListRight, rows);
      --top_;
    }
    DrawArea(current_, true);
  }

  void Toggle() { table_.Mark(current_) = !table_.Mark(current_); }

  platform::TextScreen& screen_;
  AreaTable& table_;
  std::vector<platform::Cell> saved_;
  int top_ = 1;
  int current_ = 1;
};

}  // namespace

void ReadAreaNames(std::string_view filesRa, AreaTable& table) {
  for (std::string& name : table.names) name.clear();
  // Every whole record is named, however few there are; a record cut short
  // and the positions past the end have no name.
  const int records = static_cast<int>(std::min<std::size_t>(filesRa.size() / common::kAreaRecordBytes, kAreaCount));
  for (int area = 1; area <= records; ++area) {
    std::string name = common::ReadAreaRecord(filesRa, area).name;
    // A whole record has a name of at least one character unless its length byte is 0.
    table.Name(area) = name.empty() ? std::string("[Unused]") : std::move(name);
  }
}

void ClearMarks(AreaTable& table) { table.marks.fill(false); }

void SetMarksFromList(std::string_view list, AreaTable& table) {
  std::size_t pos = 0;
  while (pos < list.size()) {
    std::size_t end = pos;
    while (end < list.size() && list[end] != ',' && list[end] != ' ') ++end;
    const int number = common::ParseDecimal(list.substr(pos, end - pos));
    if (number >= 1 && number <= kAreaCount) table.Mark(number) = true;
    pos = end + 1;
  }
}

void LoadAreaTable(std::string_view raDirectory, std::string_view list, AreaTable& table) {
  const std::string path = common::FilesRaPath(common::StripTrailingBackslash(std::string(raDirectory)));
  std::optional<std::string> bytes;
  if (platform::FileExists(path)) {
    const auto host = platform::ResolvePath(path);
    if (host) bytes = platform::ReadBinaryFile(*host);
  }
  ReadAreaNames(bytes ? std::string_view(*bytes) : std::string_view(), table);
  SetMarksFromList(list, table);
}

std::string ExclusionListText(const AreaTable& table) {
  std::string list;
  for (int area = 1; area <= kAreaCount; ++area) {
    if (!table.Mark(area)) continue;
    if (!list.empty()) list += ',';
    list += std::to_string(area);
  }
  return list;
}

std::string ExclusionSummary(std::string_view list) {
  if (list.size() <= kSummaryWidth) return std::string(list);
  const std::size_t cut = list.substr(0, kSummaryCutWithin).find_last_of(", ");
  const std::size_t keep = cut == std::string_view::npos ? kSummaryCutWithin : cut + 1;
  return std::string(list.substr(0, keep)) + "->";
}

void DrawExclusionSummary(platform::TextScreen& screen, std::string_view list) {
  common::PutText(screen, kSummaryColumn, kSummaryRow, std::string(50, ' '), 0);
  common::PutText(screen, kSummaryColumn, kSummaryRow, ExclusionSummary(list), colour::kLightGrey);
}

void RunAreaPicker(platform::TextScreen& screen, platform::Keyboard& keyboard, AreaTable& table, std::string& list) {
  Picker picker(screen, table);
  picker.Open();
  for (;;) {
    const std::uint16_t code = keyboard.ReadKey(screen);
    if (code == platform::key::kMouse) {
      picker.Mouse(keyboard.LastMouse());
    } else if (!picker.Key(code)) {
      break;
    }
  }
  list = ExclusionListText(table);
  picker.Close();
}

}  // namespace setup
