// mavikvu as a user runs it: in a real terminal under tmux (keys sent, the
// screen read with its colours), without a terminal, with --help; and the
// shipped headers through mavik itself.
#include <gtest/gtest.h>
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "installation.h"

namespace fixtures {
namespace {

using namespace std::chrono_literals;

// A folder with MAVIK.CFG and headers; mavikvu runs in it under tmux. The
// shell writes the terminal's modes before and after, the viewer's process
// id and its exit code, then stays so the pane shows what the viewer left.
struct ViewerFolder {
  // Holds the config, the headers and every file the shell command leaves behind: pid, status,
  // status.tmp, modes.before and modes.after.
  TempDir dir;

  // The three headers give the list three rows, with MAVIK first; PLAIN.HDR carries the line "100%
  // plain", which the tests wait for and later edit.
  ViewerFolder() {
    dir.WriteFile("MAVIK.CFG", "2.1\r\nSam Sysop\r\nThe Test BBS\r\nC:\\RA\r\n");
    dir.WriteFile("MAVIK.HDR", " =====\r\n @MAVIK@ @FANAME@\r\n =====\r\n");
    dir.WriteFile("PLAIN.HDR", " @MAVIK@\r\n 100% plain\r\n");
    dir.WriteFile("TUTOR_01.HDR", " @MAVIK@\r\n");
  }

  // extraEnv lands inside the single-quoted sh -c script, so callers write '\'' to put a quote
  // into it. The inner sh writes its own $$ and then execs env, which execs mavikvu, so pid holds
  // the viewer's process id. The exit code goes to status.tmp and is renamed to status only after
  // modes.after is written, so a visible status means both files are complete; sleep 120 keeps the
  // pane open for reading.
  std::string Command(const std::string& extraEnv = "") const {
    const std::string status = dir.Path("status");
    return "cd " + Tmux::Quote(dir.Path()) + " && stty -g > modes.before; sh -c 'echo $$ > pid; exec env TERM=xterm-256color " +
           "ASAN_OPTIONS=verify_asan_link_order=0 " + extraEnv + " " + BinaryPath("mavikvu") + "'; echo $? > status.tmp" +
           "; stty -g > modes.after; mv status.tmp status; sleep 120";
  }

  // The exit code once mavikvu has ended, "" after the time limit.
  std::string WaitForExit(std::chrono::seconds limit = 30s) const {
    // Polls every 20 ms; the returned text keeps the newline that echo wrote, so a clean end reads
    // "0\n".
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!dir.Exists("status")) {
      if (std::chrono::steady_clock::now() > end) return "";
      std::this_thread::sleep_for(20ms);
    }
    return dir.ReadFile("status");
  }

