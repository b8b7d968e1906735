// mavikvu's run in the order it happens: banner, configuration check, then
// the header list and the views until Esc in the list.
#include "viewer/driver.h"

#include "common/config.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/screen_ops.h"
#include "platform/ctrl_break.h"
#include "platform/dos_files.h"
#include "viewer/edit_header.h"
#include "viewer/header_list.h"
#include "viewer/header_view.h"
#include "viewer/warnings_panel.h"

namespace viewer {

namespace {

namespace colour = common::colour;

constexpr const char* kCredit = "- see your custom headers before MAVIK uses them";
// Lines 2 and 3 of MAVIK.CFG are taken up to this length.
constexpr std::size_t kMaxNameLength = 81;

void ShowBanner(ViewerRun& run) {
  common::HideCursor(*run.screen);
  common::ClearScreen(*run.screen, run.desqviewPresent ? 50 : run.screenRows);
  WriteAt(run, 1, 1, common::Format("Mavikline v%s Header Viewer", common::kVersion), colour::kWhite);
  WriteAt(run, 31, 1, kCredit, colour::kLightGreen);
}

// A name that itself starts with a period is refused; ./MAVIK.CFG and
// ../MAVIK/MAVIK.CFG (or .\ and ..\) are paths relative to here.
bool StartsWithPeriodName(std::string_view path) {
  if (path.empty() || path.front() != '.') return false;
  const std::size_t end = path.find_first_of("\\/");
  const std::string_view first = path.substr(0, end);
  return end == std::string_view::npos || (first != "." && first != "..");
}

std::string NameFromLine(const std::optional<std::string>& line) {
  if (!line) return std::string();
  return line->substr(0, kMaxNameLength);
}

void ReadViewerConfig(ViewerRun& run) {
  const char* path = run.configPath.c_str();
  if (StartsWithPeriodName(run.configPath)) {
    FailViewer(run, {"Use a pathname that doesn't start with a '.' character."});
  }
  // The headers the list shows lie where the generator looks for MAVIK.HDR.
  const std::string headerPath = common::CustomHeaderPathFor(run.configPath);
  run.directoryPrefix = headerPath.substr(0, headerPath.size() - std::string_view("mavik.hdr").size());
  if (!platform::FileExists(run.configPath)) {
    FailViewer(run, {common::Format("Could not find config. file \"%s\".", path),
                     platform::DescribeLookup(run.configPath)});
  }
  const common::ConfigFile file = common::ReadConfigLines(run.configPath, 3);
  if (file.status == common::ConfigReadStatus::kNotFound) {
    FailViewer(run, {common::Format("Could not find config. file \"%s\".", path)});
  }
  if (file.status == common::ConfigReadStatus::kUnreadable) {
    FailViewer(run, {common::Format("Could not read config. file \"%s\".", path)});
  }
  if (!file.lines[0] || *file.lines[0] != common::kVersion) {
    FailViewer(run, {common::Format("\"%s\" is not compatible with Mavikline v%s Header Viewer.", path,
                                    common::kVersion),
                     "Please run MAVIKCFG.EXE to correct this problem."});
  }
  run.sysopName = NameFromLine(file.lines[1]);
  run.bbsName = NameFromLine(file.lines[2]);
}

}  // namespace

void RunViewer(platform::TextScreen& screen, platform::Keyboard& keyboard, const std::vector<std::string>& args,
               ViewerClock clock) {
  ViewerRun run;
  run.screen = &screen;
  run.keyboard = &keyboard;
  run.clock = std::move(clock);
  // A break ends the run as Esc in the list does.
  const platform::BreakHandlerScope breakHandler([&run] { QuitViewer(run); });
  run.screenRows = screen.rows();
  run.desqviewPresent = common::CheckDesqview();
  ShowBanner(run);
  if (!args.empty()) run.configPath = args.front();
  ReadViewerConfig(run);

  // A refused header shows why, then the list comes back with it selected.
  bool viewing = false;
  // Which view is shown, so the file comes back in it after an edit.
  bool simulating = false;
  for (;;) {
    if (!viewing) {
      SelectHeader(run);
      viewing = ShowTemplate(run);
      simulating = false;
      continue;
    }
    std::uint16_t key = ReadKey(run);
    if (key == platform::key::kMouse) {
      // A right click anywhere, or a click on the key line's ESC, goes back.
      const platform::MouseEvent mouse = run.keyboard->LastMouse();
      const bool right = mouse.kind == platform::MouseEvent::Kind::kPress &&
                         mouse.button == platform::MouseEvent::Button::kRight;
      key = right || ClickOnEscHint(mouse) ? platform::key::kEsc : kNoKey;
    }
    if (platform::KeyCharacter(key) == platform::KeyCharacter(platform::key::kEsc)) {
      viewing = false;
    } else if (key == platform::key::kAltS) {
      // The template view's right-hand triangles go.
      WriteAt(run, 79, 4, " ", colour::kLightGrey);
      WriteAt(run, 79, run.headerLines + 3, " ", colour::kLightGrey);
      viewing = SimulateHeader(run);
      simulating = true;
    } else if (key == platform::key::kAltT) {
      viewing = ShowTemplate(run);
      simulating = false;
    } else if (IsLetterKey(key, 'W')) {
      ShowWarnings(run);
    } else if (IsLetterKey(key, 'E')) {
      // The file as the editor left it, checked again: a refusal goes back to the list.
      EditSelectedHeader(run, "Press a key to return to the header.");
      DrawViewKeyLine(run);
      viewing = simulating ? SimulateHeader(run) : ShowTemplate(run);
    }
  }
}

}  // namespace viewer
