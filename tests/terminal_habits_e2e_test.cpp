// The full-screen programs in an interactive shell under tmux, as a user
// with job control runs them: Ctrl-Z and fg, the window resized below and
// above the screen's size, mouse reporting asked for or not.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "installation.h"

namespace fixtures {
namespace {

using namespace std::chrono_literals;

struct Program {
  const char* name;
  const char* title;  ///< shown once the screen is up
  const char* leave;  ///< tmux keys that end it
};

const Program kPrograms[] = {
    {"mavikcfg", "Mavikline v2.1 Setup Program", "Escape a"},
    {"mavikvu", "Mavikline v2.1 Header Viewer", "q"},
};

// A folder both programs run in: a whole MAVIK.CFG and two headers.
struct Folder {
  TempDir dir;
  Folder() {
    dir.WriteFile("MAVIK.CFG",
                  "2.1\r\nSam Sysop\r\nThe Test BBS\r\nC:\\RA\r\n\r\nMISSING\r\n\r\n1\r\n2\r\n2\r\nC:\\RA\\MAVIK.ASC\r\n"
                  "C:\\RA\\MAVIK.ANS\r\nC:\\RA\\MAVIK.ALL\r\nC:\\RA\\MAVIK.TOP\r\n30\r\n1\r\n");
    dir.WriteFile("MAVIK.HDR", " =====\r\n @MAVIK@ @FANAME@\r\n =====\r\n");
    dir.WriteFile("PLAIN.HDR", " @MAVIK@\r\n");
  }
};

// Starts an interactive shell in tmux and the program in it as a job.
void StartInShell(Tmux& tmux, const Folder& folder, const Program& program, const std::string& env = "") {
  ASSERT_TRUE(tmux.Start("env -i PATH=/usr/bin:/bin HOME=/ TERM=screen PS1='ready$ ' bash --norc --noprofile -i"));
  ASSERT_TRUE(tmux.WaitFor("ready$")) << tmux.Capture();
  tmux.Type("cd " + Tmux::Quote(folder.dir.Path()) + " && TERM=xterm-256color ESCDELAY=25 " +
            "ASAN_OPTIONS=verify_asan_link_order=0 " + env + " " + Tmux::Quote(BinaryPath(program.name)));
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor(program.title)) << tmux.Capture();
  std::this_thread::sleep_for(300ms);
}

// A flag of tmux's view of the pane ("alternate_on"): "1" or "0".
std::string Flag(Tmux& tmux, const std::string& name) {
  std::string value = tmux.Display("#{" + name + "}");
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// Ends the program; Esc and a key after it go apart, so they are not one Alt key.
void Leave(Tmux& tmux, const Program& program) {
  std::istringstream keys(program.leave);
  for (std::string key; keys >> key;) {
    tmux.SendKeys(key);
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(tmux.WaitFor("ready$")) << tmux.Capture();
}

// Runs `body` on each program started in its own folder and shell.
void InEachProgram(const std::string& env, const std::function<void(Tmux&, const Program&)>& body) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    Folder folder;
    Tmux tmux(folder.dir.Path());
    StartInShell(tmux, folder, program, env);
    if (::testing::Test::HasFatalFailure()) return;
    body(tmux, program);
  }
}

std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

TEST(TerminalHabitsE2eTest, CtrlZGivesTheShellItsTerminalAndFgTheSameScreenBack) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  InEachProgram("", [](Tmux& tmux, const Program& program) {
    tmux.SendKeys("Down");
    std::this_thread::sleep_for(300ms);
    // The text, the cursor and the colours of every cell but blanks, whose
    // unseen foreground a redraw need not repeat.
    const std::string before = tmux.Capture();
    const std::string cursor = Flag(tmux, "cursor_flag") == "1" ? tmux.Display("#{cursor_x},#{cursor_y}") : "hidden";
    EXPECT_EQ(Flag(tmux, "mouse_any_flag"), "1") << "mouse reporting while the screen is shown";

    tmux.SendKeys("C-z");
    ASSERT_TRUE(tmux.WaitFor("Stopped")) << tmux.Capture();
    EXPECT_EQ(Flag(tmux, "alternate_on"), "0");
    EXPECT_EQ(Flag(tmux, "cursor_flag"), "1");
    EXPECT_EQ(Flag(tmux, "mouse_any_flag"), "0");
    tmux.Type("clear; stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo -e -icanon -e -echo | tr '\\n' ' '");
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitFor("icanon echo")) << tmux.Capture();
    EXPECT_EQ(tmux.Capture().find("-icanon"), std::string::npos) << tmux.Capture();
    EXPECT_EQ(tmux.Capture().find("-echo "), std::string::npos) << tmux.Capture();

    tmux.Type("fg");
    tmux.SendKeys("Enter");
    ASSERT_TRUE(tmux.WaitFor(program.title)) << tmux.Capture();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(tmux.Capture(), before) << "the same screen, cell for cell";
    EXPECT_EQ(Flag(tmux, "cursor_flag") == "1" ? tmux.Display("#{cursor_x},#{cursor_y}") : "hidden", cursor);
    EXPECT_EQ(Flag(tmux, "alternate_on"), "1");
    EXPECT_EQ(Flag(tmux, "mouse_any_flag"), "1");

    Leave(tmux, program);
    EXPECT_EQ(Flag(tmux, "alternate_on"), "0");
    EXPECT_EQ(Flag(tmux, "mouse_any_flag"), "0");
  });
}

