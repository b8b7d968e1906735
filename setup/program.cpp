// mavikcfg on the terminal: line input and single keys on standard input
// before the form, the full-screen terminal and its keyboard for the form.
#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "common/drive_check.h"
#include "common/program_options.h"
#include "common/screen_ops.h"
#include "platform/ctrl_break.h"
#include "platform/process.h"
#include "setup/driver.h"

// The process environment, passed whole to RunSetup below.
extern char** environ;

namespace setup {

namespace {

// Printed by AnswerInfoOption when help is asked for.
constexpr const char* kHelpText =
    "Usage: mavikcfg [CONFIG]\n"
    "Create, upgrade or edit the Mavikline configuration file in a full-screen form.\n"
    "\n"
    "CONFIG is the configuration file's path (a DOS path such as D:\\BBS\\MAVIK.CFG,\n"
    "or a path on this machine); without it, mavik.cfg in the current directory.\n"
    "A path ending in ':' or '\\' is refused: name the file itself.\n"
    "\n"
    "Options:\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "A configuration that does not exist yet is created with defaults before the\n"
    "form opens: the RA directory comes from the RA environment variable or is\n"
    "asked for, and the sysop name, BBS name and alternate file list path are\n"
    "taken from CONFIG.RA in it. A version 2.0 file is upgraded in place.\n"
    "These steps also work with standard input not a terminal, e.g.\n"
    "  RA='C:\\RA' mavikcfg </dev/null\n"
    "creates the file; the form itself needs a terminal of at least 80x25.\n"
    "\n"
    "Keys of the form:\n"
    "  Enter, Down / Up     next / previous field\n"
    "  Left / Right         change a choice (YES/NO, styles)\n"
    "  Backspace            remove the last character of a text field\n"
    "  F2                   pick the file areas to exclude (on that field)\n"
    "  Esc                  leave the form: Save or Abort (Esc goes back)\n"
    "In the area list: Up/Down, PgUp/PgDn, Home/End move; Space marks an area,\n"
    "Enter marks it and moves down; Esc goes back to the form.\n"
    "Ctrl-C, SIGTERM or SIGHUP while the form is open abort as Abort does.\n"
    "\n"
    "Environment:\n"
    "  RA            the RemoteAccess directory, read when a new file is created\n"
    "  MAVIK_DRIVES  where the DOS drives are, e.g. 'C=/srv/bbs/c;D=/srv/cdrom';\n"
    "                when not set, the drives file (see Files) says it\n"
    "  NO_COLOR      when set and not empty: no colours\n"
    "                (highlights in reverse video)\n"
    "  TERM          the terminal type; 'dumb' allows no full-screen form\n"
    "  ESCDELAY      milliseconds a lone Esc waits for the rest of a key (default 50)\n"
    "\n"
    "Files:\n"
    "  CONFIG (mavik.cfg)        read, and written whole on create, upgrade and Save\n"
    "  mavik.tmp beside CONFIG   the new file until it is renamed into place\n"
    "  CONFIG.RA, FILES.RA       read from the RA directory (names only)\n"
    "  drives                    $XDG_CONFIG_HOME/mavikline/drives\n"
    "                            (~/.config/mavikline/drives), else\n"
    "                            /etc/mavikline/drives: one C=/srv/bbs/c a line\n"
    "\n"
    "Exit status: 0 when saved, aborted or refused with a message; 1 when a file\n"
    "could not be read or written, or the form could not open; 2 on a malformed\n"
    "MAVIK_DRIVES or drives file (nothing touched) or an unexpected error.\n"
    "\n"
    "See mavik(1), mavikcfg(1), mavikvu(1), mavikdel(1), mavik.cfg(5) and MAVIK.DOC.\n";

// Standard input as the DOS keyboard before the form.
class TerminalConsole final : public SetupConsole {
 public:
  // `rows` is kept only to size the full-screen backend in OpenForm.
  explicit TerminalConsole(int rows) : rows_(rows) {}

