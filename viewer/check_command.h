// `mavikvu --check FILE...`: the viewer's checks without a terminal, one line
// per refusal or warning as compilers write them, so editors jump to it.
#pragma once

#include <string>
#include <vector>

namespace viewer {

/// The lines `--check` prints and the exit code it ends with.
struct CheckReport {
  std::vector<std::string> lines;  ///< "FILE:LINE:COLUMN: error: ..." or "...: warning: ...", UTF-8
  int exitCode = 0;                ///< 2 when a file would be refused, 1 when only warnings, else 0
};

/// Checks each template file (a DOS path or a path on this machine).
CheckReport CheckTemplateFiles(const std::vector<std::string>& paths);

}  // namespace viewer
