// Reporting problems (MAVIK.ERR, the screen, the exit level) and ending a run.
#pragma once

#include <vector>

#include "common/messages.h"
#include "generator/run_state.h"

namespace generator {

/// Appends the lines to MAVIK.ERR under this run's heading, shows them in
/// light red and sets the exit level to the severity.
void LogProblem(GeneratorRun& run, common::Severity severity, const std::vector<common::ProblemLine>& lines);

/// Closes every output and removes those not put in place (the previous
/// ones stay), drops the unfinished new list of the area in progress (its
/// old list was never moved), shows the cursor and ends the run with the
/// exit level.
[[noreturn]] void Finish(GeneratorRun& run);

/// Logs an error and ends the run.
[[noreturn]] void Fail(GeneratorRun& run, const std::vector<common::ProblemLine>& lines);

/// The Ctrl-Break handler.
[[noreturn]] void OnBreak(GeneratorRun& run);

/// Reports through LogProblem; an error ends the run.
class GeneratorReporter : public common::ProblemReporter {
 public:
  explicit GeneratorReporter(GeneratorRun& run) : run_(run) {}
  void Warning(const std::vector<common::ProblemLine>& lines) override;
  [[noreturn]] void Error(const std::vector<common::ProblemLine>& lines) override;

 private:
  GeneratorRun& run_;
};

}  // namespace generator
