// The sysop's editor: chosen as Debian's tools choose it, run in the
// foreground with the terminal handed over.
#include "platform/editor.h"

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/terminal_session.h"

namespace platform {

namespace {

// Tried in this order when neither VISUAL nor EDITOR says: Debian's
// choice of the sysop, its alternatives link, and the one every system has.
constexpr const char* kFallbackEditors[] = {"sensible-editor", "editor", "vi"};

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while ((start = text.find_first_not_of(" \t", start)) != std::string_view::npos) {
    const std::size_t end = text.find_first_of(" \t", start);
    words.emplace_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

}  // namespace

std::vector<std::string> EditorCommand(const EnvironmentLookup& environment) {
  for (const char* name : {"VISUAL", "EDITOR"}) {
    if (const std::optional<std::string> value = environment(name)) {
      std::vector<std::string> words = SplitWords(*value);
      if (!words.empty()) return words;
    }
  }
  const std::string searchPath = environment("PATH").value_or("");
  for (const char* editor : kFallbackEditors) {
    if (ProgramOnPath(editor, searchPath)) return {editor};
  }
  return {};
}

EditResult EditTextFile(std::string_view dosPath) {
  EditResult edit;
  edit.command = EditorCommand();
  if (edit.command.empty()) {
    edit.program.error = ENOENT;
    return edit;
  }
  const std::optional<HostPath> host = ResolvePath(dosPath);
  std::string file = host ? host->native : std::string(dosPath);
  // A name such as "-R.HDR" is a file, never an option of the editor.
  if (file.empty() || file.front() != '/') file.insert(0, "./");
  std::vector<std::string> argv = edit.command;
  argv.push_back(std::move(file));
  Terminal().RunHandedOver([&] { edit.program = RunProgram(argv); });
  return edit;
}

}  // namespace platform
