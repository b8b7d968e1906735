// mavikcfg: creates, upgrades and edits MAVIK.CFG in a full-screen form.
#include <memory>
#include <string>
#include <vector>

#include "common/drive_check.h"
#include "common/program_options.h"
#include "common/screen_ops.h"
#include "platform/environment.h"
#include "platform/line_backends.h"
#include "platform/process.h"
#include "platform/terminal_session.h"
#include "setup/driver.h"
#include "setup/help_text.h"
#include "setup/terminal_console.h"

int main(int argc, char** argv) {
  // When the arguments ask for help or the version, the code it returns ends the program before
  // signals are installed or any terminal is touched.
  if (auto code = common::AnswerInfoOption(argc, argv, "mavikcfg", setup::kHelpText)) return *code;
  platform::Terminal().InstallSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  return platform::RunMain([&args] {
    // A malformed drive map is refused here, before any screen or console exists, so nothing is
    // drawn or written.
    common::RefuseMalformedDriveMap("mavikcfg", common::StartupVoice::kProgramPrefix);
    setup::SetupRun run;
    run.screenRows = common::DetectScreenRows();
    setup::TerminalConsole console(run.screenRows);
    // The line screen and the console both take the detected row count, which the form later opens
    // with.
    const std::unique_ptr<platform::TextScreen> screen = platform::OpenLineScreen(run.screenRows);
    setup::RunSetup(run, args, *screen, console, platform::EnvironmentStrings());
  });
}
