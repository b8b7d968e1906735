// The generator's reporting: MAVIK.ERR, the screen and the exit level, and
// the end of a run.
#include "generator/run_log.h"

#include "common/format.h"
#include "common/run_end.h"
#include "common/screen_ops.h"
#include "generator/list_lookahead.h"
#include "generator/outputs.h"
#include "generator/process_area.h"
#include "platform/dos_path.h"

namespace generator {

namespace {

constexpr const char* kLogPath = "mavik.err";

// The log is opened and closed for every message, so each one is on disk
// before the run goes on.
bool AppendToLog(GeneratorRun& run, const std::vector<common::ProblemLine>& lines) {
  const auto host = platform::ResolvePath(kLogPath);
  if (!host) return false;
  platform::DosTextWriter log;
  if (!log.Open(*host, platform::DosTextWriter::Mode::kAppend)) return false;
  if (!run.logHeadingWritten) {
    const common::DateTimeTexts now = common::RefreshDateTime();
    log.Write(common::Format("\n*** %s  %s ***\n", now.shortDateText.c_str(), now.timeText12.c_str()));
    run.logHeadingWritten = true;
  }
  for (const common::ProblemLine& line : lines) {
    log.Write(line.logText);
    log.Write("\n");
  }
  return log.Close();
}

}  // namespace

void LogProblem(GeneratorRun& run, common::Severity severity, const std::vector<common::ProblemLine>& lines) {
  // The areas before come first, as they would have in a run taking one area
  // at a time; while one of them is put in place, only that one.
  if (!run.completingArea) CompletePendingArea(run);
  const bool logged = AppendToLog(run, lines);
  run.exitLevel = severity == common::Severity::kError ? 2 : 1;
  if (!run.screen) return;
  for (const common::ProblemLine& line : lines) {
    common::PutMessageLine(*run.screen, line.ForScreen(), common::colour::kLightRed);
  }
  if (!logged && !run.logWriteReported) {
    // The screen and the exit level still tell; say once that the log missed it.
    run.logWriteReported = true;
    common::PutTextLine(*run.screen, "WARNING!! -> Problem writing 'mavik.err'; the message above is not logged.",
                        common::colour::kLightRed);
    common::LineBreak(*run.screen);
  }
}

void Finish(GeneratorRun& run) {
  // No thread may still read while lists are put back and the run ends.
  StopLookahead(run);
  run.pending.clear();  // a list still waiting for the disk stays the old one
  DiscardUnfinishedOutputs(run);
  common::EndLineProgram(run.screen.get(), *run.rewrite, run.areaInProgress, run.exitLevel);
}

void Fail(GeneratorRun& run, const std::vector<common::ProblemLine>& lines) {
  LogProblem(run, common::Severity::kError, lines);
  Finish(run);
}

void OnBreak(GeneratorRun& run) {
  Fail(run, {common::Format("ERROR!!   -> Break detected.  Please review FILES.BBS file for area %d.",
                            run.area.areaNumber),
             "             Bulletins and Masterfile list will not be complete."});
}

void GeneratorReporter::Warning(const std::vector<common::ProblemLine>& lines) {
  LogProblem(run_, common::Severity::kWarning, lines);
}

void GeneratorReporter::Error(const std::vector<common::ProblemLine>& lines) { Fail(run_, lines); }

}  // namespace generator
