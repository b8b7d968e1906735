/*
 * Tests that the Save/Abort box draws over the help window, reads keys and clicks, and returns the
 * right choice. A ScriptedKeyboard feeds keys or mouse events to a headless 25-row screen. When
 * the script runs out it throws KeyScriptEnded, so a test with too few keys can still inspect what
 * was drawn. After a choice, the count of keys left shows that the box returned on exactly the
 * last one.
 */
#include "setup/save_box.h"

#include <vector>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "setup/test_support.h"

namespace setup {
namespace {

using testing::TextAt;
namespace key = platform::key;

// The attributes the cells are checked against; kInverse is the one the selected word carries.
constexpr std::uint8_t kBlue = 9, kGrey = 7, kInverse = 0x70, kWhite = 15;

// Rows 18 to 25 are first filled with 'h', so the checks tell what the box overwrote, cleared or
// left alone.
TEST(SaveBoxTest, DrawnOverTheHelpWindowWithSaveSelected) {
  auto screen = platform::OpenHeadlessScreen(25);
  for (int row = 18; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) screen->WriteCell(column, row, 'h', 0x0F);
  }
  platform::testing::ScriptedKeyboard keys{};
  // The empty script ends at the first key read, which comes after the whole box is drawn.
  EXPECT_THROW(RunSaveAbortBox(*screen, keys), platform::testing::KeyScriptEnded);
  EXPECT_FALSE(screen->cursorVisible());
  EXPECT_TRUE(TextAt(*screen, 27, 18, "\xD5" + std::string(25, '\xCD') + "\xB8", kBlue));
  EXPECT_TRUE(TextAt(*screen, 27, 19, "\xB3" + std::string(25, ' ') + "\xB3", kBlue));
  EXPECT_TRUE(TextAt(*screen, 27, 20, "\xB3    ", kBlue));
  EXPECT_TRUE(TextAt(*screen, 32, 20, "Save", kInverse));
  EXPECT_TRUE(TextAt(*screen, 36, 20, "/Abort Changes", kGrey));
  EXPECT_TRUE(TextAt(*screen, 50, 20, "   \xB3", kBlue));
  EXPECT_TRUE(TextAt(*screen, 27, 21, "\xB3" + std::string(25, ' ') + "\xB3", kBlue));
  EXPECT_TRUE(TextAt(*screen, 27, 22, "\xD4" + std::string(25, '\xCD') + "\xBE", kBlue));
  // Columns 1 to 26 of row 18 lie beside the frame, and no call of RunSaveAbortBox writes to them.
  EXPECT_TRUE(TextAt(*screen, 1, 18, std::string(26, 'h'), 0x0F)) << "the frame line beside the box stays";
  EXPECT_TRUE(testing::BlankAt(*screen, 1, 26, 19, 0x07)) << "the help window was cleared";
  EXPECT_TRUE(testing::BlankAt(*screen, 1, 80, 25, 0x07));
}

// Each case uses a fresh screen and keyboard, so a selection moved in one case cannot carry over
// into the next.
TEST(SaveBoxTest, KeysChooseSaveOrAbortOrGoBack) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> keys;
    BoxChoice choice;
  };
  // "Right, Right" shows that a second Right changes nothing. "other keys" shows that characters
  // and scan-only keys are ignored until Esc. The 0x4DE0 code must act as Right does.
  const Case cases[] = {
      {"Enter", {key::kEnter}, BoxChoice::kSave},
      {"Right, Enter", {key::kRight, key::kEnter}, BoxChoice::kAbort},
      {"Right, Right, Enter", {key::kRight, key::kRight, key::kEnter}, BoxChoice::kAbort},
      {"Right, Left, Enter", {key::kRight, key::kLeft, key::kEnter}, BoxChoice::kSave},
      {"Left, Enter", {key::kLeft, key::kEnter}, BoxChoice::kSave},
      {"S", {platform::CharacterKey('S')}, BoxChoice::kSave},
      {"s after Right", {key::kRight, platform::CharacterKey('s')}, BoxChoice::kSave},
      {"A", {platform::CharacterKey('A')}, BoxChoice::kAbort},
      {"a", {platform::CharacterKey('a')}, BoxChoice::kAbort},
      {"other keys, then Esc",
       {platform::CharacterKey('x'), key::kUp, key::kF2, platform::CharacterKey(' '), key::kEsc},
       BoxChoice::kBackToForm},
      {"grey Right of an enhanced keyboard", {0x4DE0, key::kEnter}, BoxChoice::kAbort},
  };
  for (const Case& c : cases) {
    auto screen = platform::OpenHeadlessScreen(25);
    platform::testing::ScriptedKeyboard keys{};
    for (const std::uint16_t code : c.keys) keys.Add(code);
    EXPECT_EQ(RunSaveAbortBox(*screen, keys), c.choice) << c.what;
    EXPECT_EQ(keys.left(), 0u) << c.what;
  }
}

