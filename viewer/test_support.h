// Helpers for the viewer's unit tests: an installation folder with MAVIK.CFG
// and header files, a run of the viewer on a headless screen with scripted
// keys, and readers of the screen's cells.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/process.h"
#include "platform/test_dir.h"
#include "platform/test_keyboard.h"
#include "platform/test_screen.h"
#include "platform/text_screen.h"
#include "viewer/driver.h"
#include "viewer/header_list.h"
#include "viewer/header_view.h"

namespace viewer::testing {

using platform::testing::CellText;
using platform::testing::Dump;
using platform::testing::FirstOtherAttr;
using platform::testing::RowBytes;
using platform::testing::RowsBlank;

/// A key, and what happens to the world just before the program gets it.
struct Step {
  std::uint16_t key = 0;
  std::function<void()> before;
  /// The report when `key` is key::kMouse.
  platform::MouseEvent mouse{};
};

/// A keyboard that types steps; when they run out, the run stops (the screen
/// stays as the program left it).
class StepKeyboard final : public platform::Keyboard {
 public:
  explicit StepKeyboard(std::vector<Step> steps) : steps_(std::move(steps)) {}
  std::uint16_t NextKey(platform::TextScreen& screen) override {
    screen.BeforeInput();
    if (next_ == steps_.size()) throw platform::testing::KeyScriptEnded{};
    const Step& step = steps_[next_++];
    if (step.before) step.before();
    mouse_ = step.mouse;
    return step.key;
  }
  platform::MouseEvent LastMouse() const override { return mouse_; }
  std::size_t used() const { return next_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  platform::MouseEvent mouse_{};
};

/// Steps of plain keys.
inline std::vector<Step> Keys(std::initializer_list<std::uint16_t> keys) {
  std::vector<Step> steps;
  for (const std::uint16_t key : keys) steps.push_back(Step{key, nullptr});
  return steps;
}

/// A step of a mouse report.
inline Step Mouse(const platform::MouseEvent& mouse) { return Step{platform::key::kMouse, nullptr, mouse}; }

/// How a run ended.
struct ViewerResult {
  std::unique_ptr<platform::TextScreen> screen;
  int exitCode = -1;
  bool waitingForKey = false;  ///< the keys ran out: the program was still running
  std::size_t keysUsed = 0;
};

/// The clock of every test run unless a test says otherwise: 12 December
/// 2026, 14:05:30.
inline ViewerClock FixedClock(platform::DosTime time = {14, 5, 30}) {
  ViewerClock clock;
  clock.date = [] { return platform::DosDate{2026, 12, 12}; };
  clock.time = [time] { return time; };
  return clock;
}

/// A time of day at which a simulation picks the given sample area.
inline platform::DosTime TimePicking(int sample) {
  for (long seconds = 0; seconds < 86400; ++seconds) {
    if (PickSampleArea(seconds) == sample) {
      return platform::DosTime{static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                               static_cast<int>(seconds % 60)};
    }
  }
  ADD_FAILURE() << "no second picks sample " << sample;
  return {};
}

/// Runs the viewer on a 25-row headless screen.
inline ViewerResult RunViewerWith(const std::vector<std::string>& args, std::vector<Step> steps,
                                  ViewerClock clock = FixedClock(), int rows = 25) {
  ViewerResult result;
  result.screen = platform::OpenHeadlessScreen(rows);
  StepKeyboard keyboard(std::move(steps));
  result.exitCode = platform::RunMain([&] {
    try {
      RunViewer(*result.screen, keyboard, args, clock);
    } catch (const platform::testing::KeyScriptEnded&) {
      result.waitingForKey = true;
    }
  });
  result.keysUsed = keyboard.used();
  return result;
}

using platform::testing::ScopedCurrentDirectory;

/// A folder with MAVIK.CFG (version, sysop, BBS) and header files.
class Installation {
 public:
  Installation() { WriteConfig("2.1\r\nSam Sysop\r\nThe Test BBS\r\n1\r\n"); }
  std::string Path(std::string_view name = "") const { return dir_.path() + "/" + std::string(name); }
  std::string ConfigPath() const { return Path("MAVIK.CFG"); }
  void WriteConfig(std::string_view bytes) const { platform::testing::WriteBytes(ConfigPath(), bytes); }
  void WriteHeader(std::string_view name, std::string_view bytes) const {
    platform::testing::WriteBytes(Path(name), bytes);
  }
  void Remove(std::string_view name) const { std::remove(Path(name).c_str()); }
  /// Runs the viewer on this folder's MAVIK.CFG.
  ViewerResult Run(std::vector<Step> steps, ViewerClock clock = FixedClock()) const {
    return RunViewerWith({ConfigPath()}, std::move(steps), std::move(clock));
  }

 private:
  platform::testing::TempDir dir_;
};

/// The run ended with a message: `rows` in light red from row 4 on, the rest
/// blank, the cursor shown, exit code 0.
inline void ExpectEndedWithMessage(const ViewerResult& result, const std::vector<std::string>& rows) {
  const platform::TextScreen& screen = *result.screen;
  EXPECT_FALSE(result.waitingForKey);
  EXPECT_EQ(result.exitCode, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = 4 + static_cast<int>(i);
    EXPECT_EQ(RowBytes(screen, row), rows[i]) << Dump(screen);
    EXPECT_EQ(FirstOtherAttr(screen, 1, row, static_cast<int>(rows[i].size()), 12), 0);
  }
  EXPECT_TRUE(RowsBlank(screen, 4 + static_cast<int>(rows.size()), 25)) << Dump(screen);
  EXPECT_TRUE(screen.cursorVisible());
}

/// The selected header was refused: `rows` in light red from row 4 on, the
/// rest blank but for the hint on row 25, the viewer waiting for the key
/// that brings the list back.
inline void ExpectRefusedWithMessage(const ViewerResult& result, const std::vector<std::string>& rows) {
  const platform::TextScreen& screen = *result.screen;
  EXPECT_TRUE(result.waitingForKey);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = 4 + static_cast<int>(i);
    EXPECT_EQ(RowBytes(screen, row), rows[i]) << Dump(screen);
    EXPECT_EQ(FirstOtherAttr(screen, 1, row, static_cast<int>(rows[i].size()), 12), 0);
  }
  EXPECT_TRUE(RowsBlank(screen, 4 + static_cast<int>(rows.size()), 24)) << Dump(screen);
  EXPECT_EQ(RowBytes(screen, 25), " Press a key to return to the list.");
}

/// The index of the entry under the list's selection bar, -1 when there is
/// none or more than one.
inline int BarIndex(const platform::TextScreen& screen, int count) {
  int found = -1;
  for (int i = 0; i < count; ++i) {
    if (screen.At(GridColumn(i), GridRow(i)).attr != 0x70) continue;
    if (found != -1) return -1;
    found = i;
  }
  return found;
}

/// Row 4 as `viewer` leaves it, run as an ordinary user when the tests run
/// as root (root reads every file); "" when that fails.
inline std::string Row4AsOrdinaryUser(const std::function<ViewerResult()>& viewer) {
  return platform::testing::AsOrdinaryUser([&viewer] { return RowBytes(*viewer().screen, 4); });
}

}  // namespace viewer::testing
