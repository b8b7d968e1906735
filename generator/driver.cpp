// mavik's run in the order it happens: banner, configuration, checks, the
// area loop and the closing outputs.
#include "generator/driver.h"

#include <string>

#include "common/area_walk.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/drive_check.h"
#include "common/program_options.h"
#include "common/screen_ops.h"
#include "generator/custom_header.h"
#include "generator/help_text.h"
#include "generator/list_lookahead.h"
#include "generator/output_guard.h"
#include "generator/outputs.h"
#include "generator/process_area.h"
#include "generator/run_log.h"
#include "generator/run_state.h"
#include "platform/beep.h"
#include "platform/ctrl_break.h"
#include "platform/dos_files.h"
#include "platform/dos_text.h"
#include "platform/line_backends.h"
#include "platform/process.h"
#include "platform/terminal_session.h"

namespace generator {

namespace {

constexpr const char* kCredit = " - file list headers for RemoteAccess, December 2026";
constexpr const char* kNotice = "Rebuilt for Linux: works on the files of your DOS installation, byte for byte.";

// 0xC4: the horizontal line of the PC character set.
const std::string kRule(76, '\xC4');

// Draws the version at row 1, column 1 with the credit after it on the same row, then the notice
// at column 1 of the next row, then a blank line. PutText at CursorRow after a LineBreak places
// text at the start of the new row.
void ShowBanner(GeneratorRun& run) {
  platform::TextScreen& screen = *run.screen;
  common::PutText(screen, 1, 1, common::Format("Mavikline v%s", common::kVersion), common::colour::kWhite);
  common::PutTextAfter(screen, kCredit, common::colour::kLightGreen);
  common::LineBreak(screen);
  common::PutText(screen, 1, common::CursorRow(screen), kNotice, common::colour::kLightGreen);
  common::LineBreak(screen);
  common::LineBreak(screen);
}

// The heading depends on whether a master file list path is set: with one, a New column is added
// and Bytes and Files move left. WriteTotalLine makes the same choice so its numbers stay under
// these words.
void WriteTableHeading(GeneratorRun& run) {
  platform::TextScreen& screen = *run.screen;
  common::PutTextLine(screen,
                      IsOn(run.config.masterFilelistPath)
                          ? "         File Area                                 Bytes     Files      New"
                          : "         File Area                                    Bytes           Files",
                      common::colour::kLightGreen);
  common::LineBreak(screen);
  common::PutTextLine(screen, " " + kRule, common::colour::kGreen);
  common::LineBreak(screen);
}

void WriteTotalLine(GeneratorRun& run) {
  platform::TextScreen& screen = *run.screen;
  // Column 2 puts this rule under the heading's rule, which was written as a space followed by
  // kRule.
  common::PutText(screen, 2, common::CursorRow(screen), kRule, common::colour::kGreen);
  common::LineBreak(screen);
  const long long bytes = run.totalBytes;
  common::PutTextLine(screen, "         Total:", common::colour::kLightGreen);
  if (IsOn(run.config.masterFilelistPath)) {
    // Each field ends where its heading word ends: the 15 characters of the Total label, 32 spaces
    // and a 9-wide number end at column 56, as Bytes does in the heading.
    common::PutTextAfter(screen, common::Format("                                %9lld", bytes), common::colour::kWhite);
    common::PutTextAfter(screen, common::Format("     %5d", run.totalFiles), common::colour::kYellow);
    common::PutTextAfter(screen, common::Format("    %5d", run.totalNewFiles), common::colour::kLightGreen);
  } else {
    common::PutTextAfter(screen, common::Format("                                   %9lld", bytes), common::colour::kWhite);
    common::PutTextAfter(screen, common::Format("           %5d", run.totalFiles), common::colour::kYellow);
  }
  common::LineBreak(screen);
}

std::string ReadFilesRa(GeneratorRun& run) {
  const auto host = platform::ResolvePath(common::FilesRaPath(run.config.raDirectory));
  auto filesRa = host ? platform::ReadBinaryFile(*host) : std::nullopt;
  if (!filesRa) {
    Fail(run, {common::Format("ERROR!!   -> FILES.RA in '%s' could not be read.", run.config.raDirectory.c_str())});
  }
  return std::move(*filesRa);
}

// Starts the lookahead and queues the first lists before the walk, then in each area's callback
// queues more before processing that area, so the lookahead threads read later lists while this
// one is rewritten. CompletePendingArea runs once after the walk returns.
void WalkAllAreas(GeneratorRun& run, std::string_view filesRa) {
  common::AreaWalkSettings settings;
  settings.raDirectory = run.config.raDirectory;
  settings.altFileListPath = run.config.altFileListPath;
  settings.excludedAreas = run.config.excludedAreas;
  settings.keepBackupFiles = run.config.keepBackupFiles;
  GeneratorReporter reporter(run);
  StartLookahead(run);
  // Before the walk looks at the first area's files, so it finds them queued.
  QueueListsAhead(run, filesRa, settings);
  common::WalkAreas(filesRa, settings, reporter, run.area, [&] {
    QueueListsAhead(run, filesRa, settings);
    ProcessArea(run);
  });
  CompletePendingArea(run);
}

// The order is fixed: the screen opens before the banner, the break handler is in place before the
// configuration is read, the header checks need the configuration, FILES.RA is read and checked
// before any output opens, and the heading precedes the walk and the totals follow it.
void Run(GeneratorRun& run) {
  run.screenRows = common::DetectScreenRows();
  run.desqviewPresent = common::CheckDesqview();
  run.screen = platform::OpenLineScreen(run.screenRows);
  common::HideCursor(*run.screen);
  // When that check is true, a fixed 50 rows are cleared instead of the detected count.
  common::ClearScreen(*run.screen, run.desqviewPresent ? 50 : run.screenRows);
  ShowBanner(run);

  // The scope lives until Run returns, so a break at any later step reaches OnBreak with this run.
  const platform::BreakHandlerScope breakHandler([&run] { OnBreak(run); });

  GeneratorReporter reporter(run);
  bool bell = false;
  run.config = common::ReadConfig(run.configPath, reporter, &bell);
  if (bell) platform::Beep();
  run.area.areaNumber = 0;
  // Without a Header Style line nothing says how many lines to reserve; the
  // nine lines of the standard header are reserved and written.
  if (run.config.headerLineCount == 0) run.config.headerLineCount = 9;

  common::CheckRaDirectory(run.config.raDirectory, reporter);
  // Only style 3 loads a template; its line count then replaces the default set just above.
  if (run.config.headerStyle == 3) LoadCustomHeader(run);

  // Read once: the check of the outputs, the walk and the lookahead see the
  // same whole records, so a cut last record is planned no more than walked.
  const std::string filesRaBytes = ReadFilesRa(run);
  // filesRa is a view into filesRaBytes, which lives to the end of Run, through the walk and the
  // lookahead that read it.
  const std::string_view filesRa = common::WholeRecords(filesRaBytes, reporter);
  // Runs before OpenOutputs, so the check comes before any output file is opened.
  RefuseOutputsOverInputs(run, filesRa);

  OpenOutputs(run);
  WriteTableHeading(run);
  WalkAllAreas(run, filesRa);

  WriteTotalLine(run);
  CloseOutputs(run);
  Finish(run);
}

}  // namespace

// Returns the exit level: from AnswerOptions when it answered, otherwise from RunMain, which runs
// the drive-map check and the whole run. Only argv[1] is used as the configuration path; without
// it configPath keeps GeneratorRun's default.
int RunGenerator(int argc, const char* const* argv) {
  // --help and --version touch no file and no screen.
  if (const auto answered = common::AnswerOptions(argc, argv, "mavik", kHelpText)) return *answered;
  platform::Terminal().InstallSignals();
  return platform::RunMain([argc, argv] {
    common::RefuseMalformedDriveMap("mavik", common::StartupVoice::kRunMessages);
    GeneratorRun run;
    if (argc > 1) run.configPath = argv[1];
    Run(run);
  });
}

}  // namespace generator