  // Call only once the viewer's screen has shown: pid is written before the exec, so it exists by
  // then, while an earlier read could find it missing and std::stol would throw.
  pid_t Pid() const { return static_cast<pid_t>(std::stol(dir.ReadFile("pid"))); }
};

// A bare if, so GTEST_SKIP returns from the test body; it is used as a statement followed by its
// own semicolon.
#define SKIP_WITHOUT_TMUX() \
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed"

TEST(ViewerTerminalTest, ListViewsAndBackInARealTerminal) {
  SKIP_WITHOUT_TMUX();
  ViewerFolder folder;
  Tmux tmux(folder.dir.Path());
  // The command is the pane's own program, with no interactive shell around it.
  ASSERT_TRUE(tmux.Start(folder.Command()));
  ASSERT_TRUE(tmux.WaitFor("= View Selected Header")) << tmux.Capture();
  std::string screen = tmux.Capture(true);
  // The banner in bright white (code 97), found in the raw capture, which keeps escape sequences;
  // Capture() without true returns the text alone.
  EXPECT_NE(screen.find("\x1B[97mMavikline"), std::string::npos) << screen;
  // MAVIK first with its mark, under the bar: black on light grey.
  EXPECT_NE(screen.find("\x1B[30m\x1B[47m*MAVIK"), std::string::npos) << screen;
  EXPECT_NE(tmux.Capture().find("  PLAIN\n"), std::string::npos);
  // Display's output ends with a newline; "0 1" means a hidden cursor on the alternate screen.
  EXPECT_EQ(tmux.Display("#{cursor_flag} #{alternate_on}"), "0 1\n");

  // Down to PLAIN, Enter: the template view with its yellow triangles.
  tmux.SendKeys("Down");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Simulate")) << tmux.Capture();
  // Waiting for the header's own line as well makes sure the template is drawn, not only the key
  // bar.
  ASSERT_TRUE(tmux.WaitFor("100% plain"));
  screen = tmux.Capture(true);
  EXPECT_NE(screen.find("\x1B[93m\u25BA"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\x1B[93m\u25C4"), std::string::npos) << screen;
  EXPECT_NE(tmux.Capture().find("@MAVIK@"), std::string::npos);

  // Alt-S: the values and a sample entry in its colours.
  tmux.SendKeys("M-s");
  // The banner says "Mavikline v2.1" too: wait for the template's text to go
  // and the sample entry's description (each starts with "[downloads] ") to stand.
  ASSERT_TRUE(tmux.WaitForGone("@MAVIK@")) << tmux.Capture();
  ASSERT_TRUE(tmux.WaitFor("] ")) << tmux.Capture();
  screen = tmux.Capture(true);
  // In the text-only capture, no left-pointing triangle remains anywhere on the screen.
  EXPECT_EQ(tmux.Capture().find("\u25C4"), std::string::npos) << "the right-hand triangles went";
  EXPECT_NE(screen.find("\x1B[95m"), std::string::npos) << "the file size in light magenta\n" << screen;
  EXPECT_NE(screen.find("\x1B[36m["), std::string::npos) << "the description in cyan\n" << screen;

  // Alt-T: the template again.
  tmux.SendKeys("M-t");
  ASSERT_TRUE(tmux.WaitFor("@MAVIK@")) << tmux.Capture();
  const std::string text = tmux.Capture();
  // The search starts past "Header Viewer", so only a second "Mavikline v2.1" below the banner,
  // such as a substituted @MAVIK@, would fail it.
  EXPECT_EQ(text.find("Mavikline v2.1", text.find("Header Viewer")), std::string::npos) << text;

  // Esc: the list, PLAIN still selected.
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("= Select Header")) << tmux.Capture();
  // The pause lets the list finish drawing before the raw capture reads the bar's colours.
  std::this_thread::sleep_for(200ms);
  screen = tmux.Capture(true);
  EXPECT_NE(screen.find("\x1B[30m\x1B[47m PLAIN"), std::string::npos) << screen;
  // MAVIK keeps its mark, but the bar's light grey background has left it.
  EXPECT_EQ(screen.find("\x1B[47m*MAVIK"), std::string::npos) << screen;

  // Esc: out, on the normal screen with the cursor shown and the modes found.
  tmux.SendKeys("Escape");
  EXPECT_EQ(folder.WaitForExit(), "0\n");
  EXPECT_EQ(tmux.Display("#{cursor_flag} #{alternate_on}"), "1 0\n");
  // The stty -g output before and after must match byte for byte, so every terminal mode the
  // viewer changed was put back.
  EXPECT_EQ(folder.dir.ReadFile("modes.after"), folder.dir.ReadFile("modes.before"));
  EXPECT_EQ(tmux.Capture().find("Header Viewer"), std::string::npos) << tmux.Capture();
}

TEST(ViewerTerminalTest, ARefusedTemplateShowsItsMessageThenTheList) {
  SKIP_WITHOUT_TMUX();
  ViewerFolder folder;
  folder.dir.WriteFile("MAVIK.HDR", " =====\r\nX @MAVIK@\r\n");
  Tmux tmux(folder.dir.Path());
  ASSERT_TRUE(tmux.Start(folder.Command()));
  ASSERT_TRUE(tmux.WaitFor("= View Selected Header")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Press a key to return to the list.")) << tmux.Capture();
  const std::string message = tmux.Capture();
  // The two follow-up lines are indented 17 spaces, the length of "Invalid header - ", so they
  // line up under the first line's text.
  EXPECT_NE(message.find("Invalid header - Use only spaces or minus characters (' ' or '-') in column 1.\n"
                         "                 Fix column 1 of line 2.\n"
                         "                 File \"MAVIK.HDR\".\n"),
            std::string::npos)
      << message;
  // Any key, here x, dismisses the message.
  tmux.SendKeys("x");
  ASSERT_TRUE(tmux.WaitFor("= Select Header")) << tmux.Capture();
  std::this_thread::sleep_for(200ms);
  EXPECT_NE(tmux.Capture(true).find("\x1B[30m\x1B[47m*MAVIK"), std::string::npos) << tmux.Capture(true);
  // status appears only once mavikvu has exited, so its absence shows that the viewer is still
  // running.
  EXPECT_FALSE(folder.dir.Exists("status")) << "the viewer goes on";
}

// The terminal as tmux sees it: cursor shown, alternate screen, mouse reporting.
std::string TerminalState(Tmux& tmux) {
  // Three flags, each "1" or "0", followed by a newline: "0 1 1\n" while a screen is shown, "1 0
  // 0\n" once the terminal is handed back.
  return tmux.Display("#{cursor_flag} #{alternate_on} #{mouse_any_flag}");
}

// An editor for E: a script in the folder.
void WriteEditor(const ViewerFolder& folder, const std::string& script) {
  folder.dir.WriteFile("edit.sh", "#!/bin/sh\n" + script);
  // 0755 makes the script executable, because the viewer runs it as a command; a failed chmod
  // stops the test here.
  ASSERT_EQ(chmod(folder.dir.Path("edit.sh").c_str(), 0755), 0);
}

// The viewer ended with code 0 and left the terminal as the shell gave it.
void ExpectEndedAsFound(const ViewerFolder& folder, Tmux& tmux) {
  EXPECT_EQ(folder.WaitForExit(), "0\n");
  // Cursor shown, normal screen, and mouse reporting off.
  EXPECT_EQ(TerminalState(tmux), "1 0 0\n");
  EXPECT_EQ(folder.dir.ReadFile("modes.after"), folder.dir.ReadFile("modes.before"));
}

TEST(ViewerTerminalTest, EOpensTheEditorOnTheNormalScreenAndTheViewShowsTheChange) {
  SKIP_WITHOUT_TMUX();
  ViewerFolder folder;
  // Notes the terminal's modes and its arguments, waits for the test's go,
  // then changes the file as a sysop would.
  WriteEditor(folder,
              "stty -g > modes.editor\necho \"editing $*\"\n"
              "while [ ! -e go ]; do sleep 0.05; done\nfor file; do :; done\n"
              "sed -i 's/100% plain/100% EDITED/' \"$file\"\n");
  Tmux tmux(folder.dir.Path());
  // Each '\'' closes the sh -c quoting, adds a quote and reopens it, so the inner shell sees
  // EDITOR='./edit.sh --wait' as one value; VISUAL is set empty beside it.
  ASSERT_TRUE(tmux.Start(folder.Command("VISUAL= EDITOR='\\''./edit.sh --wait'\\''")));
  ASSERT_TRUE(tmux.WaitFor("= View Selected Header")) << tmux.Capture();
  tmux.SendKeys("Down");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("100% plain")) << tmux.Capture();
  tmux.SendKeys("E");
  // The editor got --wait before the file, so EDITOR's value was split into a command and its
  // argument; the file came as ./PLAIN.HDR, the row chosen with Down.
  ASSERT_TRUE(tmux.WaitFor("editing --wait ./PLAIN.HDR")) << tmux.Capture();
  // The editor has the terminal as the shell gave it to the viewer.
  EXPECT_EQ(TerminalState(tmux), "1 0 0\n");
  EXPECT_EQ(folder.dir.ReadFile("modes.editor"), folder.dir.ReadFile("modes.before"));
  // Creating go ends the script's wait loop; its for loop has left $file set to the last argument,
  // the header's path, which sed then edits.
  folder.dir.WriteFile("go", "");

  ASSERT_TRUE(tmux.WaitFor("100% EDITED")) << tmux.Capture();
  std::this_thread::sleep_for(200ms);
  // Back in the viewer: the cursor is hidden, and the alternate screen and mouse reporting are on
  // again.
  EXPECT_EQ(TerminalState(tmux), "0 1 1\n");
  const std::string view = tmux.Capture();
  EXPECT_NE(view.find("Mavikline v2.1 Header Viewer"), std::string::npos) << view;
  EXPECT_NE(view.find("ALT -  Simulate  Template"), std::string::npos) << view;
  // The editor's "editing" line would survive only if the viewer redrew just part of the screen.
  EXPECT_EQ(view.find("editing"), std::string::npos) << "the whole screen is drawn again\n" << view;
  // Keys work as before: the simulation, the list, and out.
  tmux.SendKeys("M-s");
  ASSERT_TRUE(tmux.WaitForGone("@MAVIK@")) << tmux.Capture();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("= Select Header")) << tmux.Capture();
  // q leaves from the list, as Escape does in the other tests.
  tmux.SendKeys("q");
  ExpectEndedAsFound(folder, tmux);
}

TEST(ViewerTerminalTest, CtrlCInTheEditorEndsTheEditorNotTheViewer) {
  SKIP_WITHOUT_TMUX();
  ViewerFolder folder;
  // The script sleeps instead of waiting for a file, so only a signal ends it early.
  WriteEditor(folder, "echo \"editing $1\"\nsleep 60\n");
  Tmux tmux(folder.dir.Path());
  ASSERT_TRUE(tmux.Start(folder.Command("VISUAL=./edit.sh")));
  ASSERT_TRUE(tmux.WaitFor("= View Selected Header")) << tmux.Capture();
  // Lowercase e on the list opens the selected header, MAVIK.HDR in the first row.
  tmux.SendKeys("e");
  ASSERT_TRUE(tmux.WaitFor("editing ./MAVIK.HDR")) << tmux.Capture();
  // Ctrl-C while the editor holds the terminal; the viewer must survive it and return to its list.
  tmux.SendKeys("C-c");
  ASSERT_TRUE(tmux.WaitFor("= Select Header")) << tmux.Capture();
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(folder.dir.Exists("status")) << "the viewer goes on";
  EXPECT_EQ(TerminalState(tmux), "0 1 1\n");
  // The bar is back on MAVIK, the row that was selected when the editor started.
  EXPECT_NE(tmux.Capture(true).find("\x1B[30m\x1B[47m*MAVIK"), std::string::npos) << tmux.Capture(true);
  // And Ctrl-C is the viewer's own again: its way out.
  tmux.SendKeys("C-c");
  // The viewer's own Ctrl-C exit must also end with code 0 and the terminal restored.
  ExpectEndedAsFound(folder, tmux);
}

TEST(ViewerTerminalTest, AFailureMessageStaysReadableAfterTheEnd) {
  SKIP_WITHOUT_TMUX();
  ViewerFolder folder;
  Tmux tmux(folder.dir.Path());
  ASSERT_TRUE(tmux.Start(folder.Command()));
  ASSERT_TRUE(tmux.WaitFor("= View Selected Header")) << tmux.Capture();
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("Simulate")) << tmux.Capture();
  for (const char* name : {"MAVIK.HDR", "PLAIN.HDR", "TUTOR_01.HDR"}) {
    // Every header vanishes while the view is open, so the return to the list finds none.
    ASSERT_EQ(unlink(folder.dir.Path(name).c_str()), 0);
  }
  tmux.SendKeys("Escape");
  // Finding no headers still ends with code 0.
  EXPECT_EQ(folder.WaitForExit(), "0\n");
  EXPECT_EQ(tmux.Display("#{cursor_flag} #{alternate_on}"), "1 0\n");
  const std::string message = "No header files (*.HDR) found.";
  EXPECT_NE(tmux.Capture().find(message), std::string::npos) << tmux.Capture();
  // The message's colour code survives in the raw capture of the normal screen after the viewer
  // has gone.
  EXPECT_NE(tmux.Capture(true).find("\x1B[91mNo header"), std::string::npos) << "in light red\n" << tmux.Capture(true);
  EXPECT_EQ(folder.dir.ReadFile("modes.after"), folder.dir.ReadFile("modes.before"));
}

// --check is run outside tmux and reports its findings on standard output.
TEST(ViewerCheckTest, CheckWithoutATerminal) {
  TempDir dir;
  dir.WriteFile("CLEAN.HDR", " @MAVIK@\r\n");
  dir.WriteFile("DATE.HDR", " @MAVIK@\r\n @DT@ @TM@\r\n");
  dir.WriteFile("BAD.HDR", "X@MAVIK@\r\n");
  struct Case {
    std::vector<std::string> files;
    std::string out;
    int exitCode;
  };
  // In these cases, 0 means clean, 1 means a warning and 2 means an error; each finding is printed
  // as file:line:column.
  const Case cases[] = {
      {{"CLEAN.HDR"}, "", 0},
      {{"CLEAN.HDR", "DATE.HDR"}, "DATE.HDR:2:2: warning: @DT@ can cover columns 2-9 and overwrite @TM@\n", 1},
      {{"BAD.HDR", "CLEAN.HDR"},
       "BAD.HDR:1:1: error: Use only spaces or minus characters (' ' or '-') in column 1.\n", 2},
  };
  for (const Case& c : cases) {
    Runner runner(BinaryPath("mavikvu"));
    runner.WorkingDir(dir.Path()).Arg("--check");
    // Files are passed in the case's order; in the last case only BAD.HDR's error is printed,
    // although CLEAN.HDR follows it.
    for (const std::string& file : c.files) runner.Arg(file);
    const RunResult result = runner.Run();
    EXPECT_EQ(result.exitCode, c.exitCode) << result.Describe();
    EXPECT_EQ(result.out, c.out) << result.Describe();
  }
}

TEST(ViewerTerminalTest, SigtermOrCtrlCWhileWaitingLeavesTheTerminalAsFound) {
  SKIP_WITHOUT_TMUX();
  // The same run happens twice, ending the viewer once by signal and once by key.
  for (const bool ctrlC : {false, true}) {
    SCOPED_TRACE(ctrlC ? "Ctrl-C" : "SIGTERM");
    ViewerFolder folder;
    Tmux tmux(folder.dir.Path());
    ASSERT_TRUE(tmux.Start(folder.Command()));
    ASSERT_TRUE(tmux.WaitFor("= View Selected Header")) << tmux.Capture();
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Simulate"));
    if (ctrlC) {
      tmux.SendKeys("C-c");
    } else {
      // The pid file holds mavikvu's own id, so the signal reaches the viewer directly rather than
      // the sh that started it.
      ASSERT_EQ(kill(folder.Pid(), SIGTERM), 0);
    }
    // Both ways count as a normal end, with code 0.
    EXPECT_EQ(folder.WaitForExit(), "0\n");
    EXPECT_EQ(tmux.Display("#{cursor_flag} #{alternate_on}"), "1 0\n");
    EXPECT_EQ(folder.dir.ReadFile("modes.after"), folder.dir.ReadFile("modes.before"));
    // Nothing of the view is left on the pane after the terminal is handed back.
    EXPECT_EQ(tmux.Capture().find("Simulate"), std::string::npos) << tmux.Capture();
  }
}

TEST(ViewerTerminalTest, WaitingForAKeyUsesNoCpu) {
  SKIP_WITHOUT_TMUX();
  ViewerFolder folder;
  Tmux tmux(folder.dir.Path());
  ASSERT_TRUE(tmux.Start(folder.Command()));
  ASSERT_TRUE(tmux.WaitFor("= View Selected Header")) << tmux.Capture();
  // Read once; the same process serves both the list and the view.
  const pid_t pid = folder.Pid();
  for (const char* where : {"list", "view"}) {
    SCOPED_TRACE(where);
    std::this_thread::sleep_for(300ms);  // the screen drawn, the program settled in its wait
    // The assertion treats a negative reading as the process being gone.
    const long before = CpuTicks(pid);
    ASSERT_GE(before, 0) << "no such process: " << pid;
    std::this_thread::sleep_for(2s);
    // Unchanged ticks over two idle seconds mean the wait blocks instead of polling.
    EXPECT_EQ(CpuTicks(pid), before);
    // The first pass moves from the list into the view; the second sends Enter in the view, where
    // "Simulate" is already shown.
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitFor("Simulate"));
  }
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("= Select Header"));
  tmux.SendKeys("Escape");
  EXPECT_EQ(folder.WaitForExit(), "0\n");
}

