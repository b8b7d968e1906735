#include "viewer/dos_names.h"

#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace viewer {
namespace {

TEST(DosNamesTest, NamesDosCanHoldAreUpperCasedOthersShortened) {
  struct Case {
    std::vector<std::string> onDisk;
    std::vector<std::string> dos;
  };
  const std::vector<Case> cases = {
      {{"mavik.hdr", "Tutor_01.Hdr", "A$B!.HDR"}, {"MAVIK.HDR", "TUTOR_01.HDR", "A$B!.HDR"}},
      {{"toolongname.hdr"}, {"TOOLON~1.HDR"}},
      {{"my header.hdr", "my header 2.hdr"}, {"MYHEAD~2.HDR", "MYHEAD~1.HDR"}},  // " 2" sorts before "."
      {{"x.y.hdr"}, {"XY~1.HDR"}},
      {{"caf\xC3\xA9.hdr"}, {"CAF__~1.HDR"}},
      {{"esc\x1B[2J.hdr"}, {"ESC__2~1.HDR"}},
      {{"a+b.hdr"}, {"A_B~1.HDR"}},
      {{".hdr"}, {"~1.HDR"}},
      // The short name passes over a name that is taken.
      {{"LONGNA~1.HDR", "longname1.hdr"}, {"LONGNA~1.HDR", "LONGNA~2.HDR"}},
      // Equal but for case: the lower-case spelling keeps the name, as the
      // generator finds "mavik.hdr" first; else the first in byte order.
      {{"MAVIK.HDR", "mavik.hdr"}, {"MAVIK~1.HDR", "MAVIK.HDR"}},
      {{"Mavik.Hdr", "MAVIK.HDR"}, {"MAVIK~1.HDR", "MAVIK.HDR"}},
      // Numbered in byte order of the names on disk, whatever order they come in.
      {{"second long.hdr", "second a.hdr"}, {"SECOND~2.HDR", "SECOND~1.HDR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.onDisk.front());
    EXPECT_EQ(DosNamesFor(c.onDisk), c.dos);
  }
}

TEST(DosNamesTest, TenAndMoreShortNamesGiveUpAStemCharacter) {
  std::vector<std::string> names;
  for (int i = 0; i < 11; ++i) names.push_back("longheader" + std::string(1, static_cast<char>('a' + i)) + ".hdr");
  const std::vector<std::string> dos = DosNamesFor(names);
  EXPECT_EQ(dos[0], "LONGHE~1.HDR");
  EXPECT_EQ(dos[8], "LONGHE~9.HDR");
  EXPECT_EQ(dos[9], "LONGH~10.HDR");
  EXPECT_EQ(dos[10], "LONGH~11.HDR");
}

// What every list of short names must be, whatever the names on disk.
void ExpectDosNamesSound(const std::vector<std::string>& onDisk) {
  const std::vector<std::string> dos = DosNamesFor(onDisk);
  ASSERT_EQ(dos.size(), onDisk.size());
  std::set<std::string> seen;
  for (std::size_t i = 0; i < dos.size(); ++i) {
    SCOPED_TRACE(onDisk[i]);
    const std::string& name = dos[i];
    EXPECT_TRUE(seen.insert(name).second) << "told apart: " << name;
    EXPECT_LE(DisplayNameOf(name).size(), 8u) << name;
    EXPECT_LE(name.size(), 12u) << name;
    for (const char ch : name) {
      const auto byte = static_cast<unsigned char>(ch);
      EXPECT_TRUE(byte > 0x20 && byte < 0x7F && !(ch >= 'a' && ch <= 'z')) << name;
    }
  }
}

TEST(DosNamesTest, AnyNamesGiveShortDistinctPrintableNames) {
  std::mt19937 random(20261213);
  const std::string alphabet = "aAbB~1 ._-+\x1B\xC3\xA9hdrHDR";
  for (int round = 0; round < 300; ++round) {
    std::set<std::string> names;
    const int count = 1 + static_cast<int>(random() % 40);
    while (static_cast<int>(names.size()) < count) {
      std::string name;
      const int length = static_cast<int>(random() % 14);
      for (int i = 0; i < length; ++i) name += alphabet[random() % alphabet.size()];
      names.insert(name + (random() % 2 ? ".hdr" : ".HDR"));
    }
    ExpectDosNamesSound(std::vector<std::string>(names.begin(), names.end()));
  }
}

}  // namespace
}  // namespace viewer
