// The `E` key of the list and the views: the selected header file opened in
// the sysop's own editor, the terminal handed over while it runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/editor.h"
#include "viewer/run_state.h"

namespace viewer {

/// The message for an editor that could not be started; empty when it ran
/// (whatever its exit status: the file is read again either way).
std::vector<std::string> EditorProblem(const platform::EditResult& edit);

/// Opens the selected header file in the editor and waits for it. When no
/// editor could be started, says so until a key is pressed, with `hint` on
/// the key line. The caller reads the file again and draws its screen.
void EditSelectedHeader(ViewerRun& run, std::string_view hint);

}  // namespace viewer
