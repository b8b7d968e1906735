#include "platform/dos_clock.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

// The clock is pinned with the faketime command, which only works on a fresh
// process: the test starts this binary again, and in that child this prints
// the DOS clock and ends before any test runs.
const bool kClockChild = [] {
  if (std::getenv("MAVIK_CLOCK_CHILD") == nullptr) return false;
  const DosDate date = GetDate();
  const DosTime time = GetTime();
  std::printf("%04d-%02d-%02d %02d:%02d\n", date.year, date.month, date.day, time.hour, time.minute);
  std::fflush(stdout);
  _exit(0);
}();

std::string ClockUnderFaketime(const std::string& zone, const std::string& stamp) {
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "(cannot find the test binary)";
  // The sanitizer runtime must come first among the libraries; faketime's
  // preload comes before it here, which is harmless.
  const std::string command = "MAVIK_CLOCK_CHILD=1 ASAN_OPTIONS=verify_asan_link_order=0 TZ='" + zone +
                              "' faketime '" + stamp + "' '" + std::string(self, static_cast<std::size_t>(length)) +
                              "' 2>&1";
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return "(cannot start the child)";
  std::string output;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, child) != nullptr) output += chunk;
  pclose(child);
  return output;
}

TEST(DosClockTest, DateAndTimeAreLocal) {
  if (std::system("command -v faketime >/dev/null 2>&1") != 0) GTEST_SKIP() << "faketime is not installed";
  ASSERT_FALSE(kClockChild);
  struct Case {
    const char* zone;
    const char* stamp;
    const char* expected;
  };
  // faketime reads the stamp as local time; a clock that used UTC would be
  // hours off in the zones away from Greenwich.
  const Case cases[] = {
      {"XYZ-5", "2003-01-05 00:30:00", "2003-01-05 00:30\n"},
      {"XYZ+3", "2000-02-29 12:30:00", "2000-02-29 12:30\n"},
      {"UTC0", "1999-12-31 23:59:00", "1999-12-31 23:59\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockUnderFaketime(c.zone, c.stamp), c.expected) << c.zone << " " << c.stamp;
  }
}

}  // namespace
}  // namespace platform
