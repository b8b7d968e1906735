#include "platform/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

using Verdict = Utf8ToCp437::Verdict;

struct Reading {
  Verdict verdict = Verdict::kCp437;
  std::string cp437;
  std::optional<Utf8ToCp437::Place> place;
};

// Fed one byte at a time, so every character is split between pieces.
Reading Read(std::string_view text) {
  Utf8ToCp437 reader;
  Reading reading;
  for (const char c : text) reader.Feed(std::string_view(&c, 1), &reading.cp437);
  reading.verdict = reader.verdict();
  reading.place = reader.firstWithoutForm();
  return reading;
}

TEST(Utf8TextTest, Utf8WithCp437FormsIsReadAsThoseBytes) {
  struct Case {
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {" ╔══╗ ║ ╚══╝", " \xC9\xCD\xCD\xBB \xBA \xC8\xCD\xCD\xBC"},
      {" Café · ■ ½", " Caf\x82 \xFA \xFE \xAB"},
      {" ► ◄ ↑ ↓ ← ⌂", " \x10 \x11 \x18 \x19 \x1B \x7F"},
      {"\xEF\xBB\xBF -ä-\n", " -\x84-\n"},  // the mark editors put first goes
      {"\xEF\xBB\xBF plain\n", " plain\n"},
  };
  for (const Case& c : cases) {
    const Reading reading = Read(c.utf8);
    EXPECT_EQ(reading.verdict, Verdict::kUtf8) << c.utf8;
    EXPECT_EQ(reading.cp437, c.cp437) << c.utf8;
  }
}

TEST(Utf8TextTest, TextThatIsNotUtf8OrHasNoForeignCharacterStaysAsItIs) {
  const std::string cases[] = {
      " plain ASCII\n",
      " \xC9\xCD\xCD\xBB box in code page 437\n",  // 0xCD is no continuation byte
      " \x82t\x82\n",                              // lone continuation bytes
      " \xCD\xBB \xCD\xBC\n",  // valid pairs, but only of characters code page 437 lacks (U+037B, U+037C)
      " \xC3",                 // a character cut short at the end
  };
  for (const std::string& text : cases) EXPECT_EQ(Read(text).verdict, Verdict::kCp437) << text;
}

TEST(Utf8TextTest, AUtf8CharacterWithoutFormIsPlacedByLineAndColumn) {
  struct Case {
    std::string utf8;
    int line;
    int column;
    char32_t point;
    bool controlCode;
  };
  const Case cases[] = {
      {" ═══\n ═ 5 €\n", 2, 6, 0x20AC, false},
      {" ┌ ✓ ┐", 1, 4, 0x2713, false},
      // The glyph of Ctrl-Z: its byte would end the text file.
      {" ─\n\n  → ─", 3, 3, 0x2192, true},
      {" ─ ◙", 1, 4, 0x25D9, true},
  };
  for (const Case& c : cases) {
    const Reading reading = Read(c.utf8);
    EXPECT_EQ(reading.verdict, Verdict::kNoCp437Form) << c.utf8;
    ASSERT_TRUE(reading.place) << c.utf8;
    EXPECT_EQ(reading.place->line, c.line) << c.utf8;
    EXPECT_EQ(reading.place->column, c.column) << c.utf8;
    EXPECT_EQ(reading.place->point, c.point) << c.utf8;
    EXPECT_EQ(reading.place->controlCode, c.controlCode) << c.utf8;
  }
  EXPECT_EQ(UnicodeName(0x20AC), "U+20AC");
}

TEST(Utf8TextTest, EveryGlyphOfTheScreenTableReadsBackAsItsByte) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string glyph = Cp437Glyph(static_cast<std::uint8_t>(byte));
    EXPECT_EQ(Read(glyph).cp437, std::string(1, static_cast<char>(byte))) << glyph;
  }
}

}  // namespace
}  // namespace platform
