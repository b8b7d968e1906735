// Code page 437, the PC's character set, as Unicode and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The UTF-8 glyph of a CP437 byte (box drawing, 254 a square, 1-31 and 127
/// their PC glyphs), so no byte from a file reaches the terminal raw.
const char* Cp437Glyph(std::uint8_t ch);

/// Converts CP437 text to UTF-8 glyphs.
std::string Cp437ToUtf8(std::string_view text);

/// The CP437 byte from 80h up whose glyph is the one UTF-8 character
/// `character`; nullopt when code page 437 has no such character. Bytes
/// below 80h are ASCII and stand for themselves.
std::optional<std::uint8_t> Cp437ByteOf(std::string_view character);

}  // namespace platform