TEST(ViewerTerminalTest, BytesFromFilesAreGlyphsNotCommands) {
  SKIP_WITHOUT_TMUX();
  ViewerFolder folder;
  // The BBS name read from the config holds a clear-screen sequence and a title-setting sequence
  // ended by BEL.
  folder.dir.WriteFile("MAVIK.CFG", "2.1\r\nSam\r\nEvil \x1B[2J\x1B]2;owned\x07 BBS\r\n");
  // The header adds a colour sequence and a byte above 127 to its own text.
  folder.dir.WriteFile("MAVIK.HDR", " @MAVIK@\r\n @BBS@\r\n \x1B[31mred\xB0\r\n");
  Tmux tmux(folder.dir.Path());
  // NO_COLOR=1 reaches the viewer's environment through Command.
  ASSERT_TRUE(tmux.Start(folder.Command("NO_COLOR=1")));
  ASSERT_TRUE(tmux.WaitFor("= View Selected Header")) << tmux.Capture();
  // Under NO_COLOR the bar is reverse video, and nothing else is coloured.
  std::string screen = tmux.Capture(true);
  // When colours are off, reverse video (code 7) marks the bar.
  EXPECT_NE(screen.find("\x1B[7m*MAVIK"), std::string::npos) << screen;
  // No escape starting with 9 appears, such as the 97 the banner uses when colours are on.
  EXPECT_EQ(screen.find("\x1B[9"), std::string::npos) << screen;
  tmux.SendKeys("Enter");
  tmux.SendKeys("M-s");
  ASSERT_TRUE(tmux.WaitFor("Mavikline v2.1 ")) << tmux.Capture();
  const std::string text = tmux.Capture();
  // ESC shows as a left arrow and BEL as a bullet, so the sequences reach the screen as plain
  // text.
  EXPECT_NE(text.find("Evil \u2190[2J\u2190]2;owned\u2022 BBS"), std::string::npos) << text;
  // The byte 0xB0 is drawn as a light shade block.
  EXPECT_NE(text.find("\u2190[31mred\u2591"), std::string::npos) << text;
  // The title sequence never reached tmux, so the pane title did not become "owned".
  EXPECT_EQ(tmux.Display("#{pane_title}").find("owned"), std::string::npos);
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("= Select Header"));
  tmux.SendKeys("Escape");
  EXPECT_EQ(folder.WaitForExit(), "0\n");
}

