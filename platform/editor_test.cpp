/*
 * Exercises editor selection and launch, with small shell scripts standing in for editors.
 * EditorCommand is driven through a lookup over each case's table, so the real environment is
 * never touched. EditTextFile runs against variables set with ScopedEnv and a script that records
 * its arguments. That lets the command words, the path argument, the exit status and the terminal
 * hand-over all be checked.
 */
#include "platform/editor.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/terminal_session.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::ReadBytes;
using testing::ScopedEnv;
using testing::SetMode;
using testing::TempDir;
using testing::WriteBytes;

// A directory of programs that do nothing, named as given.
std::string ProgramsDir(const TempDir& dir, const std::string& name, const std::vector<std::string>& programs) {
  // Each program is a bare "#!/bin/sh" script made executable, which is enough for the PATH search
  // to accept it.
  const std::string path = dir / name;
  testing::MakeDirectory(path);
  for (const std::string& program : programs) {
    WriteBytes(path + "/" + program, "#!/bin/sh\n");
    SetMode(path + "/" + program, 0755);
  }
  return path;
}

TEST(EditorCommandTest, VisualThenEditorThenTheFirstFallbackOnPath) {
  TempDir dir;
  const std::string all = ProgramsDir(dir, "all", {"sensible-editor", "editor", "vi"});
  const std::string twoLast = ProgramsDir(dir, "two-last", {"editor", "vi"});
  const std::string viOnly = ProgramsDir(dir, "vi-only", {"vi"});
  const std::string none = ProgramsDir(dir, "none", {"nano"});
  // "editor" there is a plain file, not a program.
  const std::string notExecutable = ProgramsDir(dir, "not-executable", {});
  // It is written without SetMode, so the PATH search has to pass over it.
  WriteBytes(notExecutable + "/editor", "#!/bin/sh\n");

  struct Case {
    const char* what;
    std::map<std::string, std::string> environment;  // what is not here is unset
    std::vector<std::string> command;
  };
  const std::vector<Case> cases = {
      {"VISUAL first", {{"VISUAL", "vim"}, {"EDITOR", "nano"}, {"PATH", all}}, {"vim"}},
      {"EDITOR without VISUAL", {{"EDITOR", "nano"}, {"PATH", all}}, {"nano"}},
      {"empty VISUAL is unset", {{"VISUAL", ""}, {"EDITOR", "nano"}, {"PATH", all}}, {"nano"}},
      {"blank VISUAL is unset", {{"VISUAL", " \t "}, {"EDITOR", "nano"}, {"PATH", all}}, {"nano"}},
      {"words split at blanks and tabs", {{"EDITOR", "  emacs\t-nw  "}}, {"emacs", "-nw"}},
      {"code --wait", {{"VISUAL", "code --wait"}}, {"code", "--wait"}},
      {"no quoting, no expansion",
       {{"EDITOR", "my\"edit or\" $HOME;x"}},
       {"my\"edit", "or\"", "$HOME;x"}},
      {"a path is kept", {{"EDITOR", "/opt/edit/bin/ed it"}}, {"/opt/edit/bin/ed", "it"}},
      {"both unset: sensible-editor", {{"PATH", all}}, {"sensible-editor"}},
      {"both empty: sensible-editor", {{"VISUAL", ""}, {"EDITOR", ""}, {"PATH", all}}, {"sensible-editor"}},
      {"then editor", {{"PATH", twoLast}}, {"editor"}},
      {"then vi", {{"PATH", viOnly}}, {"vi"}},
      {"the first directory that has one", {{"PATH", viOnly + ":" + twoLast}}, {"editor"}},
      {"a file that is no program", {{"PATH", notExecutable + ":" + viOnly}}, {"vi"}},
      {"none on PATH", {{"PATH", none}}, {}},
      {"no PATH", {}, {}},
  };
  // In 'the first directory that has one', fallback order outranks PATH order: vi-only comes
  // first, yet editor from two-last wins because editor is tried before vi.
  for (const Case& c : cases) {
    // Stands in for GetEnvironment: a name missing from the case's map is unset, so 'no PATH'
    // searches an empty PATH and finds nothing.
    const auto lookup = [&c](const char* name) -> std::optional<std::string> {
      const auto found = c.environment.find(name);
      if (found == c.environment.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(EditorCommand(lookup), c.command) << c.what;
  }
}

TEST(EditTextFileTest, TheEditorGetsItsWordsThenTheHostPathAsOneArgument) {
  TempDir dir;
  const std::string out = dir / "args";
  const std::string editor = dir / "edit";
  // The fake editor writes each argument on its own line to args and exits with 3, showing exactly
  // how the words and the path were split and that the status comes back.
  WriteBytes(editor, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + out + "'\nexit 3\n");
  SetMode(editor, 0755);
  // Working in dir means a shell that ran the $(touch x) name would create dir/x, which the last
  // check looks for.
  const testing::ScopedCurrentDirectory here(dir.path());
  const ScopedEnv visual("VISUAL", nullptr);
  // The quotes around x reach the editor literally as "'x'", because the value is split only at
  // blanks.
  const ScopedEnv editorVariable("EDITOR", (editor + " --wait -c 'x'").c_str());
  struct Case {
    std::string dosPath;
    std::string shownToEditor;
  };
  const Case cases[] = {
      {dir / "MY $(touch x); HEADER.HDR", dir / "MY $(touch x); HEADER.HDR"},
      // Relative: never read as one of the editor's options.
      {"-R.HDR", "./-R.HDR"},
      {"TUTOR_01.HDR", "./TUTOR_01.HDR"},
  };
  for (const Case& c : cases) {
    const EditResult edit = EditTextFile(c.dosPath);
    EXPECT_EQ(edit.command, (std::vector<std::string>{editor, "--wait", "-c", "'x'"}));
    EXPECT_TRUE(edit.program.started);
    EXPECT_EQ(edit.program.exitStatus, 3);
    EXPECT_EQ(ReadBytes(out), "--wait\n-c\n'x'\n" + c.shownToEditor + "\n") << c.dosPath;
  }
  // No file x shows the name went over as one argument and was never run by a shell.
  EXPECT_FALSE(testing::Exists(dir / "x"));
}

TEST(EditTextFileTest, TheTerminalIsHandedOverWhileTheEditorRuns) {
  TempDir dir;
  const std::string log = dir / "log";
  const auto note = [log](const char* what) {
    std::ofstream(log, std::ios::app) << what << "\n";
  };
  const std::string editor = dir / "edit";
  WriteBytes(editor, "#!/bin/sh\necho editor >> '" + log + "'\n");
  SetMode(editor, 0755);
  const ScopedEnv visual("VISUAL", editor.c_str());
  // Push registers a terminal change whose undo and redo append to the log, so the log shows it
  // undone before the editor runs and redone after.
  const int change = Terminal().Push([note] { note("undone"); }, [note] { note("redone"); });
  // Clears any pending redraw request, so the one checked later can only come from the edit.
  Terminal().TakeRedrawRequest();
  EditTextFile(dir / "A.HDR");
  EXPECT_EQ(ReadBytes(log), "undone\neditor\nredone\n");
  EXPECT_FALSE(Terminal().handedOver());
  EXPECT_TRUE(Terminal().TakeRedrawRequest()) << "the screen is drawn anew";
  Terminal().Release(change);
}

TEST(EditTextFileTest, NoEditorOrOneThatCannotStart) {
  TempDir dir;
  const std::string empty = ProgramsDir(dir, "empty", {});
  const ScopedEnv path("PATH", empty.c_str());
  const ScopedEnv visual("VISUAL", nullptr);
  {
    const ScopedEnv editor("EDITOR", nullptr);
    const EditResult edit = EditTextFile(dir / "A.HDR");
    EXPECT_TRUE(edit.command.empty());
    // With no command, nothing is started and the error is set to ENOENT.
    EXPECT_FALSE(edit.program.started);
  }
  {
    const ScopedEnv editor("EDITOR", "mavik-no-such-editor -x");
    const EditResult edit = EditTextFile(dir / "A.HDR");
    EXPECT_EQ(edit.command, (std::vector<std::string>{"mavik-no-such-editor", "-x"}));
    // The words come from EDITOR even though the program does not exist; starting it fails with
    // ENOENT's text.
    EXPECT_FALSE(edit.program.started);
    EXPECT_EQ(edit.program.ErrorText(), "No such file or directory");
  }
}

}  // namespace
}  // namespace platform