  // No value when ReadConsoleLine reports that no line could be read.
  std::optional<std::string> ReadLine(platform::TextScreen& screen) override {
    std::string line;
    if (!platform::ReadConsoleLine(screen, line)) return std::nullopt;
    return line;
  }

  // On a terminal a keyboard is opened just for this key and dropped after it. When standard input
  // is not a terminal, or that keyboard cannot open, one byte is read straight from standard input
  // instead.
  std::uint16_t ReadKey(platform::TextScreen& screen) override {
    if (isatty(STDIN_FILENO)) {
      // Raw mode only while the key is awaited; the modes found come back after.
      const std::unique_ptr<platform::Keyboard> keyboard = platform::OpenTerminalKeyboard();
      if (keyboard) return keyboard->ReadKey(screen);
    }
    // BeforeInput and AfterInput bracket the wait for the byte on the screen.
    screen.BeforeInput();
    unsigned char byte = 0;
    for (;;) {
      pollfd ready{STDIN_FILENO, POLLIN, 0};
      // poll waits with no timeout. EINTR means a signal came in, so BreakCheck may act on a
      // pending break before the wait resumes. Any other poll error gives key code 0.
      if (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) return 0;
        platform::BreakCheck();
        continue;
      }
      // One byte ends the wait, and a read cut short by a signal is retried after BreakCheck. End
      // of input or any other read error returns 0, the code callers get when there is no key.
      const ssize_t got = read(STDIN_FILENO, &byte, 1);
      if (got == 1) break;
      if (got < 0 && errno == EINTR) {
        platform::BreakCheck();
        continue;
      }
      return 0;
    }
    screen.AfterInput(false);
    // The byte becomes a key code with no scan part.
    return platform::CharacterKey(byte);
  }

  // The backend is made first, and on failure `problem` holds its reason. The keyboard lives in
  // keyboard_, so the returned pointer stays valid as long as the console does. The screen gets
  // the new backend only once both exist, so a failure leaves the line screen as it was.
  platform::Keyboard* OpenForm(platform::TextScreen& screen, std::string& problem) override {
    std::unique_ptr<platform::ScreenBackend> backend = platform::MakeFullScreenBackend(rows_, problem, "mavikcfg");
    if (!backend) return nullptr;
    keyboard_ = platform::OpenTerminalKeyboard();
    if (!keyboard_) {
      problem = "mavikcfg needs a terminal: its input and output must not be redirected.";
      return nullptr;
    }
    // A terminal that went away must not end the run with SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    screen.ReplaceBackend(std::move(backend));
    return keyboard_.get();
  }

 private:
  // Height of the form's screen, from the constructor.
  int rows_;
  // Owns the form's keyboard, whose raw pointer OpenForm returns.
  std::unique_ptr<platform::Keyboard> keyboard_;
};

}  // namespace

// The order is: answer info options, install break signals, copy the arguments, then run setup
// inside RunMain, whose result is the exit status.
int RunSetupProgram(int argc, char** argv) {
  if (auto code = common::AnswerInfoOption(argc, argv, "mavikcfg", kHelpText)) return *code;
  // Break signals go in before anything waits for input, so BreakCheck in ReadKey has something to
  // act on.
  platform::InstallBreakSignals();
  std::vector<std::string> args;
  // argv[0] is skipped, so `args` holds only the operator's arguments.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return platform::RunMain([&args] {
    common::RefuseMalformedDriveMap("mavikcfg", common::StartupVoice::kProgramPrefix);
    SetupRun run;
    run.screenRows = common::DetectScreenRows();
    TerminalConsole console(run.screenRows);
    const std::unique_ptr<platform::TextScreen> screen = platform::OpenLineScreen(run.screenRows);
    // The console and line screen outlive RunSetup, since both are locals of this lambda.
    RunSetup(run, args, *screen, console, environ);
  });
}

}  // namespace setup
