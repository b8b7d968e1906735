// The header list: the *.HDR files found beside the configuration, shown in
// a grid with a selection bar.
#include "viewer/header_list.h"

#include <algorithm>
#include <numeric>

#include "common/format.h"
#include "common/screen_ops.h"
#include "platform/dir_search.h"
#include "viewer/dos_names.h"
#include "viewer/edit_header.h"

namespace viewer {

namespace {

namespace colour = common::colour;

constexpr int kGridRows = 15;
constexpr int kGridColumnWidth = 13;
// The selection bar's width: mark and a 9-column name.
constexpr int kEntryWidth = 10;

}  // namespace

bool SearchHeaders(ViewerRun& run) {
  // One more than the list takes, to know whether there were more.
  std::vector<platform::FoundFile> found =
      platform::FindAllNormal(run.directoryPrefix + "*.hdr", static_cast<std::size_t>(kMaxHeaders) + 1);
  const bool tooMany = found.size() > static_cast<std::size_t>(kMaxHeaders);
  if (tooMany) found.resize(kMaxHeaders);
  std::vector<std::string> names;
  names.reserve(found.size());
  for (platform::FoundFile& file : found) names.push_back(std::move(file.name));
  const std::vector<std::string> dosNames = DosNamesFor(names);

  run.headerList.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    HeaderEntry entry;
    entry.path = run.directoryPrefix + names[i];
    // A name DOS cannot hold is shown as it is on disk, so the sysop can find it.
    entry.shownPath = run.directoryPrefix + (IsShortened(names[i], dosNames[i]) ? names[i] : dosNames[i]);
    entry.displayName = DisplayNameOf(dosNames[i]);
    run.headerList.push_back(std::move(entry));
  }
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&dosNames](std::size_t a, std::size_t b) { return dosNames[a] < dosNames[b]; });
  std::vector<HeaderEntry> sorted;
  sorted.reserve(order.size());
  for (const std::size_t i : order) sorted.push_back(std::move(run.headerList[i]));
  run.headerList = std::move(sorted);
  return tooMany;
}

int GridColumn(int index) { return 2 + kGridColumnWidth * (index / kGridRows); }

int GridRow(int index) { return 4 + index % kGridRows; }

namespace {

// "*%-8s" for MAVIK, " %-8s" for the others; the bar is one column wider.
std::string EntryText(const HeaderEntry& entry, int nameWidth) {
  const char* mark = entry.displayName == "MAVIK" ? "*" : " ";
  return common::Format("%s%-*s", mark, nameWidth, entry.displayName.c_str());
}

void DrawHints(ViewerRun& run) {
  WriteAt(run, 2, 20, "If you are new to Mavikline's customized headers, select and view TUTOR_01.", colour::kLightCyan);
  WriteAt(run, 2, 22, "*  Mavikline will always use the header named \"MAVIK.HDR\".  If you want to",
          colour::kLightCyan);
  WriteAt(run, 5, 23, "use a different header you will have to copy or rename it to \"MAVIK.HDR\".",
          colour::kLightCyan);
  // 1Bh, 1Ah, 18h and 19h: the arrows left, right, up and down.
  WriteAt(run, 2, kLastRow,
          common::Format("%c %c %c %c HOME END                  ENTER                                    ESC", 0x1B,
                         0x1A, 0x18, 0x19),
          colour::kYellow);
  for (const int column : {3, 5, 7, 9, 14}) WriteAt(run, column, kLastRow, "/", colour::kBrown);
  WriteAt(run, 19, kLastRow, "= Select Header", colour::kBrown);
  WriteAt(run, 42, kLastRow, "= View Selected Header", colour::kBrown);
}

// What a mouse report means in the list, as the key that does the same: a
// click on an entry selects it and a click on the selected one views it (so
// a double click views what it points at); the wheel moves the selection; a
// click on the key line's ESC is Esc.
std::uint16_t ListKeyOfMouse(ViewerRun& run, const platform::MouseEvent& mouse) {
  using Kind = platform::MouseEvent::Kind;
  if (mouse.kind == Kind::kWheelUp) return platform::key::kUp;
  if (mouse.kind == Kind::kWheelDown) return platform::key::kDown;
  if (ClickOnEscHint(mouse)) return platform::key::kEsc;
  const int count = static_cast<int>(run.headerList.size());
  for (int i = 0; i < count; ++i) {
    if (!mouse.ClickIn(GridColumn(i), GridColumn(i) + kEntryWidth - 1, GridRow(i))) continue;
    if (i == run.currentHeader) return platform::key::kEnter;
    DrawListEntry(run, colour::kLightGrey);
    run.currentHeader = i;
    DrawListEntry(run, colour::kBlackOnLightGrey);
  }
  return kNoKey;
}

}  // namespace

