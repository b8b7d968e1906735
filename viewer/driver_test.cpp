/*
 * Runs RunViewer against Installation folders and scripted keys, then inspects the headless
 * screen. The start tests cover the banner, each configuration failure message and how the
 * configuration path is resolved. The loop tests cover the ways out of the list, switching between
 * views, keys that are ignored in a view, and a break raised while the viewer waits for a key.
 */
#include "viewer/driver.h"


#include <gtest/gtest.h>

#include "platform/ctrl_break.h"
#include "platform/dos_path.h"
#include "viewer/test_support.h"

namespace viewer {
namespace {

using platform::key::kAltS;
using platform::key::kAltT;
using platform::key::kEnter;
using platform::key::kEsc;
using testing::CellText;
using testing::Dump;
using testing::FirstOtherAttr;
using testing::Installation;
using testing::Keys;
using testing::RowBytes;
using testing::RowsBlank;
using testing::RunViewerWith;

// The smallest accepted header: column 1 is a blank and the line holds the required @MAVIK@.
constexpr const char* kHeader = " @MAVIK@\r\n";

// Attribute 15 over the 28 title cells and 10 over the 48 credit cells mirror the colours
// ShowBanner uses; rows 2-3 stay blank until the list is drawn.
TEST(ViewerStartTest, BannerThenTheList) {
  Installation install;
  install.WriteHeader("MAVIK.HDR", kHeader);
  const auto result = install.Run({});
  ASSERT_TRUE(result.waitingForKey);
  const auto& screen = *result.screen;
  EXPECT_EQ(CellText(screen, 1, 1, 28), "Mavikline v2.1 Header Viewer");
  EXPECT_EQ(FirstOtherAttr(screen, 1, 1, 28, 15), 0);
  EXPECT_EQ(RowBytes(screen, 1).substr(30), "- see your custom headers before MAVIK uses them");
  EXPECT_EQ(FirstOtherAttr(screen, 31, 1, 48, 10), 0);
  EXPECT_FALSE(screen.cursorVisible());
  EXPECT_TRUE(RowsBlank(screen, 2, 3));
}

// One start case: a configuration file's bytes, or none, and the argument given.
struct StartFailure {
  const char* name;
  const char* configBytes;  // nullptr: no file
  const char* argument;     // run in the installation's folder
  std::vector<std::string> rows;  // "<here>": the installation's folder, "<up>": the one above
};

// Each case deletes MAVIK.CFG and creates a real SUB directory, so the "a directory" case names a
// directory rather than a missing file. ".MAVIK.CFG" and "...\MAVIK.CFG" are refused because their
// first part is neither "." nor "..", while ".\" and "./" get past the path checks and stop at the
// empty header list. "2.1 " fails because the version line must match exactly.
TEST(ViewerStartTest, FailuresShowTheirMessageAndEndWithCodeZero) {
  const std::vector<StartFailure> cases = {
      {"a name starting with a period", "2.1\r\n", ".MAVIK.CFG",
       {"Use a pathname that doesn't start with a '.' character."}},
      {"a directory starting with periods", "2.1\r\n", "...\\MAVIK.CFG",
       {"Use a pathname that doesn't start with a '.' character."}},
      // ./ and ../ are paths from here, taken as mavik takes them.
      {"dot and backslash", "2.1\r\nSam\r\nBBS\r\n", ".\\MAVIK.CFG", {"No header files (*.HDR) found."}},
      {"dot and slash", "2.1\r\nSam\r\nBBS\r\n", "./MAVIK.CFG", {"No header files (*.HDR) found."}},
      {"two dots, not found", nullptr, "../NONE/MAVIK.CFG",
       {"Could not find config. file \"../NONE/MAVIK.CFG\".", "'../NONE/MAVIK.CFG' was looked for as '<up>/NONE/MAVIK.CFG'."}},
      {"missing", nullptr, "NONE.CFG",
       {"Could not find config. file \"NONE.CFG\".", "'NONE.CFG' was looked for as '<here>/NONE.CFG'."}},
      {"a directory", nullptr, "SUB", {"Could not find config. file \"SUB\".", "'SUB' was looked for as '<here>/SUB'."}},
      {"empty file",
       "",
       "MAVIK.CFG",
       {"\"MAVIK.CFG\" is not compatible with Mavikline v2.1 Header Viewer.",
        "Please run MAVIKCFG.EXE to correct this problem."}},
      {"old version",
       "2.0\r\nSam\r\nBBS\r\n",
       "mavik.cfg",
       {"\"mavik.cfg\" is not compatible with Mavikline v2.1 Header Viewer.",
        "Please run MAVIKCFG.EXE to correct this problem."}},
      {"version with blank",
       "2.1 \r\n",
       "MAVIK.CFG",
       {"\"MAVIK.CFG\" is not compatible with Mavikline v2.1 Header Viewer.",
        "Please run MAVIKCFG.EXE to correct this problem."}},
      {"no headers", "2.1\r\nSam\r\nBBS\r\n", "MAVIK.CFG", {"No header files (*.HDR) found."}},
  };
  for (const StartFailure& c : cases) {
    SCOPED_TRACE(c.name);
    Installation install;
    install.Remove("MAVIK.CFG");
    platform::testing::MakeDirectory(install.Path("SUB"));
    if (c.configBytes != nullptr) install.WriteConfig(c.configBytes);
    const testing::ScopedCurrentDirectory inside(install.Path());
    std::vector<std::string> rows = c.rows;
    // The markers are replaced with real folders: a folder of "/tmp/i/" becomes "/tmp/i" for
    // <here> and "/tmp" for <up>.
    for (std::string& row : rows) {
      std::string folder = install.Path();
      if (folder.back() == '/') folder.pop_back();
      for (const auto& [mark, path] : {std::pair<std::string, std::string>{"<here>", folder},
                                       {"<up>", folder.substr(0, folder.rfind('/'))}}) {
        const std::size_t at = row.find(mark);
        if (at != std::string::npos) row.replace(at, mark.size(), path);
      }
    }
    ExpectEndedWithMessage(RunViewerWith({c.argument}, {}), rows);
  }
}

// Forty D's make the first message longer than 80 but no longer than 160 characters, so it fills
// row 4, continues on row 5, and pushes the second message down to row 6.
TEST(ViewerStartTest, AMessageWiderThanTheScreenGoesOnOnTheNextRow) {
  Installation install;
  install.WriteConfig("1.0\r\n");
  const std::string path = install.Path(std::string(40, 'D'));
  platform::testing::MakeDirectory(path);
  platform::testing::WriteBytes(path + "/MAVIK.CFG", "2.0\r\n");
  const auto result = RunViewerWith({path + "/MAVIK.CFG"}, {});
  const std::string first = "\"" + path + "/MAVIK.CFG\" is not compatible with Mavikline v2.1 Header Viewer.";
  ASSERT_GT(first.size(), 80u);
  ASSERT_LE(first.size(), 160u);
  EXPECT_EQ(CellText(*result.screen, 1, 4, 80) + RowBytes(*result.screen, 5), first);
  EXPECT_EQ(RowBytes(*result.screen, 6), "Please run MAVIKCFG.EXE to correct this problem.");
}

// The file exists, so the not-found check passes, but mode 0 stops it being opened, which leads to
// the "could not read" message.
TEST(ViewerStartTest, AConfigurationThatCannotBeReadIsNamed) {
  Installation install;
  ASSERT_TRUE(platform::testing::SetMode(install.Path(), 0755));
  ASSERT_TRUE(platform::testing::SetMode(install.ConfigPath(), 0));
  EXPECT_EQ(testing::Row4AsOrdinaryUser([&install] {
              const testing::ScopedCurrentDirectory inside(install.Path());
              return RunViewerWith({"MAVIK.CFG"}, {});
            }),
            "Could not read config. file \"MAVIK.CFG\".");
}

// MAVIK_DRIVES maps D: to the installation folder, so D:\MAVIK.CFG resolves there and the list
// shows THERE.HDR's display name on row 4.
TEST(ViewerStartTest, ConfigurationOnADosDriveListsThatFolder) {
  Installation install;
  install.WriteHeader("THERE.HDR", kHeader);
  platform::testing::ScopedEnv drives("MAVIK_DRIVES", ("D=" + install.Path()).c_str());
  const auto result = RunViewerWith({"D:\\MAVIK.CFG"}, {});
  ASSERT_TRUE(result.waitingForKey) << Dump(*result.screen);
  EXPECT_EQ(CellText(*result.screen, 2, 4, 10), " THERE    ");
}

TEST(ViewerStartTest, WithoutAnArgumentMavikCfgInTheCurrentDirectory) {
  Installation install;
  install.WriteHeader("HERE.HDR", kHeader);
  testing::ViewerResult result;
  {
    const testing::ScopedCurrentDirectory here(install.Path());
    result = RunViewerWith({}, Keys({kEnter}));
  }
  ASSERT_TRUE(result.waitingForKey) << Dump(*result.screen);
  EXPECT_EQ(CellText(*result.screen, 2, 4, 8), "@MAVIK@ ") << "the template view of HERE.HDR";
}

TEST(ViewerStartTest, OnlyTheFirstArgumentCounts) {
  Installation install;
  install.WriteHeader("ONE.HDR", kHeader);
  // The second argument would name a file that does not exist; the run still reaches the list
  // because only the first argument is read.
  const auto result = RunViewerWith({install.ConfigPath(), "..\\other.cfg"}, {});
  ASSERT_TRUE(result.waitingForKey) << Dump(*result.screen);
  EXPECT_EQ(CellText(*result.screen, 3, 4, 3), "ONE");
}

TEST(ViewerLoopTest, EscQAndF10InTheListClearTheScreenAndEnd) {
  Installation install;
  install.WriteHeader("MAVIK.HDR", kHeader);
  // Each exit key is pressed after Down, so leaving works with any entry selected; afterwards the
  // screen is blank and the cursor is visible at 1,1.
  for (const std::uint16_t way : {kEsc, platform::CharacterKey('q'), platform::CharacterKey('Q'), platform::key::kF10}) {
    SCOPED_TRACE(way);
    const auto result = install.Run(Keys({platform::key::kDown, way}));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.waitingForKey);
    EXPECT_TRUE(RowsBlank(*result.screen, 1, 25)) << Dump(*result.screen);
    EXPECT_EQ(result.screen->cursorColumn(), 1);
    EXPECT_EQ(result.screen->cursorRow(), 1);
    EXPECT_TRUE(result.screen->cursorVisible());
  }
  // In a view, q is no way out.
  const auto view = install.Run(Keys({kEnter, platform::CharacterKey('q')}));
  EXPECT_TRUE(view.waitingForKey);
}

TEST(ViewerLoopTest, ViewKeysSwitchAndEscReturnsToTheSameEntry) {
  Installation install;
  for (const char* name : {"A.HDR", "B.HDR", "C.HDR"}) install.WriteHeader(name, " @MAVIK@ @FANAME@\r\n");
  using platform::key::kDown;
  // Down selects B and Enter opens it; Alt-S, Alt-T and Alt-S switch between views, Up does
  // nothing in a view, and Esc returns to the list with B still drawn at 0x70 and A at 0x07.
  const auto result = install.Run(Keys({kDown, kEnter, kAltS, kAltT, kAltS, platform::key::kUp, kEsc}));
  ASSERT_TRUE(result.waitingForKey);
  const auto& screen = *result.screen;
  EXPECT_EQ(screen.At(15, 4).attr, 0x07) << "the list again";
  EXPECT_EQ(CellText(screen, 2, 5, 10), " B        ");
  EXPECT_EQ(FirstOtherAttr(screen, 2, 5, 10, 0x70), 0) << "B still selected\n" << Dump(screen);
  EXPECT_EQ(FirstOtherAttr(screen, 2, 4, 9, 0x07), 0);
}

TEST(ViewerLoopTest, OtherKeysInAViewDoNothing) {
  Installation install;
  install.WriteHeader("A.HDR", " @MAVIK@\r\n");
  const auto template1 = install.Run(Keys({kEnter}));
  // Every row after the extra keys must equal the rows after Enter alone.
  const auto pressed = install.Run(Keys({kEnter, platform::key::kDown, platform::key::kTab, 0x1E61, kEnter,
                                         platform::key::kF2, platform::key::kPageDown}));
  ASSERT_TRUE(pressed.waitingForKey);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(pressed.screen->RowText(row), template1.screen->RowText(row));
}

// A break while the program waits for a key.
class BreakingKeyboard final : public platform::Keyboard {
 public:
  // A break is raised and checked inside the key wait. The handler RunViewer installs ends the
  // run, so control should never reach the failure; the throw stops the script if it does.
  std::uint16_t NextKey(platform::TextScreen& screen) override {
    screen.BeforeInput();
    platform::RaiseBreak();
    platform::BreakCheck();
    ADD_FAILURE() << "the break handler returned";
    throw platform::testing::KeyScriptEnded{};
  }
};

TEST(ViewerLoopTest, ABreakWhileWaitingEndsAsEscDoes) {
  Installation install;
  install.WriteHeader("A.HDR", kHeader);
  auto screen = platform::OpenHeadlessScreen(25);
  BreakingKeyboard keyboard;
  // RunMain returns the run's exit code, which must be 0, as Esc gives; BreakPending is false
  // afterwards, so the break was consumed.
  const int code = platform::RunMain([&] { RunViewer(*screen, keyboard, {install.ConfigPath()}); });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(RowsBlank(*screen, 1, 25));
  EXPECT_TRUE(screen->cursorVisible());
  EXPECT_FALSE(platform::BreakPending());
}

}  // namespace
}  // namespace viewer