TEST(ViewerProgramTest, WithoutATerminalOneLineAndCodeOne) {
  ViewerFolder folder;
  // Run by Runner outside tmux, with the folder's config and headers in place.
  const RunResult result = Runner(BinaryPath("mavikvu")).WorkingDir(folder.dir.Path()).Run();
  EXPECT_EQ(result.exitCode, 1) << result.Describe();
  EXPECT_EQ(result.out, "");
  ASSERT_FALSE(result.err.empty());
  // Exactly one newline, so the error is a single line.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  // rfind from position 0 works as a starts-with test.
  EXPECT_EQ(result.err.rfind("mavikvu: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("terminal"), std::string::npos) << result.err;
}

TEST(ViewerProgramTest, HelpAndVersionTouchNoFile) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    TempDir empty;
    // A fresh, empty folder is the working directory, so any file the option created would show up
    // in List().
    const RunResult result = Runner(BinaryPath("mavikvu")).Arg(option).WorkingDir(empty.Path()).Run();
    EXPECT_EQ(result.exitCode, 0) << result.Describe();
    EXPECT_TRUE(empty.List().empty());
    if (std::string(option) == "--help") {
      // Each text must appear somewhere in the help output.
      for (const char* text : {"Usage: mavikvu [CONFIG]", "MAVIK_DRIVES", "NO_COLOR", "TERM", "ESCDELAY", "TZ",
                               "Alt-S", "Alt-T", "Exit status"}) {
        EXPECT_NE(result.out.find(text), std::string::npos) << text;
      }
    } else {
      EXPECT_EQ(result.out.rfind("mavikvu (Mavikline) 2.1\n", 0), 0u) << result.out;
    }
  }
}

