#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace platform {
namespace {

TEST(KeyCodesTest, CharacterKeysCarryTheirPcScanCodes) {
  struct Case {
    std::uint8_t ch;
    std::uint16_t code;
  };
  constexpr Case kCases[] = {
      {'a', 0x1E61}, {'A', 0x1E41}, {'s', 0x1F73}, {'S', 0x1F53}, {'m', 0x326D}, {'1', 0x0231}, {'0', 0x0B30},
      {'!', 0x0221}, {' ', 0x3920}, {'\\', 0x2B5C}, {':', 0x273A}, {'.', 0x342E}, {'?', 0x353F}, {0x0D, 0x1C0D},
      {0x1B, 0x011B}, {0x08, 0x0E08}, {0x7F, 0x0E08}, {0x09, 0x0F09}, {0x01, 0x1E01}, {0x82, 0x0082},
  };
  for (const Case& c : kCases) EXPECT_EQ(CharacterKey(c.ch), c.code) << "character " << int{c.ch};
}

TEST(ScriptedKeyboardTest, TypesItsKeysInOrderThenSaysTheScriptEnded) {
  auto screen = OpenHeadlessScreen(25);
  ScriptedKeyboard keyboard{key::kDown};
  keyboard.Type("Ab");
  keyboard.Add(key::kEnter);
  EXPECT_EQ(keyboard.ReadKey(*screen), key::kDown);
  EXPECT_EQ(keyboard.ReadKey(*screen), 0x1E41);
  EXPECT_EQ(keyboard.ReadKey(*screen), 0x3062);
  EXPECT_EQ(keyboard.ReadKey(*screen), key::kEnter);
  EXPECT_THROW(keyboard.ReadKey(*screen), KeyScriptEnded);
}

}  // namespace
}  // namespace platform
