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

void FailViewer(ViewerRun& run, const std::vector<std::string>& lines) {
  platform::TextScreen& screen = *run.screen;
  // Whatever a view showed on these rows goes, so the message reads alone.
  common::ClearRows(screen, 4);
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
  common::LineBreak(screen);
  common::ShowCursor(screen);
  screen.KeepRowsOnExit(4, row - 1);
  platform::EndRun(0);
}

void QuitViewer(ViewerRun& run) {
  common::ClearScreen(*run.screen, run.desqviewPresent ? 50 : run.screenRows);
  common::SetCursor(*run.screen, 1, 1);
  common::ShowCursor(*run.screen);
  platform::EndRun(0);
}

std::uint16_t ReadKey(ViewerRun& run) {
  const std::uint16_t code = run.keyboard->ReadKey(*run.screen);
  if (KeyCharacter(code) == 9) return kNoKey;  // Tab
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