std::vector<std::string> ShippedHeaders() {
  std::vector<std::string> names;
  const std::string directory = std::string(MAVIK_SOURCE_DIR) + "/headers";
  // A folder that cannot be opened gives an empty list, which the test then fails on.
  if (DIR* dir = opendir(directory.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      // Only names longer than four characters that end in upper-case .HDR count, so ".HDR" alone
      // and lower-case .hdr files are skipped.
      if (name.size() > 4 && name.substr(name.size() - 4) == ".HDR") names.push_back(name);
    }
    closedir(dir);
  }
  // readdir gives no set order; sorting keeps the trace order the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ShippedHeadersInMavikTest, MavikTakesEachAsMavikHdr) {
  const std::vector<std::string> names = ShippedHeaders();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::ifstream in(std::string(MAVIK_SOURCE_DIR) + "/headers/" + name, std::ios::binary);
    // Read in binary, so CR LF pairs stay as written.
    const std::string hdr((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(hdr.empty());
    Installation install;
    // Each header gets a fresh Installation with header style "3" and the shipped file as its
    // MAVIK.HDR.
    install.cfg.headerStyle = "3";
    // An area name of the longest kind the fixtures write.
    const std::string list = "A.ZIP        a file\r\n";
    install.AddArea("Utilities: Archivers & Viewers", "UTILS", list, {{"A.ZIP", 12345, {2020, 1, 1}}},
                    250);
    install.dir.WriteFile("c/MAVIK/MAVIK.HDR", hdr);
    install.Write();
    // mavik must accept the header and exit with code 0.
    const RunResult result = install.Mavik().Run();
    ASSERT_EQ(result.exitCode, 0) << result.Describe() << install.Log();
    const std::string written = install.dir.ReadFile("c/UTILS/FILES.BBS");
    // Header lines are counted by their LF, one per line.
    const std::size_t lines = static_cast<std::size_t>(std::count(hdr.begin(), hdr.end(), '\n'));
    // For example, a 3-line header takes 3 × 80 + 1 = 241 bytes, and the listing starts at byte
    // 241.
    const std::size_t headerBytes = lines * 80 + 1;  // 78 characters and CR LF a line, and the end mark
    ASSERT_GE(written.size(), headerBytes + list.size());
    // The area's own listing follows the header unchanged.
    EXPECT_EQ(written.substr(headerBytes), list);
    EXPECT_EQ(written[lines * 80 - 2], '\xFF') << "the end mark after the last line";
    EXPECT_NE(written.substr(0, headerBytes).find("Mavikline v2.1"), std::string::npos);
    // Only headers that use @FANAME@ must show the area name, checked here by its first word.
    if (hdr.find("FANAME@") != std::string::npos) {
      EXPECT_NE(written.substr(0, headerBytes).find("Utilities"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace fixtures
