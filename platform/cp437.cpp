// Code page 437 as Unicode: what a PC showed for each byte of its text screen.
#include "platform/cp437.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {

namespace {

// The control codes are the PC's glyphs, not commands: an ESC (27) in an area
// name shows as an arrow and never reaches the terminal as an escape.
constexpr std::array<const char*, 256> kCp437 = {
    /* 0x00 */ " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    /* 0x10 */ "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    /* 0x20 */ " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    /* 0x30 */ "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    /* 0x40 */ "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    /* 0x50 */ "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    /* 0x60 */ "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    /* 0x70 */ "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    /* 0x80 */ "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    /* 0x90 */ "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    /* 0xA0 */ "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    /* 0xB0 */ "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    /* 0xC0 */ "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    /* 0xD0 */ "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    /* 0xE0 */ "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    // 0xFF is the PC's no-break space: a blank on screen.
    /* 0xF0 */ "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",
};
static_assert(kCp437.size() == 256);

constexpr bool EveryByteHasAGlyph() {
  for (const char* glyph : kCp437) {
    if (glyph == nullptr || glyph[0] == '\0') return false;
  }
  return true;
}
static_assert(EveryByteHasAGlyph(), "a short initialiser list leaves bytes without a glyph");

}  // namespace

const char* Cp437Glyph(std::uint8_t ch) { return kCp437[ch]; }

std::string Cp437ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char ch : text) utf8 += kCp437[static_cast<std::uint8_t>(ch)];
  return utf8;
}

std::optional<std::uint8_t> Cp437ByteOf(std::string_view character) {
  // The glyph table read backwards; 0xFF's no-break space included.
  for (std::size_t ch = 0x80; ch < kCp437.size(); ++ch) {
    if (character == kCp437[ch]) return static_cast<std::uint8_t>(ch);
  }
  return std::nullopt;
}

}  // namespace platform