// Presses at the first and last letters test the word bounds. Presses on the slash (36), after
// Abort (42), on row 19 and at column 31 choose nothing, and neither does a right-button press.
TEST(SaveBoxTest, AClickOnAChoiceTakesIt) {
  using platform::testing::Press;
  struct Case {
    const char* what;
    std::vector<platform::MouseEvent> mice;
    BoxChoice choice;
  };
  const Case cases[] = {
      {"Save", {Press(32, 20)}, BoxChoice::kSave},
      {"Save's last letter", {Press(35, 20)}, BoxChoice::kSave},
      {"Abort", {Press(37, 20)}, BoxChoice::kAbort},
      {"Abort's last letter", {Press(41, 20)}, BoxChoice::kAbort},
      {"beside the words, then Save", {Press(36, 20), Press(42, 20), Press(32, 19), Press(31, 20), Press(32, 20)},
       BoxChoice::kSave},
      {"the right button, then Abort", {Press(32, 20, platform::MouseEvent::Button::kRight), Press(40, 20)},
       BoxChoice::kAbort},
  };
  for (const Case& c : cases) {
    auto screen = platform::OpenHeadlessScreen(25);
    platform::testing::ScriptedKeyboard keys{};
    for (const platform::MouseEvent& mouse : c.mice) keys.Add(mouse);
    EXPECT_EQ(RunSaveAbortBox(*screen, keys), c.choice) << c.what;
    EXPECT_EQ(keys.left(), 0u) << c.what;
  }
}

// One Right and then the script's end leaves the highlight on Abort, with Save and " Changes" in
// grey.
TEST(SaveBoxTest, ArrowsMoveTheHighlight) {
  auto screen = platform::OpenHeadlessScreen(25);
  platform::testing::ScriptedKeyboard keys{key::kRight};
  EXPECT_THROW(RunSaveAbortBox(*screen, keys), platform::testing::KeyScriptEnded);
  EXPECT_TRUE(TextAt(*screen, 32, 20, "Save", kGrey));
  EXPECT_TRUE(TextAt(*screen, 37, 20, "Abort", kInverse));
  EXPECT_TRUE(TextAt(*screen, 42, 20, " Changes", kGrey));
}

// After Esc the title is back on row 18 in white, and rows 19 to 25 are blank in light grey.
TEST(SaveBoxTest, EscPutsTheHelpWindowTitleBack) {
  auto screen = platform::OpenHeadlessScreen(25);
  platform::testing::ScriptedKeyboard keys{key::kEsc};
  EXPECT_EQ(RunSaveAbortBox(*screen, keys), BoxChoice::kBackToForm);
  EXPECT_TRUE(TextAt(*screen, 27, 18, "[ Help And Example Window ]", kWhite));
  for (int row = 19; row <= 25; ++row) EXPECT_TRUE(testing::BlankAt(*screen, 1, 80, row, 0x07)) << row;
}

}  // namespace
}  // namespace setup
