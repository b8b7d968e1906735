/*
 * Checks the code page 437 table: a sample of bytes against their PC glyphs, that no byte's glyph
 * holds a control byte and that glyphs do not repeat. It also checks that a screen row and
 * Cp437ToUtf8 show an ESC as its arrow, so an escape sequence in text is never passed through.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include "platform/test_screen.h"
#include "platform/text_screen.h"

namespace platform {
namespace {

using testing::Put;

TEST(Cp437Test, BytesShowAsTheirPcGlyphs) {
  struct Case {
    std::uint8_t ch;
    const char* glyph;
  };
  const Case cases[] = {
      {0x00, " "},  {0x01, "☺"}, {0x02, "☻"},  {0x07, "•"},  {0x08, "◘"}, {0x09, "○"}, {0x0A, "◙"},
      {0x0D, "♪"},  {0x10, "►"}, {0x11, "◄"},  {0x1A, "→"},  {0x1B, "←"}, {0x1F, "▼"}, {' ', " "},
      {'A', "A"},   {'~', "~"},  {0x7F, "⌂"},  {0x80, "Ç"},  {0x9E, "₧"}, {0xB0, "░"}, {0xB3, "│"},
      {0xC4, "─"},  {0xC9, "╔"}, {0xCD, "═"},  {0xDA, "┌"},  {0xDB, "█"}, {0xE1, "ß"}, {0xE6, "µ"},
      {0xF9, "∙"},  {0xFA, "·"}, {0xFE, "■"},  {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_STREQ(Cp437Glyph(c.ch), c.glyph) << "byte " << int{c.ch};
}

TEST(Cp437Test, NoByteReachesTheTerminalAsAControlCode) {
  std::set<std::string> seen;
  for (int ch = 0; ch < 256; ++ch) {
    const std::string glyph = Cp437Glyph(static_cast<std::uint8_t>(ch));
    ASSERT_FALSE(glyph.empty()) << "byte " << ch;
    for (const char byte : glyph) {
      const auto b = static_cast<unsigned char>(byte);
      // Any byte below 0x20 or equal to 0x7F in a glyph would reach the terminal as a control.
      EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "byte " << ch << " gives control byte " << int{b};
    }
    // One glyph per byte; NUL and blank are the only two that look the same.
    if (ch != 0) {
      // Byte 0 is skipped because NUL and space share the glyph " ".
      EXPECT_TRUE(seen.insert(glyph).second) << "byte " << ch << " repeats " << glyph;
    }
  }
}

TEST(Cp437Test, RowTextShowsEveryCellAsItsGlyph) {
  const auto screen = OpenHeadlessScreen(25);
  Put(*screen, 1, 2, "\xFE Area \x1B[31m\xC4", 14);
  // The written text fills 13 cells (■, space, "Area", space, ←, "[31m", ─), so the 80-column row
  // ends in 67 blanks.
  EXPECT_EQ(screen->RowText(2), "■ Area ←[31m─" + std::string(67, ' '));
  EXPECT_EQ(Cp437ToUtf8("\x1B[2J\xC9\xCD\xBB"), "←[2J╔═╗");
}

}  // namespace
}  // namespace platform
