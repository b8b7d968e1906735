/*
 * Checks CharacterKey against expected codes: 7Fh gives Backspace's 0E08h, Ctrl-A (01h) keeps the
 * A key's scan code 1Eh, and 82h, which has no key of its own, gets scan code 0.
 */
#include "platform/key_codes.h"

#include <gtest/gtest.h>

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
  // The character is printed as a number, so a failing control or high byte shows its value.
  for (const Case& c : kCases) EXPECT_EQ(CharacterKey(c.ch), c.code) << "character " << int{c.ch};
}

}  // namespace
}  // namespace platform
