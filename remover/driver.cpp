// mavikdel's run in the order it happens: banner, switches or questions,
// configuration, checks, the area loop and the closing lines.
#include "remover/driver.h"

#include <array>
#include <cstdint>

#include "common/area_walk.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/drive_check.h"
#include "common/program_options.h"
#include "common/screen_ops.h"
#include "platform/ascii.h"
#include "platform/console_input.h"
#include "platform/ctrl_break.h"
#include "platform/dos_files.h"
#include "platform/dos_text.h"
#include "platform/line_backends.h"
#include "platform/process.h"
#include "platform/terminal_session.h"
#include "remover/finish.h"
#include "remover/help_text.h"
#include "remover/remove_header.h"
#include "remover/remover_config.h"

namespace remover {

namespace {

namespace colour = common::colour;

// Printed on row 1 straight after the versioned title; the notice below gets a row of its own.
constexpr const char* kCredit = " - takes the headers off RemoteAccess file lists";
constexpr const char* kNotice = "Rebuilt for Linux: works on the files of your DOS installation, byte for byte.";

// 0xC4: the horizontal line of the PC character set.
const std::string kRule(75, '\xC4');

// One coloured text at a column of the cursor's current row; a default-built piece, as `{}` gives,
// has column 0 and is skipped.
struct UsagePiece {
  int column = 0;  ///< 0: no piece
  const char* text = "";
  std::uint8_t colour = 0;
};

// Both pieces share one screen row; an empty `{}` row prints nothing but still takes a row, as
// rows 4 and 11 do.
struct UsageRow {
  UsagePiece first;
  UsagePiece second;
};

// Second pieces start at fixed columns so the notes line up, e.g. row 8 puts " /1" in columns 1 to
// 3 and its meaning from column 10.
constexpr std::array<UsageRow, 12> kUsageRows = {{
    /* 1 */ {{1, "This program will delete headers from v1.X or v2.X.", colour::kLightCyan}, {}},
    /* 2 */ {{1, "By default, it will operate using MAVIK.CFG in the current directory.", colour::kLightCyan}, {}},
    /* 3 */ {{1, "It can be fully command-line driven by using the following syntax:", colour::kLightCyan}, {}},
    /* 4 */ {},
    /* 5 */ {{1, "MAVIKDEL [options]", colour::kYellow}, {}},
    /* 6 */
    {{1, "Option summary:", colour::kLightGreen},
     {18, "('/' or '-' may be used for switch character)", colour::kGreen}},
    /* 7 */ {{18, "(Only one version of headers can be deleted at a time)", colour::kGreen}, {}},
    /* 8 */ {{1, " /1", colour::kYellow}, {10, "(delete v1.X headers)", colour::kLightGreen}},
    /* 9 */ {{1, " /2", colour::kYellow}, {10, "(delete v2.X headers)", colour::kLightGreen}},
    /* 10 */
    {{1, " config", colour::kYellow},
     {10, "(where config is the pathname to your Mavikline configuration file)", colour::kLightGreen}},
    /* 11 */ {},
    /* 12 */ {{1, "Example:", colour::kLightGreen}, {11, "MAVIKDEL -1 C:\\RA\\UTILS\\TEST.CFG", colour::kYellow}},
}};
static_assert(kUsageRows.size() == 12);

// Drawn at the start and again after a Yes to a question, which clears the question lines. Under
// DESQview it clears 50 rows whatever was detected. It leaves the cursor on row 4, below a blank
// row.
void ShowRemoverBanner(RemoverRun& run) {
  platform::TextScreen& screen = *run.screen;
  common::HideCursor(screen);
  common::ClearScreen(screen, run.desqviewPresent ? 50 : run.screenRows);
  common::PutText(screen, 1, 1, common::Format("Mavikline v%s Header Delete", common::kVersion), colour::kWhite);
  common::PutTextAfter(screen, kCredit, colour::kLightGreen);
  common::LineBreak(screen);
  common::PutTextLine(screen, kNotice, colour::kLightGreen);
  common::LineBreak(screen);
  common::LineBreak(screen);
}

// The last row stays open: the configuration is read while the cursor is on it.
void ShowUsage(RemoverRun& run) {
  platform::TextScreen& screen = *run.screen;
  // CursorRow is read again for each piece, so both pieces land on the row the last LineBreak
  // left.
  for (std::size_t i = 0; i < kUsageRows.size(); ++i) {
    for (const UsagePiece& piece : {kUsageRows[i].first, kUsageRows[i].second}) {
      if (piece.column != 0) common::PutText(screen, piece.column, common::CursorRow(screen), piece.text, piece.colour);
    }
    // No break after the twelfth row: the cursor stays on the example row, and usageRowOpen makes
    // ShowProblem break first so a configuration message cannot overwrite the example.
    if (i + 1 < kUsageRows.size()) common::LineBreak(screen);
  }
  run.usageRowOpen = true;
}

void ShowChoice(RemoverRun& run, int version) {
  platform::TextScreen& screen = *run.screen;
  common::PutTextLine(screen, " \xFE  ", colour::kYellow);
  common::PutTextAfter(screen, common::Format("Delete v%d.X file area headers.", version), colour::kWhite);
}

// kNone is the end of standard input, kept apart from an empty line so a closed input never takes
// a question's default.
enum class Answer { kYes, kNo, kNone };

// Asks until the answer is one of "", N, NO, Y, YES (any case). The end of
// standard input is no answer at all.
Answer Ask(RemoverRun& run, const char* question, Answer emptyAnswer) {
  platform::TextScreen& screen = *run.screen;
  for (;;) {
    common::PutText(screen, common::CursorColumn(screen), common::CursorRow(screen), question, colour::kWhite);
    common::SetCursor(screen, common::CursorColumn(screen) + 2, common::CursorRow(screen));
    common::ShowCursor(screen);
    std::string answer;
    if (!platform::ReadConsoleLine(screen, answer)) return Answer::kNone;
    // Upper-casing first makes "y", "Yes" and "YES" one answer.
    answer = platform::UpperCase(answer);
    if (answer.empty()) return emptyAnswer;
    if (answer == "Y" || answer == "YES") return Answer::kYes;
    if (answer == "N" || answer == "NO") return Answer::kNo;
  }
}

// Switches decide without a question. Otherwise a Yes to v1 settles it, and a No or an empty line
// moves on to v2, whose default is Yes. A No there, or the end of input at either question, ends
// the run before any list is opened.
void ChooseVersion(RemoverRun& run) {
  if (run.deleteV1) {
    ShowChoice(run, 1);
    run.versionToDelete = 1;
    return;
  }
  if (run.deleteV2) {
    ShowChoice(run, 2);
    run.versionToDelete = 2;
    return;
  }
  Answer answer = Ask(run, "Do you want to delete v1.X headers? (Y/[N])", Answer::kNo);
  if (answer == Answer::kYes) {
    run.deleteV1 = true;
    run.versionToDelete = 1;
    ShowRemoverBanner(run);
    ShowChoice(run, 1);
    return;
  }
  // Nothing typed at all (input ended) must not count as Enter, which would
  // say Yes below: a run with no operator changes nothing.
  if (answer == Answer::kNone) FinishRemover(run);
  answer = Ask(run, "Do you want to delete v2.X headers? ([Y]/N)", Answer::kYes);
  common::HideCursor(*run.screen);
  // FinishRemover does not return, so the lines below run only after a Yes.
  if (answer != Answer::kYes) FinishRemover(run);
  run.deleteV2 = true;
  run.versionToDelete = 2;
  ShowRemoverBanner(run);
  ShowChoice(run, 2);
}

// Leaves the cursor on the row below the rule, where the first area line goes.
void WriteTableHeading(RemoverRun& run) {
  platform::TextScreen& screen = *run.screen;
  common::PutTextLine(screen, common::Format("Deleting Mavikline v%d.X file area headers ...", run.versionToDelete),
                      colour::kWhite);
  common::LineBreak(screen);
  common::LineBreak(screen);
  common::PutTextLine(screen, "         File Area", colour::kLightGreen);
  common::LineBreak(screen);
  common::PutTextLine(screen, " " + kRule, colour::kGreen);
  common::LineBreak(screen);
}

// A failure to map the DOS path to this machine and a failure to read the file give the same
// error. The callback works on run.area, which WalkAreas is handed, using the version chosen
// earlier.
void WalkAllAreas(RemoverRun& run) {
  const std::string filesRaPath = common::FilesRaPath(run.settings.raDirectory);
  const auto host = platform::ResolvePath(filesRaPath);
  const auto filesRa = host ? platform::ReadBinaryFile(*host) : std::nullopt;
  // FailRemover does not return, so *filesRa below is reached only when the file was read.
  if (!filesRa) {
    FailRemover(run,
                {common::Format("ERROR!!   -> FILES.RA in '%s' could not be read.", run.settings.raDirectory.c_str())});
  }
  RemoverReporter reporter(run);
  common::WalkAreas(common::WholeRecords(*filesRa, reporter), run.settings, reporter, run.area,
                    [&run] { RemoveHeader(run, run.versionToDelete); });
}

void WriteClosingLines(RemoverRun& run) {
  platform::TextScreen& screen = *run.screen;
  // Column 2 lines up with the heading's rule, which is printed after one leading space.
  common::PutText(screen, 2, common::CursorRow(screen), kRule, colour::kGreen);
  common::LineBreak(screen);
  common::LineBreak(screen);
  common::PutTextLine(screen, " DONE", colour::kWhite);
  common::LineBreak(screen);
}

// Order matters: the screen must exist before the banner, and the flags are cleared before
// switches set them. The configuration is read before the RA directory is checked. The break
// handler comes only after every check, so OnRemoverBreak only sees a run that has reached the
// area walk.
void Run(RemoverRun& run, const std::vector<std::string>& args) {
  run.screenRows = common::DetectScreenRows();
  run.desqviewPresent = common::CheckDesqview();
  run.screen = platform::OpenLineScreen(run.screenRows);
  ShowRemoverBanner(run);
  run.deleteV1 = false;
  run.deleteV2 = false;

  if (args.empty()) {
    ShowUsage(run);
    ReadRemoverConfig(run);
    common::LineBreak(*run.screen);
    common::LineBreak(*run.screen);
    // Past the two breaks the cursor has left the example row, so later problems need no extra
    // break.
    run.usageRowOpen = false;
  } else {
    TakeArguments(run, args);
    ReadRemoverConfig(run);
  }
  // Only switches can set both flags; the questions set just one.
  if (run.deleteV1 && run.deleteV2) {
    FailRemover(run, {"ERROR!!   -> Only one version of headers can be deleted at a time."});
  }
  ChooseVersion(run);
  common::LineBreak(*run.screen);
  common::LineBreak(*run.screen);
  {
    RemoverReporter reporter(run);
    common::CheckRaDirectory(run.settings.raDirectory, reporter);
  }

  // It stays in place until FinishRemover ends the run, so a break during the walk drops the new
  // list of the area in progress.
  const platform::BreakHandlerScope breakHandler([&run] { OnRemoverBreak(run); });
  WriteTableHeading(run);
  WalkAllAreas(run);
  WriteClosingLines(run);
  FinishRemover(run);
}

}  // namespace

void TakeArguments(RemoverRun& run, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    const bool switchLike = !arg.empty() && (arg.front() == '-' || arg.front() == '/');
    // "/srv/bbs/mavik.cfg" is a path on this machine, not a switch: no switch
    // of the program holds a second slash.
    const bool nativePath = !arg.empty() && arg.front() == '/' && arg.find('/', 1) != std::string::npos;
    // An empty argument, a DOS path such as C:\RA\TEST.CFG and a native path all land here; each
    // replaces the one before.
    if (!switchLike || nativePath) {
      run.configPath = arg;
      continue;
    }
    // substr(1) drops the switch character, so "-1" and "/1" both give "1"; "/x", a lone "-" or a
    // one-slash "/mavik.cfg" set nothing.
    const std::string name = platform::LowerCase(arg.substr(1));
    if (name == "1") run.deleteV1 = true;
    if (name == "2") run.deleteV2 = true;
  }
}

// The drive map is checked inside RunMain before any run state exists, so a malformed one stops
// the run before any file is touched.
int RunRemover(int argc, const char* const* argv) {
  // --help and --version touch no file and no screen.
  if (const auto answered = common::AnswerInfoOption(argc, argv, "mavikdel", kHelpText)) return *answered;
  platform::Terminal().InstallSignals();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return platform::RunMain([&args] {
    common::RefuseMalformedDriveMap("mavikdel", common::StartupVoice::kRunMessages);
    RemoverRun run;
    Run(run, args);
  });
}

}  // namespace remover
