// mavikvu: lists the custom header templates (*.HDR) beside MAVIK.CFG and
// shows any of them as written or filled with the values of a sample area.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/drive_check.h"
#include "common/program_options.h"
#include "common/screen_ops.h"
#include "platform/ctrl_break.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/text_screen.h"
#include "viewer/driver.h"

namespace {

constexpr const char* kHelpText =
    "Usage: mavikvu [CONFIG]\n"
    "Shows the custom header templates (*.HDR) that lie beside the Mavikline\n"
    "configuration, as written or filled in with the values of a sample file area,\n"
    "so a template can be checked before mavik uses it as MAVIK.HDR. Changes no file.\n"
    "\n"
    "  CONFIG     the configuration file (default: mavik.cfg in the current\n"
    "             directory); a DOS path such as C:\\RA\\MAVIK.CFG or a path on this\n"
    "             machine; it must not start with a '.'\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Keys in the header list:\n"
    "  Up, Down, Left, Right (15 entries), Home, End   select a header\n"
    "  Enter                                           view the selected header\n"
    "  Esc                                             end the program\n"
    "Keys in a header view:\n"
    "  Alt-S   simulate: the header filled with a sample area picked at random\n"
    "  Alt-T   the template as written; triangles mark its first and last line\n"
    "  Esc     back to the list\n"
    "If your terminal does not pass Alt, press Esc and the letter quickly.\n"
    "\n"
    "Files read:\n"
    "  CONFIG     lines 1 to 3: version (must be 2.1), sysop name, BBS name\n"
    "  *.HDR      the header templates in the directory of CONFIG; the one named\n"
    "             MAVIK.HDR (marked with *) is the one mavik uses\n"
    "  drives     $XDG_CONFIG_HOME/mavikline/drives (~/.config/mavikline/drives),\n"
    "             else /etc/mavikline/drives: one C=/srv/bbs/c a line, # comments\n"
    "\n"
    "Environment:\n"
    "  MAVIK_DRIVES  where the DOS drives are, e.g. 'C=/srv/bbs/c;D=/srv/cdrom';\n"
    "                when not set, the drives file (see Files) says it\n"
    "  NO_COLOR      when set and not empty: no colours\n"
    "                (the bar in reverse video)\n"
    "  TERM          the terminal type; the program needs a terminal of at least\n"
    "                80x25, and refuses TERM=dumb\n"
    "  ESCDELAY      milliseconds to tell a lone Esc from a key sequence (default 50)\n"
    "  TZ            the time zone of the date and time shown in simulations\n"
    "\n"
    "Exit status:\n"
    "  0  always after a run, also when it ends with a message on the screen\n"
    "  1  standard input or output is not a terminal, or it is too small\n"
    "  2  a malformed MAVIK_DRIVES or drives file, or an unexpected internal error\n"
    "\n"
    "See mavik(1), mavikcfg(1), mavikvu(1), mavikdel(1), mavik.cfg(5) and MAVIK.DOC.\n";

}  // namespace

int main(int argc, char** argv) {
  if (auto code = common::AnswerInfoOption(argc, argv, "mavikvu", kHelpText)) return *code;
  platform::InstallBreakSignals();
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
