// mavik in a real terminal: tmux runs it, capture-pane reads the screen with
// its colours, and the cursor must be visible again when it ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "installation.h"

namespace fixtures {
namespace {

// The shell stays after mavik, so the pane shows the terminal as mavik left it;
// the exit level goes to a file.
std::string MavikCommand(const Installation& install) {
  return "cd " + install.dir.Path("c/MAVIK") + " && TERM=xterm-256color MAVIK_DRIVES=C=" + install.dir.Path("c") +
         " ASAN_OPTIONS=verify_asan_link_order=0 " + BinaryPath("mavik") + "; echo $? > " +
         install.dir.Path("status.tmp") + " && mv " + install.dir.Path("status.tmp") + " " + install.dir.Path("status") +
         "; sleep 60";
}

// The exit level once mavik has ended, "" after the time limit.
std::string WaitForExit(const Installation& install, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!install.dir.Exists("status")) {
    if (std::chrono::steady_clock::now() > end) return "";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return install.dir.ReadFile("status");
}

TEST(MavikTerminalTest, ColoursGlyphsAndTheCursorInARealTerminal) {
  Installation install;
  install.AddArea("Games", "GAMES", "A.ZIP        a\r\n", {{"A.ZIP", 1000, {2020, 1, 1}}});
  install.Write();
  Tmux tmux(install.dir.Path());
  if (!tmux.Available()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(tmux.Start(MavikCommand(install)));
  ASSERT_EQ(WaitForExit(install, std::chrono::seconds(30)), "0\n");
  const std::string screen = tmux.Capture(true);
  // The progress mark in yellow (bright), its text in bright white, the rules
  // in green, the area number in bright cyan; CP437 drawn as glyphs.
  EXPECT_NE(screen.find("\x1B[93m \u25A0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\x1B[97mCreate file area headers."), std::string::npos) << screen;
  EXPECT_NE(screen.find("\x1B[32m \u2500\u2500\u2500"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\x1B[96m   1 "), std::string::npos) << screen;
  EXPECT_EQ(tmux.Display("#{cursor_flag}"), "1\n");
}

TEST(MavikTerminalTest, CtrlCShowsTheCursorAgain) {
  Installation install;
  std::string list;
  while (list.size() < (40u << 20)) list += "F" + std::to_string(list.size()) + ".ZIP  x\r\n";
  install.AddArea("Huge", "HUGE", list);
  install.Write();
  Tmux tmux(install.dir.Path());
  if (!tmux.Available()) GTEST_SKIP() << "tmux is not installed";
  ASSERT_TRUE(tmux.Start(MavikCommand(install)));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!install.dir.Exists("c/HUGE/files.$$$") && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(tmux.Display("#{cursor_flag}"), "0\n") << "hidden while it runs";
  tmux.SendKeys("C-c");
  ASSERT_EQ(WaitForExit(install, std::chrono::seconds(60)), "2\n");
  EXPECT_EQ(tmux.Display("#{cursor_flag}"), "1\n");
  EXPECT_NE(tmux.Capture(true).find("Break detected.  Please review FILES.BBS file for area 1."), std::string::npos);
  EXPECT_TRUE(install.dir.ReadFile("c/HUGE/FILES.BBS") == list);
}

}  // namespace
}  // namespace fixtures
