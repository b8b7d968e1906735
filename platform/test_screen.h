// Helpers for tests of the text screen and of the programs drawn on it:
// cells written and read back as CP437 text and attributes.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text_screen.h"

namespace platform::testing {

/// Writes `text` from `column` on `row`, one cell per byte, in `attr`.
inline void Put(TextScreen& screen, int column, int row, std::string_view text, std::uint8_t attr) {
  for (const char ch : text) screen.WriteCell(column++, row, static_cast<std::uint8_t>(ch), attr);
}

}  // namespace platform::testing
