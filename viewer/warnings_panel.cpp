// The `W` panel: the template checks of common/template_check shown on the
// view's own screen, over whatever stands below the header.
#include "viewer/warnings_panel.h"

#include <algorithm>

#include "common/format.h"
#include "common/screen_ops.h"
#include "common/template_check.h"

namespace viewer {

namespace {

constexpr std::uint8_t kPanelText = 0x1F;   // white on blue
constexpr std::uint8_t kPanelTitle = 0x1E;  // yellow on blue
constexpr int kMargin = 2;                   // columns left blank on each side
constexpr int kIndent = 4;                   // a warning's further rows

}  // namespace

std::vector<std::string> WarningRows(const std::vector<std::string>& warnings, int width, int rows) {
  std::vector<std::string> all;
  std::vector<std::size_t> firstRowOf;  // the row each warning starts on
  for (const std::string& warning : warnings) {
    firstRowOf.push_back(all.size());
    std::size_t start = 0;
    bool first = true;
    do {
      const std::size_t room = static_cast<std::size_t>(std::max(width - (first ? 0 : kIndent), 1));
      std::size_t length = std::min(room, warning.size() - start);
      // Break at the last blank that fits, unless the rest fits whole.
      if (start + length < warning.size()) {
        const std::size_t blank = warning.rfind(' ', start + length);
        if (blank != std::string::npos && blank > start) length = blank - start;
      }
      all.push_back(std::string(first ? 0 : kIndent, ' ') + warning.substr(start, length));
      start += length;
      while (start < warning.size() && warning[start] == ' ') ++start;
      first = false;
    } while (start < warning.size());
  }
  if (all.size() <= static_cast<std::size_t>(rows)) return all;
  // Whole warnings only, and one row to say how many are left out.
  std::size_t shown = 0;
  while (shown < firstRowOf.size() &&
         (shown + 1 < firstRowOf.size() ? firstRowOf[shown + 1] : all.size()) < static_cast<std::size_t>(rows)) {
    ++shown;
  }
  all.resize(shown < firstRowOf.size() ? firstRowOf[shown] : all.size());
  all.push_back(common::Format("... and %zu more: mavikvu --check lists them all.", warnings.size() - shown));
  return all;
}

void ShowWarnings(ViewerRun& run) {
  std::vector<std::string> texts;
  for (const common::TemplateWarning& warning : common::CheckTemplateLines(run.templateLines)) {
    texts.push_back(common::WarningText(warning));
  }
  if (texts.empty()) texts.push_back("No warnings.");

  const int top = run.headerLines + 4;
  const int bottom = kLastRow - 1;
  const std::vector<platform::Cell> under =
      run.screen->CopyOut(top, 1, bottom, platform::kScreenColumns);
  run.screen->ClearWindow(top, 1, bottom, platform::kScreenColumns, kPanelText);
  const int width = platform::kScreenColumns - 2 * kMargin;
  WriteAt(run, 1 + kMargin, top, "Warnings (press a key)", kPanelTitle);
  int row = top + 1;
  for (const std::string& text : WarningRows(texts, width, bottom - top)) WriteAt(run, 1 + kMargin, row++, text, kPanelText);
  ReadKey(run);
  run.screen->CopyIn(top, 1, bottom, platform::kScreenColumns, under);
}

}  // namespace viewer