TEST(TerminalHabitsE2eTest, ASmallWindowShowsANoticeAndABigOneTheScreenCentred) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  InEachProgram("", [](Tmux& tmux, const Program& program) {
    const std::string before = tmux.Capture(true);
    const std::vector<std::string> plain = Rows(tmux.Capture());

    tmux.Resize(70, 20);
    ASSERT_TRUE(tmux.WaitFor("Mavikline needs 80x25; this window is 70x20")) << tmux.Capture();
    const std::vector<std::string> notice = Rows(tmux.Capture());
    ASSERT_EQ(notice.size(), 20u);
    EXPECT_EQ(notice[9], std::string(13, ' ') + "Mavikline needs 80x25; this window is 70x20") << "centred";
    // Keys wait while the screen cannot be seen.
    tmux.SendKeys("Down Escape");
    std::this_thread::sleep_for(300ms);
    tmux.Resize(80, 25);
    ASSERT_TRUE(tmux.WaitFor(program.title)) << tmux.Capture();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(tmux.Capture(true), before);

    tmux.Resize(120, 40);
    ASSERT_TRUE(tmux.WaitFor(std::string(20, ' ') + plain[0].substr(0, 3))) << tmux.Capture();
    std::this_thread::sleep_for(300ms);
    const std::vector<std::string> big = Rows(tmux.Capture());
    ASSERT_EQ(big.size(), 40u);
    for (int row = 0; row < 40; ++row) {
      const bool inside = row >= 7 && row < 32;
      const std::string expected = inside && !plain[static_cast<std::size_t>(row - 7)].empty()
                                       ? std::string(20, ' ') + plain[static_cast<std::size_t>(row - 7)]
                                       : "";
      EXPECT_EQ(big[static_cast<std::size_t>(row)], expected) << "row " << row + 1;
    }
    Leave(tmux, program);
  });
}

TEST(TerminalHabitsE2eTest, MavikNoMouseAsksForNoMouseMode) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  InEachProgram("MAVIK_NO_MOUSE=1", [](Tmux& tmux, const Program& program) {
    EXPECT_EQ(Flag(tmux, "mouse_any_flag"), "0");
    EXPECT_EQ(Flag(tmux, "alternate_on"), "1");
    Leave(tmux, program);
  });
}

TEST(TerminalHabitsE2eTest, CtrlZInTheViewersEditorStopsTheJobAndFgGoesOnEditing) {
  if (!Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
  const Program& viewer = kPrograms[1];
  Folder folder;
  // Stops its whole job, as an editor does at Ctrl-Z, then edits the file.
  folder.dir.WriteFile("stop.sh",
                       "#!/bin/sh\nkill -TSTP 0\nfor file; do :; done\n"
                       "sed -i 's/@MAVIK@/@MAVIK@ resumed/' \"$file\"\n");
  ASSERT_EQ(chmod(folder.dir.Path("stop.sh").c_str(), 0755), 0);
  Tmux tmux(folder.dir.Path());
  StartInShell(tmux, folder, viewer, "VISUAL=./stop.sh");
  tmux.SendKeys("Down");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("ALT -  Simulate")) << tmux.Capture();
  tmux.SendKeys("E");
  ASSERT_TRUE(tmux.WaitFor("Stopped")) << tmux.Capture();
  EXPECT_EQ(Flag(tmux, "alternate_on"), "0");
  EXPECT_EQ(Flag(tmux, "mouse_any_flag"), "0");

  tmux.Type("fg");
  tmux.SendKeys("Enter");
  ASSERT_TRUE(tmux.WaitFor("@MAVIK@ resumed")) << tmux.Capture();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Flag(tmux, "alternate_on"), "1");
  EXPECT_EQ(Flag(tmux, "mouse_any_flag"), "1");
  EXPECT_NE(tmux.Capture().find(viewer.title), std::string::npos) << tmux.Capture();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitFor("= Select Header")) << tmux.Capture();
  Leave(tmux, viewer);
  EXPECT_EQ(Flag(tmux, "alternate_on"), "0");
  EXPECT_EQ(Flag(tmux, "mouse_any_flag"), "0");
}

}  // namespace
}  // namespace fixtures
