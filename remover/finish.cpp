// The remover's problems on the screen and the end of its run.
#include "remover/finish.h"

#include "common/run_end.h"
#include "common/screen_ops.h"

namespace remover {

void ShowProblem(RemoverRun& run, common::Severity severity, const std::vector<common::ProblemLine>& lines) {
  run.exitLevel = severity == common::Severity::kError ? 2 : 1;
  if (!run.screen) return;
  platform::TextScreen& screen = *run.screen;
  if (run.usageRowOpen) {
    // The usage text's example row stays whole; the message gets a row of its own.
    common::LineBreak(screen);
    run.usageRowOpen = false;
  }
  for (const common::ProblemLine& line : lines) {
    common::PutTextLine(screen, line.ForScreen(), common::colour::kLightRed);
    common::LineBreak(screen);
  }
}

void FinishRemover(RemoverRun& run) {
  common::EndLineProgram(run.screen.get(), run.rewrite, run.areaInProgress, run.exitLevel);
}

void FailRemover(RemoverRun& run, const std::vector<common::ProblemLine>& lines) {
  ShowProblem(run, common::Severity::kError, lines);
  FinishRemover(run);
}

void OnRemoverBreak(RemoverRun& run) {
  // The list of the area in progress was never moved: dropping the new list
  // leaves it exactly as it was before the run.
  if (run.areaInProgress) {
    run.rewrite.Abandon();
    run.areaInProgress = false;
  }
  ShowProblem(run, common::Severity::kWarning, {"WARNING!! -> Break detected.  Please review FILES.BBS files."});
  FinishRemover(run);
}

void RemoverReporter::Warning(const std::vector<common::ProblemLine>& lines) {
  ShowProblem(run_, common::Severity::kWarning, lines);
}

void RemoverReporter::Error(const std::vector<common::ProblemLine>& lines) { FailRemover(run_, lines); }

}  // namespace remover
