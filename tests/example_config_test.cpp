// The example configuration that is installed beside the header templates
// works as it stands on an installation laid out as it expects.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "installation.h"

namespace fixtures {
namespace {

std::string ExampleConfig() {
  const std::string path = std::string(MAVIK_SOURCE_DIR) + "/examples/mavik.cfg";
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << "no example configuration at " << path;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ExampleConfigTest, SixteenDosLinesThatMavikAndMavikdelRunWith) {
  const std::string cfg = ExampleConfig();
  ASSERT_FALSE(cfg.empty());
  // DOS text: every line ends in CR LF, the first names the version.
  EXPECT_EQ(cfg.rfind("2.1\r\n", 0), 0u);
  std::size_t lines = 0;
  for (std::size_t i = 0; i < cfg.size(); ++i) {
    if (cfg[i] != '\n') continue;
    ++lines;
    EXPECT_TRUE(i > 0 && cfg[i - 1] == '\r') << "line " << lines << " does not end in CR LF";
  }
  EXPECT_EQ(lines, 16u);
  EXPECT_EQ(cfg.back(), '\n');

  Installation install;
  install.dir.MakeDir("c/RA/TXTFILES");
  const std::string list = "DOOM.ZIP     Shareware Doom\r\n";
  install.AddArea("Games", "GAMES", list);
  install.filesRa.Write(install.dir.Path("c/RA/FILES.RA"));
  install.dir.WriteFile("c/MAVIK/MAVIK.CFG", cfg);

  const RunResult mavik = install.Mavik().Run();
  EXPECT_EQ(mavik.exitCode, 0) << mavik.Describe();
  EXPECT_EQ(install.Log(), "");
  for (const char* output : {"MAVIK.ASC", "MAVIK.ANS", "MAVIK.ALL"}) {
    EXPECT_TRUE(install.dir.Exists(std::string("c/RA/TXTFILES/") + output)) << output;
  }
  // Keep Backup Files is on: the list as it was stays beside the new one.
  EXPECT_EQ(install.dir.ReadFile("c/GAMES/files.bak"), list);
  EXPECT_EQ(install.dir.ReadFile("c/GAMES/FILES.BBS").substr(9 * 80 + 1), list);

  Runner del(BinaryPath("mavikdel"));
  del.Args({"-2"}).WorkingDir(install.dir.Path("c/MAVIK")).Drives("C=" + install.dir.Path("c")).NoColor();
  const RunResult removed = del.Run();
  EXPECT_EQ(removed.exitCode, 0) << removed.Describe();
  EXPECT_EQ(install.dir.ReadFile("c/GAMES/FILES.BBS"), list);
}

}  // namespace
}  // namespace fixtures
