// BIOS codes of the character keys of a US PC keyboard.
#include "platform/key_codes.h"

#include <array>
#include <string_view>

namespace platform {

namespace {

// Scan code of the key that types each ASCII character (shifted or not);
// 0 for characters with no key of their own.
constexpr std::array<std::uint8_t, 128> kScanCodes = [] {
  std::array<std::uint8_t, 128> scan{};
  constexpr std::string_view kRowQ = "qwertyuiop";  // 10h-19h
  constexpr std::string_view kRowA = "asdfghjkl";   // 1Eh-26h
  constexpr std::string_view kRowZ = "zxcvbnm";     // 2Ch-32h
  for (std::size_t i = 0; i < kRowQ.size(); ++i) scan[static_cast<std::size_t>(kRowQ[i])] = static_cast<std::uint8_t>(0x10 + i);
  for (std::size_t i = 0; i < kRowA.size(); ++i) scan[static_cast<std::size_t>(kRowA[i])] = static_cast<std::uint8_t>(0x1E + i);
  for (std::size_t i = 0; i < kRowZ.size(); ++i) scan[static_cast<std::size_t>(kRowZ[i])] = static_cast<std::uint8_t>(0x2C + i);
  for (char ch = 'a'; ch <= 'z'; ++ch) {
    scan[static_cast<std::size_t>(ch - 'a' + 'A')] = scan[static_cast<std::size_t>(ch)];
    scan[static_cast<std::size_t>(ch - 'a' + 1)] = scan[static_cast<std::size_t>(ch)];  // Ctrl-letter
  }
  // The digit row, unshifted and shifted: 1 to 0 are 02h to 0Bh, - 0Ch, = 0Dh.
  constexpr std::string_view kDigits = "1234567890-=";
  constexpr std::string_view kShifted = "!@#$%^&*()_+";
  for (std::size_t i = 0; i < kDigits.size(); ++i) {
    scan[static_cast<std::size_t>(kDigits[i])] = static_cast<std::uint8_t>(0x02 + i);
    scan[static_cast<std::size_t>(kShifted[i])] = static_cast<std::uint8_t>(0x02 + i);
  }
  constexpr std::string_view kPunct = "[]{};:'\"`~\\|,<.>/?";
  constexpr std::array<std::uint8_t, 18> kPunctScan = {0x1A, 0x1B, 0x1A, 0x1B, 0x27, 0x27, 0x28, 0x28, 0x29,
                                                        0x29, 0x2B, 0x2B, 0x33, 0x33, 0x34, 0x34, 0x35, 0x35};
  static_assert(kPunct.size() == kPunctScan.size());
  for (std::size_t i = 0; i < kPunct.size(); ++i) scan[static_cast<std::size_t>(kPunct[i])] = kPunctScan[i];
  scan[' '] = 0x39;
  scan[0x08] = 0x0E;  // Backspace
  scan[0x09] = 0x0F;  // Tab
  scan[0x0D] = 0x1C;  // Enter
  scan[0x1B] = 0x01;  // Esc
  return scan;
}();

}  // namespace

std::uint16_t CharacterKey(std::uint8_t ch) {
  // DEL is what most terminals send for the Backspace key.
  if (ch == 0x7F) return key::kBackspace;
  const std::uint8_t scan = ch < kScanCodes.size() ? kScanCodes[ch] : 0;
  return static_cast<std::uint16_t>(scan << 8 | ch);
}

}  // namespace platform
