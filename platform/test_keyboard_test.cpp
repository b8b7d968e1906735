/*
 * Checks that a scripted keyboard returns the keys it was built with, then the typed text as
 * character keys, then the added key, in order, and throws KeyScriptEnded when none are left.
 */
#include "platform/test_keyboard.h"

#include <gtest/gtest.h>

namespace platform::testing {
namespace {

TEST(ScriptedKeyboardTest, TypesItsKeysInOrderThenSaysTheScriptEnded) {
  auto screen = platform::OpenHeadlessScreen(25);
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
}  // namespace platform::testing