void DrawViewKeyLine(ViewerRun& run) {
  WriteAt(run, 2, kLastRow, "ALT -  S         T                                                         ESC",
          colour::kYellow);
  WriteAt(run, 10, kLastRow, "imulate", colour::kBrown);
  WriteAt(run, 20, kLastRow, "emplate", colour::kBrown);
}

void DrawListEntry(ViewerRun& run, std::uint8_t colour) {
  const HeaderEntry& entry = run.headerList[static_cast<std::size_t>(run.currentHeader)];
  WriteAt(run, GridColumn(run.currentHeader), GridRow(run.currentHeader), EntryText(entry, kEntryWidth - 1), colour);
}

namespace {

// Searches the files again and draws the list. The entry selected before
// stays selected while its file is there (an editor or another shell may
// have added or removed files meanwhile); returns the number of entries.
int DrawList(ViewerRun& run) {
  const std::string selected =
      run.headerList.empty() ? std::string() : run.headerList[static_cast<std::size_t>(run.currentHeader)].path;
  common::ClearRows(*run.screen, 4);
  DrawHints(run);
  const bool tooMany = SearchHeaders(run);
  if (run.headerList.empty()) FailViewer(run, {"No header files (*.HDR) found."});
  if (tooMany) {
    WriteAt(run, 1, 24, common::Format("This version can only accept up to %d headers.", kMaxHeaders),
            colour::kLightRed);
  }
  const int count = static_cast<int>(run.headerList.size());
  const auto found = std::find_if(run.headerList.begin(), run.headerList.end(),
                                  [&selected](const HeaderEntry& entry) { return entry.path == selected; });
  if (found != run.headerList.end()) {
    run.currentHeader = static_cast<int>(found - run.headerList.begin());
  } else if (run.currentHeader >= count) {
    run.currentHeader = count - 1;
  }
  for (int i = 0; i < count; ++i) {
    WriteAt(run, GridColumn(i), GridRow(i), EntryText(run.headerList[static_cast<std::size_t>(i)], 8),
            colour::kLightGrey);
  }
  DrawListEntry(run, colour::kBlackOnLightGrey);
  return count;
}

}  // namespace

void SelectHeader(ViewerRun& run) {
  int count = DrawList(run);
  for (;;) {
    std::uint16_t key = ReadKey(run);
    if (key == platform::key::kMouse) key = ListKeyOfMouse(run, run.keyboard->LastMouse());
    // Besides Esc, the ways out people try first: q as in less, F10 as in mc.
    const std::uint8_t character = platform::KeyCharacter(key);
    if (character == platform::KeyCharacter(platform::key::kEsc) || IsLetterKey(key, 'Q') ||
        key == platform::key::kF10) {
      QuitViewer(run);
    }
    if (character == platform::KeyCharacter(platform::key::kEnter)) {
      common::ClearRows(*run.screen, 4);
      DrawViewKeyLine(run);
      return;
    }
    if (IsLetterKey(key, 'E')) {
      EditSelectedHeader(run, "Press a key to return to the list.");
      count = DrawList(run);
      continue;
    }
    int next = run.currentHeader;
    switch (key) {
      case platform::key::kDown:
        if (next < count - 1) ++next;
        break;
      case platform::key::kUp:
        if (next > 0) --next;
        break;
      case platform::key::kLeft:
        if (next >= kGridRows) next -= kGridRows;
        break;
      case platform::key::kRight:
        if (next + kGridRows < count) next += kGridRows;
        break;
      case platform::key::kHome:
        next = 0;
        break;
      case platform::key::kEnd:
        next = count - 1;
        break;
      default:
        continue;
    }
    DrawListEntry(run, colour::kLightGrey);
    run.currentHeader = next;
    DrawListEntry(run, colour::kBlackOnLightGrey);
  }
}

}  // namespace viewer
