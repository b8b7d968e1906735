// The tutorial and example headers in headers/ pass the viewer's checks and
// show their title with every sample area.
#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/check_command.h"
#include "viewer/header_view.h"
#include "viewer/test_support.h"

namespace viewer {
namespace {

namespace key = platform::key;
using testing::Dump;
using testing::FixedClock;
using testing::Installation;
using testing::Keys;
using testing::TimePicking;

const std::string kHeadersDir = std::string(MAVIK_SOURCE_DIR) + "/headers";

std::vector<std::string> ShippedHeaders() {
  std::vector<std::string> names;
  if (DIR* dir = opendir(kHeadersDir.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.size() > 4 && name.substr(name.size() - 4) == ".HDR") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}


TEST(ShippedHeadersTest, TheHintsTutorialAndExamplesAreThere) {
  const std::vector<std::string> names = ShippedHeaders();
  // TUTOR_01 is named by the list's hints, the examples by the last tutorial.
  for (const char* name : {"TUTOR_01.HDR", "BOXED.HDR", "CLASSIC.HDR", "SLIM.HDR"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

TEST(ShippedHeadersTest, EachPassesTheChecksAndShowsItsTitleWithEverySample) {
  for (const std::string& name : ShippedHeaders()) {
    SCOPED_TRACE(name);
    Installation install;
    install.WriteHeader(name, platform::testing::ReadBytes(kHeadersDir + "/" + name));
    for (int sample = 0; sample < 3; ++sample) {
      const auto result = install.Run(Keys({key::kEnter, key::kAltS}), FixedClock(TimePicking(sample)));
      ASSERT_TRUE(result.waitingForKey) << Dump(*result.screen);
      bool titleShown = false;
      for (int row = 4; row <= 18; ++row) {
        titleShown = titleShown || result.screen->RowText(row).find("Mavikline v2.1") != std::string::npos;
      }
      EXPECT_TRUE(titleShown) << Dump(*result.screen);
    }
  }
}

// Every shipped header leaves room for the widest value of each variable.
TEST(ShippedHeadersTest, NoneGivesAWarning) {
  std::vector<std::string> paths;
  for (const std::string& name : ShippedHeaders()) paths.push_back(kHeadersDir + "/" + name);
  ASSERT_FALSE(paths.empty());
  const CheckReport report = CheckTemplateFiles(paths);
  EXPECT_EQ(report.lines, std::vector<std::string>{});
  EXPECT_EQ(report.exitCode, 0);
}

}  // namespace
}  // namespace viewer
