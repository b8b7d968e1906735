// BIOS key codes: 16 bits, the key's scan code high and its character low.
// Keys that type no character (arrows, function keys, Alt with a letter)
// have 00h as their character.
#pragma once

#include <cstdint>

namespace platform {

/// Every key a program or the key decoder names, by its BIOS code.
namespace key {
// Keys that type a control character.
inline constexpr std::uint16_t kEsc = 0x011B;
inline constexpr std::uint16_t kBackspace = 0x0E08;
inline constexpr std::uint16_t kTab = 0x0F09;
inline constexpr std::uint16_t kEnter = 0x1C0D;
inline constexpr std::uint16_t kShiftTab = 0x0F00;

// The cursor and editing keys.
inline constexpr std::uint16_t kHome = 0x4700;
inline constexpr std::uint16_t kUp = 0x4800;
inline constexpr std::uint16_t kPageUp = 0x4900;
inline constexpr std::uint16_t kLeft = 0x4B00;
inline constexpr std::uint16_t kRight = 0x4D00;
inline constexpr std::uint16_t kEnd = 0x4F00;
inline constexpr std::uint16_t kDown = 0x5000;
inline constexpr std::uint16_t kPageDown = 0x5100;
inline constexpr std::uint16_t kInsert = 0x5200;
inline constexpr std::uint16_t kDelete = 0x5300;

// Function keys; F11 and F12 came with the enhanced keyboard, hence their codes.
inline constexpr std::uint16_t kF1 = 0x3B00;
inline constexpr std::uint16_t kF2 = 0x3C00;
inline constexpr std::uint16_t kF3 = 0x3D00;
inline constexpr std::uint16_t kF4 = 0x3E00;
inline constexpr std::uint16_t kF5 = 0x3F00;
inline constexpr std::uint16_t kF6 = 0x4000;
inline constexpr std::uint16_t kF7 = 0x4100;
inline constexpr std::uint16_t kF8 = 0x4200;
inline constexpr std::uint16_t kF9 = 0x4300;
inline constexpr std::uint16_t kF10 = 0x4400;
inline constexpr std::uint16_t kF11 = 0x8500;
inline constexpr std::uint16_t kF12 = 0x8600;

// Alt with a letter: the letter key's scan code, no character.
inline constexpr std::uint16_t kAltQ = 0x1000;
inline constexpr std::uint16_t kAltW = 0x1100;
inline constexpr std::uint16_t kAltE = 0x1200;
inline constexpr std::uint16_t kAltR = 0x1300;
inline constexpr std::uint16_t kAltT = 0x1400;
inline constexpr std::uint16_t kAltY = 0x1500;
inline constexpr std::uint16_t kAltU = 0x1600;
inline constexpr std::uint16_t kAltI = 0x1700;
inline constexpr std::uint16_t kAltO = 0x1800;
inline constexpr std::uint16_t kAltP = 0x1900;
inline constexpr std::uint16_t kAltA = 0x1E00;
inline constexpr std::uint16_t kAltS = 0x1F00;
inline constexpr std::uint16_t kAltD = 0x2000;
inline constexpr std::uint16_t kAltF = 0x2100;
inline constexpr std::uint16_t kAltG = 0x2200;
inline constexpr std::uint16_t kAltH = 0x2300;
inline constexpr std::uint16_t kAltJ = 0x2400;
inline constexpr std::uint16_t kAltK = 0x2500;
inline constexpr std::uint16_t kAltL = 0x2600;
inline constexpr std::uint16_t kAltZ = 0x2C00;
inline constexpr std::uint16_t kAltX = 0x2D00;
inline constexpr std::uint16_t kAltC = 0x2E00;
inline constexpr std::uint16_t kAltV = 0x2F00;
inline constexpr std::uint16_t kAltB = 0x3000;
inline constexpr std::uint16_t kAltN = 0x3100;
inline constexpr std::uint16_t kAltM = 0x3200;

// The numeric keypad with Num Lock on: its scan code and the character it types.
inline constexpr std::uint16_t kPadStar = 0x372A;
inline constexpr std::uint16_t kPadMinus = 0x4A2D;
inline constexpr std::uint16_t kPadPlus = 0x4E2B;
inline constexpr std::uint16_t kPadPeriod = 0x532E;
inline constexpr std::uint16_t kPad0 = 0x5230;
inline constexpr std::uint16_t kPad1 = 0x4F31;
inline constexpr std::uint16_t kPad2 = 0x5032;
inline constexpr std::uint16_t kPad3 = 0x5133;
inline constexpr std::uint16_t kPad4 = 0x4B34;
inline constexpr std::uint16_t kPad5 = 0x4C35;
inline constexpr std::uint16_t kPad6 = 0x4D36;
inline constexpr std::uint16_t kPad7 = 0x4737;
inline constexpr std::uint16_t kPad8 = 0x4838;
inline constexpr std::uint16_t kPad9 = 0x4939;
// Keypad keys a PC keypad lacks, typed as the main keyboard's: the slash,
// the comma and the equals sign.
inline constexpr std::uint16_t kPadSlash = 0x352F;
inline constexpr std::uint16_t kPadComma = 0x332C;
inline constexpr std::uint16_t kPadEquals = 0x0D3D;

/// Not a key: a mouse report came (Keyboard::LastMouse). Scan code FFh
/// belongs to no key, so a screen that takes no mouse ignores it.
inline constexpr std::uint16_t kMouse = 0xFF00;
}  // namespace key

/// The BIOS code of a plain character key as typed ('a' gives 1E61h, 'A'
/// 1E41h, '1' 0231h, ' ' 3920h); characters without a key of their own get
/// scan code 0.
std::uint16_t CharacterKey(std::uint8_t ch);

/// The character of a key code: its low byte (00h for keys that type none).
constexpr std::uint8_t KeyCharacter(std::uint16_t code) { return static_cast<std::uint8_t>(code & 0xFF); }

/// True for a key that types no character: a cursor or function key, Alt
/// with a letter.
constexpr bool IsExtendedKey(std::uint16_t code) { return KeyCharacter(code) == 0 && (code >> 8) != 0; }

/// A key's one form: the enhanced keyboard gives its grey cursor and editing
/// keys E0h as their character (grey Up 48E0h), the same keys as those of
/// the keypad (Up 4800h).
constexpr std::uint16_t WithoutGreyMark(std::uint16_t code) {
  return KeyCharacter(code) == 0xE0 && (code >> 8) != 0 ? static_cast<std::uint16_t>(code & 0xFF00) : code;
}

}  // namespace platform
