// Showing problems on the screen and ending a remover run.
#pragma once

#include <vector>

#include "common/messages.h"
#include "remover/run_state.h"

namespace remover {

/// Shows the lines at column 1 in light red, each followed by a line break,
/// and sets the exit level to the severity. The remover keeps no log.
void ShowProblem(RemoverRun& run, common::Severity severity, const std::vector<common::ProblemLine>& lines);

/// Drops the unfinished new list of the area in progress (its old list was
/// never moved), shows the cursor and ends the run with the exit level.
[[noreturn]] void FinishRemover(RemoverRun& run);

/// Shows an error and ends the run.
[[noreturn]] void FailRemover(RemoverRun& run, const std::vector<common::ProblemLine>& lines);

/// The Ctrl-Break handler, installed once the areas are about to be walked.
[[noreturn]] void OnRemoverBreak(RemoverRun& run);

/// Reports the problems of the shared area walk on the screen; an error ends the run.
class RemoverReporter : public common::ProblemReporter {
 public:
  explicit RemoverReporter(RemoverRun& run) : run_(run) {}
  void Warning(const std::vector<common::ProblemLine>& lines) override;
  [[noreturn]] void Error(const std::vector<common::ProblemLine>& lines) override;

 private:
  RemoverRun& run_;
};

}  // namespace remover
