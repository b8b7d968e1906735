// mavikvu: lists the custom header templates (*.HDR) beside MAVIK.CFG and
// shows any of them as written or filled with the values of a sample area.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/drive_check.h"
#include "common/program_options.h"
#include "common/screen_ops.h"
#include "platform/full_screen_backend.h"
#include "platform/process.h"
#include "platform/terminal_session.h"
#include "platform/terminal_keyboard.h"
#include "viewer/driver.h"
#include "viewer/help_text.h"

int main(int argc, char** argv) {
  if (auto code = common::AnswerInfoOption(argc, argv, "mavikvu", viewer::kHelpText)) return *code;
  platform::Terminal().InstallSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunMain([&args] {
    common::RefuseMalformedDriveMap("mavikvu", common::StartupVoice::kProgramPrefix);
    std::string problem;
    std::unique_ptr<platform::TextScreen> screen = platform::OpenFullScreen(common::DetectScreenRows(), problem);
    if (!screen) {
      std::fprintf(stderr, "mavikvu: %s\n", problem.empty() ? "needs a terminal of at least 80x25" : problem.c_str());
      platform::EndRun(1);
    }
    const std::unique_ptr<platform::Keyboard> keyboard = platform::OpenTerminalKeyboard();
    if (!keyboard) {
      screen.reset();  // back on the normal screen, where the message stays readable
      std::fprintf(stderr, "mavikvu: needs a terminal on standard input\n");
      platform::EndRun(1);
    }
    viewer::RunViewer(*screen, *keyboard, args);
  });
}
