/*
 * Checks both drive-map parsers against tables of inputs, then the order of the drives files, then
 * ReadDriveMap end to end in a temporary config directory. Each case gives the expected map and
 * message as flat strings. The two Show helpers render a DriveMap and a message that way so they
 * can be compared.
 */
#include "platform/drive_map.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/test_dir.h"

namespace platform {
namespace {

using testing::MakeDirectory;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WriteBytes;

// Renders the mapped letters as "C=/x;" in letter order A to Z, so an expected string also pins
// down which slot each letter went to.
std::string Show(const DriveMap& drives) {
  std::string shown;
  for (std::size_t i = 0; i < drives.size(); ++i) {
    if (drives[i]) shown += std::string(1, static_cast<char>('A' + i)) + "=" + *drives[i] + ";";
  }
  return shown;
}

// Ends every message line with a newline, so a two-line problem compares as one string and no
// problem compares as the empty string.
std::string Show(const std::vector<std::string>& lines) {
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  return shown;
}

TEST(DriveMapTest, MavikDrivesEntriesAreLetterEqualsAbsolutePath) {
  struct Case {
    std::string value;
    std::string drives;   // what the sound entries map
    std::string problem;  // empty: none
  };
  const std::string expected = "is not LETTER=/absolute/path,\ne.g. MAVIK_DRIVES='C=/srv/bbs/c;D=/srv/cdrom'.\n";
  // The cases cover blanks and lowercase, a lone "/", a repeated letter, empty and separator-only
  // values, each kind of malformed entry, and a control byte that must come back escaped as \x1B.
  const Case cases[] = {
      {"C=/srv/bbs/c;D=/srv/cdrom", "C=/srv/bbs/c;D=/srv/cdrom;", ""},
      {" c = /srv/c/ ; d=/mnt/cd ;", "C=/srv/c;D=/mnt/cd;", ""},
      {"C=/", "C=/;", ""},
      {"C=/a;C=/b", "C=/b;", ""},  // the last entry of a letter counts
      {"", "", ""},
      {";;", "", ""},
      {"C:/srv/x", "", "MAVIK_DRIVES entry \"C:/srv/x\" " + expected},
      {"garbage", "", "MAVIK_DRIVES entry \"garbage\" " + expected},
      {"C=relative", "", "MAVIK_DRIVES entry \"C=relative\" " + expected},
      {"C=", "", "MAVIK_DRIVES entry \"C=\" " + expected},
      {"CD=/x", "", "MAVIK_DRIVES entry \"CD=/x\" " + expected},
      {"1=/x", "", "MAVIK_DRIVES entry \"1=/x\" " + expected},
      {"C=/c; junk ;D=x", "C=/c;", "MAVIK_DRIVES entry \"junk\" " + expected},  // the first is named
      {"\x1B[2J=/x", "", "MAVIK_DRIVES entry \"\\x1B[2J=/x\" " + expected},
  };
  for (const Case& c : cases) {
    const DriveMapReading reading = ParseDriveVariable(c.value);
    EXPECT_EQ(Show(reading.drives), c.drives) << "MAVIK_DRIVES='" << c.value << "'";
    EXPECT_EQ(Show(reading.problem), c.problem) << "MAVIK_DRIVES='" << c.value << "'";
  }
}

TEST(DriveMapTest, ADrivesFileHasOneEntryALineWithCommentsAndBlankLines) {
  struct Case {
    std::string text;
    std::string drives;
    std::string problem;
  };
  const std::string expected = "is not LETTER=/absolute/path,\ne.g. C=/srv/bbs/c (one drive a line, # starts a comment).\n";
  const Case cases[] = {
      {"C=/srv/bbs/c\nD=/srv/cdrom\n", "C=/srv/bbs/c;D=/srv/cdrom;", ""},
      {"# drives of the BBS\n\n  C = /srv/c\r\n\t# D=/old\nd=/mnt/cd", "C=/srv/c;D=/mnt/cd;", ""},
      {"", "", ""},
      {"C=/srv/c\n\ngarbage\nD=/d\n", "C=/srv/c;D=/d;", "/x/drives, line 3: \"garbage\" " + expected},
      {"#\nC:/srv/x\nC=relative\n", "", "/x/drives, line 2: \"C:/srv/x\" " + expected},
  };
  for (const Case& c : cases) {
    const DriveMapReading reading = ParseDriveFile(c.text, "/x/drives");
    EXPECT_EQ(Show(reading.drives), c.drives) << c.text;
    EXPECT_EQ(Show(reading.problem), c.problem) << c.text;
  }
}

TEST(DriveMapTest, TheUsersFileComesBeforeTheSystemOne) {
  struct Case {
    const char* xdg;
    const char* home;
    std::vector<std::string> files;
  };
  // An empty or relative XDG_CONFIG_HOME behaves like an unset one; with HOME unset too, only the
  // system file remains.
  const Case cases[] = {
      {"/cfg", "/home/u", {"/cfg/mavikline/drives", "/etc/mavikline/drives"}},
      {nullptr, "/home/u", {"/home/u/.config/mavikline/drives", "/etc/mavikline/drives"}},
      {"", "/home/u", {"/home/u/.config/mavikline/drives", "/etc/mavikline/drives"}},
      {"relative", "/home/u", {"/home/u/.config/mavikline/drives", "/etc/mavikline/drives"}},
      {nullptr, nullptr, {"/etc/mavikline/drives"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DriveFileCandidates(c.xdg, c.home, kSystemDriveFile), c.files)
        << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)") << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

// MAVIK_DRIVES wins over the file; without it the user's file is read.
TEST(DriveMapTest, ReadsTheVariableOrElseTheUsersFile) {
  TempDir dir;
  MakeDirectory(dir / "mavikline");
  WriteBytes(dir / "mavikline/drives", "C=/from/file\n");
  // The user's file is found through XDG_CONFIG_HOME pointing at the temporary directory, so the
  // system file is never reached.
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.path().c_str());
  {
    ScopedEnv drives("MAVIK_DRIVES", "C=/from/variable");
    EXPECT_EQ(Show(ReadDriveMap().drives), "C=/from/variable;");
  }
  {
    ScopedEnv drives("MAVIK_DRIVES", "");
    EXPECT_EQ(Show(ReadDriveMap().drives), "");  // set, if empty: no file is read
  }
  // With MAVIK_DRIVES unset, the user's file is the source.
  ScopedEnv drives("MAVIK_DRIVES", nullptr);
  EXPECT_EQ(Show(ReadDriveMap().drives), "C=/from/file;");
  if (geteuid() != 0) {  // root reads any file
    // Mode 0 leaves the file present but unreadable, so ReadDriveMap reports it with strerror's
    // text rather than falling back to the system file.
    ASSERT_EQ(chmod((dir / "mavikline/drives").c_str(), 0), 0);
    EXPECT_EQ(Show(ReadDriveMap().problem), dir / "mavikline/drives" + " could not be read: Permission denied.\n");
  }
}

}  // namespace
}  // namespace platform
