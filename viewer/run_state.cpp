// What every part of the viewer does the same way: writing text, the two
// ways out of a run (a failure message, Esc in the list) and reading a key.
#include "viewer/run_state.h"

#include "common/screen_ops.h"
#include "platform/process.h"

namespace viewer {

void WriteAt(ViewerRun& run, int column, int row, std::string_view text, std::uint8_t colour) {
  common::SetCursor(*run.screen, column, row);
  common::WriteText(*run.screen, text, colour);
}

namespace {

// Light red from row 4 on, one row per line, whatever a view showed on those
// rows gone; returns the last row written.
int ShowMessage(ViewerRun& run, const std::vector<std::string>& lines) {
  common::ClearRows(*run.screen, 4);
  // A line longer than the screen, such as one naming a deep path, goes on
  // on the next row instead of losing its end.
  int row = 4;
  for (const std::string& line : lines) {
    std::size_t start = 0;
    do {
      WriteAt(run, 1, row++, std::string_view(line).substr(start, platform::kScreenColumns), common::colour::kLightRed);
      start += platform::kScreenColumns;
    } while (start < line.size() && row < kLastRow);
  }
  return row - 1;
}

}  // namespace

void FailViewer(ViewerRun& run, const std::vector<std::string>& lines) {
  const int lastRow = ShowMessage(run, lines);
  common::LineBreak(*run.screen);
  common::ShowCursor(*run.screen);
  run.screen->KeepRowsOnExit(4, lastRow);
  platform::EndRun(0);
}

void ShowUntilKey(ViewerRun& run, const std::vector<std::string>& lines, std::string_view hint) {
  ShowMessage(run, lines);
  WriteAt(run, 2, kLastRow, hint, common::colour::kBrown);
  ReadKey(run);
}

void RefuseHeader(ViewerRun& run, const std::vector<std::string>& lines) {
  ShowUntilKey(run, lines, "Press a key to return to the list.");
}

void QuitViewer(ViewerRun& run) {
  common::ClearScreen(*run.screen, run.desqviewPresent ? 50 : run.screenRows);
  common::SetCursor(*run.screen, 1, 1);
  common::ShowCursor(*run.screen);
  platform::EndRun(0);
}

std::uint16_t ReadKey(ViewerRun& run) {
  const std::uint16_t code = run.keyboard->ReadKey(*run.screen);
  if (platform::KeyCharacter(code) == platform::KeyCharacter(platform::key::kTab)) return kNoKey;
  switch (code) {
    case platform::key::kInsert:
    case platform::key::kDelete:
    case platform::key::kPageUp:
    case platform::key::kPageDown:
      return kNoKey;
    default:
      return code;
  }
}

}  // namespace viewer
