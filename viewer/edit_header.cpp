// The `E` key: the selected header file in the sysop's editor.
#include "viewer/edit_header.h"

#include "common/format.h"

namespace viewer {

namespace {

// What a shell, env or a launcher returns when the program itself was not found.
constexpr int kCommandNotFound = 127;

}  // namespace

std::vector<std::string> EditorProblem(const platform::EditResult& edit) {
  if (edit.command.empty()) {
    return {"No editor found: set EDITOR (sensible-editor, editor and vi are not on PATH)."};
  }
  const char* editor = edit.command.front().c_str();
  if (!edit.program.started) {
    return {common::Format("Could not start the editor \"%s\": %s.", editor, edit.program.ErrorText().c_str())};
  }
  if (edit.program.signal == 0 && edit.program.exitStatus == kCommandNotFound) {
    return {common::Format("Could not start the editor \"%s\" (exit status %d).", editor, kCommandNotFound)};
  }
  return {};
}

void EditSelectedHeader(ViewerRun& run, std::string_view hint) {
  const HeaderEntry& entry = run.headerList[static_cast<std::size_t>(run.currentHeader)];
  const std::vector<std::string> problem = EditorProblem(platform::EditTextFile(entry.path));
  if (!problem.empty()) ShowUntilKey(run, problem, hint);
}

}  // namespace viewer
