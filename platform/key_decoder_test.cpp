/*
 * Drives KeyDecoder through Feed, Timeout and Next with the byte strings terminals send, and
 * checks the codes that come out; for mouse reports it also checks the MouseEvent read back
 * through mouse(). Most cases are decoded both in one piece and byte by byte, since a sequence can
 * arrive split over reads. A final Timeout() stands for the Esc delay passing, so a trailing Esc,
 * ESC O or lone lead byte is decoded and not left waiting. Further tests cover stream edge cases,
 * the table of known forms and the ESCDELAY setting.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "platform/key_decoder.h"
#include "platform/test_dir.h"

namespace platform {
namespace {

// Pulls queued codes until Next() returns nullopt, which leaves the decoder's queue empty.
std::vector<std::uint16_t> Drain(KeyDecoder& decoder) {
  std::vector<std::uint16_t> keys;
  while (const auto code = decoder.Next()) keys.push_back(*code);
  return keys;
}

// Feeds `bytes` at once or byte by byte, then lets the Esc delay pass.
std::vector<std::uint16_t> Decode(std::string_view bytes, bool byteByByte) {
  KeyDecoder decoder;
  // Fed byte by byte, each sequence is cut at every possible point, so the decoder's pending state
  // is exercised between every pair of its bytes.
  if (byteByByte) {
    for (const char byte : bytes) decoder.Feed(std::string_view(&byte, 1));
  } else {
    decoder.Feed(bytes);
  }
  // Flushes whatever the last bytes left pending; after it, nothing may still be waiting.
  decoder.Timeout();
  EXPECT_FALSE(decoder.Waiting());
  return Drain(decoder);
}

// Renders bytes for failure messages: ESC by name, other control and high bytes as two hex digits
// in angle brackets (C3h prints as <C3>), the rest as typed.
std::string Printable(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (value == 0x1B) {
      text += "ESC ";
    } else if (value < 0x20 || value >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", value);
      text += hex;
    } else {
      text += byte;
    }
  }
  return text;
}

// A row of the table below: the raw bytes one key produces and the single code they must decode
// to.
struct SequenceCase {
  const char* bytes;
  std::uint16_t code;
};

// What terminals send for each key, as they send it.
constexpr SequenceCase kSequenceCases[] = {
    // xterm, normal and application cursor mode, with modifiers
    {"\x1B[A", key::kUp},
    {"\x1B[B", key::kDown},
    {"\x1B[C", key::kRight},
    {"\x1B[D", key::kLeft},
    {"\x1B[H", key::kHome},
    {"\x1B[F", key::kEnd},
    {"\x1BOA", key::kUp},
    {"\x1BOB", key::kDown},
    {"\x1BOC", key::kRight},
    {"\x1BOD", key::kLeft},
    {"\x1BOH", key::kHome},
    {"\x1BOF", key::kEnd},
    {"\x1B[1;5A", key::kUp},
    {"\x1B[1;2B", key::kDown},
    {"\x1B[1;3C", key::kRight},
    {"\x1B[1;6D", key::kLeft},
    {"\x1B[1;5H", key::kHome},
    {"\x1B[1;2F", key::kEnd},
    {"\x1BO5A", key::kUp},
    {"\x1BOP", key::kF1},
    {"\x1BOQ", key::kF2},
    {"\x1BOR", key::kF3},
    {"\x1BOS", key::kF4},
    {"\x1B[1;2P", key::kF1},
    {"\x1B[1;5Q", key::kF2},
    {"\x1B[15~", key::kF5},
    {"\x1B[17~", key::kF6},
    {"\x1B[18~", key::kF7},
    {"\x1B[19~", key::kF8},
    {"\x1B[20~", key::kF9},
    {"\x1B[21~", key::kF10},
    {"\x1B[23~", key::kF11},
    {"\x1B[24~", key::kF12},
    {"\x1B[15;2~", key::kF5},
    {"\x1B[3;5~", key::kDelete},
    {"\x1B[5;3~", key::kPageUp},
    {"\x1B[Z", key::kShiftTab},
    // VT220 editing keypad (also screen and tmux: 1 Home, 4 End)
    {"\x1B[1~", key::kHome},
    {"\x1B[2~", key::kInsert},
    {"\x1B[3~", key::kDelete},
    {"\x1B[4~", key::kEnd},
    {"\x1B[5~", key::kPageUp},
    {"\x1B[6~", key::kPageDown},
    // Linux console
    {"\x1B[[A", key::kF1},
    {"\x1B[[B", key::kF2},
    {"\x1B[[C", key::kF3},
    {"\x1B[[D", key::kF4},
    {"\x1B[[E", key::kF5},
    // rxvt: Home and End, Ctrl-arrows, Shift-arrows, Shift/Ctrl editing keys
    {"\x1B[7~", key::kHome},
    {"\x1B[8~", key::kEnd},
    {"\x1BOa", key::kUp},
    {"\x1BOb", key::kDown},
    {"\x1BOc", key::kRight},
    {"\x1BOd", key::kLeft},
    {"\x1B[a", key::kUp},
    {"\x1B[d", key::kLeft},
    {"\x1B[2$", key::kInsert},
    {"\x1B[3^", key::kDelete},
    {"\x1B[7@", key::kHome},
    {"\x1B[11^", key::kF1},
    // PuTTY and rxvt function keys
    {"\x1B[11~", key::kF1},
    {"\x1B[12~", key::kF2},
    {"\x1B[13~", key::kF3},
    {"\x1B[14~", key::kF4},
    // keypad in application mode
    {"\x1BOM", key::kEnter},
    {"\x1BOk", key::kPadPlus},
    {"\x1BOp", key::kPad0},
    {"\x1BOy", key::kPad9},
    // Alt with a letter: ESC and the letter in either case, or a meta byte
    {"\x1Bs", key::kAltS},
    {"\x1BS", key::kAltS},
    {"\x1Bt", key::kAltT},
    {"\x1B" "a", key::kAltA},
    {"\x1Bz", key::kAltZ},
    {"\x1BO", key::kAltO},  // ESC O with nothing after it: Alt-O
    {"\xF3", key::kAltS},
    {"\xD4", key::kAltT},
    {"\xC1", key::kAltA},
    // plain keys
    {"\x1B", key::kEsc},
    {"\r", key::kEnter},
    {"\n", key::kEnter},
    {"\t", key::kTab},
    {"\x7F", key::kBackspace},
    {"\x08", key::kBackspace},
    {"a", 0x1E61},
    {"S", 0x1F53},
    {" ", 0x3920},
    {"\x03", 0x2E03},  // Ctrl-C read as a key when signals are off
    // UTF-8 characters typed: their code page 437 character
    {"\xC3\xA9", 0x0082},      // é
    {"\xC3\x87", 0x0080},      // Ç
    {"\xE2\x96\x91", 0x00B0},  // ░
    {"\xC2\xA0", 0x00FF},      // no-break space
    {"\xCE\xB1", 0x00E0},      // α
};

TEST(KeyDecoderTest, EverySequenceIsItsKeyWholeOrByteByByte) {
  for (const bool byteByByte : {false, true}) {
    for (const SequenceCase& c : kSequenceCases) {
      const std::vector<std::uint16_t> keys = Decode(c.bytes, byteByByte);
      EXPECT_EQ(keys, std::vector<std::uint16_t>{c.code})
          << Printable(c.bytes) << (byteByByte ? " byte by byte" : " in one piece");
    }
  }
}

// Joining every case into one stream checks that each sequence ends exactly where the next begins
// and swallows none of its neighbour's bytes; the expected list keeps one code per case in the
// same order.
TEST(KeyDecoderTest, KeysInARowComeOutInOrder) {
  std::string all;
  std::vector<std::uint16_t> expected;
  for (const SequenceCase& c : kSequenceCases) {
    const std::string_view bytes = c.bytes;
    // A lone Esc, ESC O and a lone UTF-8 lead byte are only themselves when
    // nothing follows them.
    if (bytes == "\x1B" || bytes == "\x1BO" || bytes == "\xC1" || bytes == "\xD4" || bytes == "\xF3") continue;
    all += bytes;
    expected.push_back(c.code);
  }
  for (const bool byteByByte : {false, true}) EXPECT_EQ(Decode(all, byteByByte), expected) << byteByByte;
}

struct StreamCase {
  const char* what;
  std::vector<std::string> pieces;  // fed one by one; a Timeout() between pieces where "" stands
  std::vector<std::uint16_t> keys;
};

TEST(KeyDecoderTest, EscTimeoutsUnknownSequencesAndHighBytes) {
  // Literals such as "\x1B" "1" are split because a hex escape takes every hex digit after it, so
  // "\x1B1" would be one character. Worked case: ESC [ 99 ; 123 X ends at its final byte X,
  // CsiForm rejects a first parameter other than 1, nothing is queued, and q alone gives 1071h.
  const StreamCase cases[] = {
      {"lone Esc after the delay, then a letter", {"\x1B", "", "x"}, {key::kEsc, 0x2D78}},
      {"ESC and a letter within the delay", {"\x1B", "x"}, {key::kAltX}},
      {"two Escs", {"\x1B\x1B", ""}, {key::kEsc, key::kEsc}},
      {"Esc, then a sequence", {"\x1B\x1B[A"}, {key::kEsc, key::kUp}},
      {"ESC and a non-letter: Esc, then the character", {"\x1B" "1"}, {key::kEsc, 0x0231}},
      {"ESC and Enter", {"\x1B\r"}, {key::kEsc, key::kEnter}},
      {"unknown CSI swallowed whole", {"\x1B[99;123Xq"}, {0x1071}},
      {"private CSI swallowed whole", {"\x1B[?1049hq"}, {0x1071}},
      {"unknown CSI with a tilde", {"\x1B[200~q"}, {0x1071}},
      {"unknown SS3 swallowed", {"\x1BOzq"}, {0x1071}},
      {"unknown Linux console key swallowed", {"\x1B[[Zq"}, {0x1071}},
      {"a CSI cut off by a new ESC", {"\x1B[1;\x1B[B"}, {key::kDown}},
      {"a CSI cut off by a control byte", {"\x1B[1\r"}, {key::kEnter}},
      {"an unfinished CSI at the timeout", {"\x1B[1;5", "", "q"}, {0x1071}},
      {"a very long CSI still ends at its final byte",
       {"\x1B[" + std::string(500, '1') + "~q"},
       {0x1071}},
      {"a sequence split over pieces", {"\x1B[", "1;5", "D"}, {key::kLeft}},
      {"UTF-8 split over pieces", {"\xC3", "\xA9"}, {0x0082}},
      {"a lead byte alone after the delay is meta", {"\xC3", ""}, {key::kAltC}},
      {"a lead byte before a non-continuation is meta", {"\xF3" "a"}, {key::kAltS, 0x1E61}},
      {"a broken three-byte character is dropped", {"\xE2\x96" "a"}, {0x1E61}},
      {"overlong and surrogate forms are no characters", {"\xE0\x80\xAF\xED\xA0\x80"}, {}},
      {"a character code page 437 lacks is dropped", {"\xE2\x82\xAC" "b"}, {0x3062}},
      {"continuation bytes alone are dropped", {"\x80\xBF" "c"}, {0x2E63}},
      {"meta of a non-letter is dropped", {"\xB1" "d"}, {0x2064}},
      {"NUL is dropped", {std::string("\0e", 2)}, {0x1265}},
  };
  // A fresh decoder per case keeps one case's pending bytes out of the next. In the long case,
  // pending stops growing at 24 bytes, the ~ still ends the sequence, and the over-long form is
  // dropped, leaving only the q.
  for (const StreamCase& c : cases) {
    KeyDecoder decoder;
    for (const std::string& piece : c.pieces) {
      if (piece.empty()) {
        decoder.Timeout();
      } else {
        decoder.Feed(piece);
      }
    }
    // This last Timeout decodes a trailing lead byte: "\xC3" then "" becomes Alt-C, because C3h
    // without its high bit is 'C'.
    decoder.Timeout();
    EXPECT_FALSE(decoder.Waiting()) << c.what;
    EXPECT_EQ(Drain(decoder), c.keys) << c.what;
  }
}

// ESC and then ESC [ each leave the decoder waiting with nothing queued; only the final A both
// empties the pending bytes and queues Up.
TEST(KeyDecoderTest, AnEscWaitsForTheRestOfItsSequence) {
  KeyDecoder decoder;
  decoder.Feed("\x1B");
  EXPECT_TRUE(decoder.Waiting());
  EXPECT_EQ(decoder.Next(), std::nullopt);
  decoder.Feed("[");
  EXPECT_TRUE(decoder.Waiting());
  decoder.Feed("A");
  EXPECT_FALSE(decoder.Waiting());
  EXPECT_EQ(decoder.Next(), key::kUp);
  EXPECT_EQ(decoder.Next(), std::nullopt);
}

// Checks the decoder's own table: ESC plus each form must decode to exactly that row's code, so a
// row whose form the rewriting into one form never produces fails here.
TEST(KeyDecoderTest, EveryKnownFormIsDecodedFromItsEscapeSequence) {
  for (const KeySequence& sequence : KnownKeySequences()) {
    const std::string bytes = "\x1B" + std::string(sequence.form);
    EXPECT_EQ(Decode(bytes, false), std::vector<std::uint16_t>{sequence.code}) << Printable(bytes);
  }
}

TEST(EscDelayTest, EscDelayComesFromTheEnvironmentWhenValid) {
  struct Case {
    const char* value;
    int delayMs;
  };
  // 0 is below the minimum of 1 and 10001 above the 10000 cap; the twenty-digit value passes the
  // cap after five digits and returns the default before an int could overflow; a non-digit such
  // as - or ms also gives the default.
  constexpr Case kCases[] = {
      {nullptr, 50}, {"", 50}, {"25", 25}, {"1", 1}, {"10000", 10000}, {"0", 50},
      {"10001", 50}, {"-5", 50}, {"12ms", 50}, {"99999999999999999999", 50},
  };
  for (const Case& c : kCases) {
    // A null value means ESCDELAY is unset, as the "unset" in the failure message shows.
    testing::ScopedEnv delay("ESCDELAY", c.value);
    EXPECT_EQ(EscDelayMs(), c.delayMs) << (c.value != nullptr ? c.value : "unset");
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Feeds `bytes` byte by byte and returns the mouse reports and keys, in order,
// as text: "press left 10,5", "key 011B".
std::vector<std::string> DecodeMouse(std::string_view bytes) {
  // A mouse code carries no data in the key stream; its report is read from mouse() right after
  // Next() returns key::kMouse, before a later call replaces it.
  KeyDecoder decoder;
  for (const char byte : bytes) decoder.Feed(std::string_view(&byte, 1));
  decoder.Timeout();
  std::vector<std::string> events;
  while (const auto code = decoder.Next()) {
    char text[48];
    if (*code != key::kMouse) {
      std::snprintf(text, sizeof text, "key %04X", *code);
    } else {
      const MouseEvent& m = decoder.mouse();
      // These names are indexed by the enum values, so their order must follow MouseEvent's Kind
      // and Button declarations.
      static constexpr const char* kKinds[] = {"press", "release", "drag", "wheel up", "wheel down"};
      static constexpr const char* kButtons[] = {"left", "middle", "right", "none"};
      std::snprintf(text, sizeof text, "%s %s %d,%d", kKinds[static_cast<int>(m.kind)],
                    kButtons[static_cast<int>(m.button)], m.column, m.row);
    }
    events.emplace_back(text);
  }
  return events;
}

// Malformed SGR reports (a missing row, a fourth number, an empty first number, column 0) yield no
// event, while the keys on either side still come through.
TEST(KeyDecoderTest, MouseReportsBecomeMouseEventsAmongTheKeys) {
  struct Case {
    const char* bytes;
    std::vector<std::string> events;
  };
  // SGR bits traced: 32 with button 0 is a drag; 35 is motion with button 3 (none) and is dropped;
  // 64 and 65 are wheel up and down; 66 is a sideways tilt and dropped; Shift (4) and Ctrl (16)
  // leave a plain press. Wheel turns print none because FinishMouse sets no button for them.
  const Case cases[] = {
      // SGR reports (mode 1006)
      {"\x1B[<0;10;5M", {"press left 10,5"}},
      {"\x1B[<0;10;5m", {"release left 10,5"}},
      {"\x1B[<2;80;25M", {"press right 80,25"}},
      {"\x1B[<1;1;1M", {"press middle 1,1"}},
      {"\x1B[<32;11;5M", {"drag left 11,5"}},
      {"\x1B[<64;40;12M", {"wheel up none 40,12"}},
      {"\x1B[<65;40;12M", {"wheel down none 40,12"}},
      {"\x1B[<66;40;12M", {}},  // the wheel tilted sideways
      {"\x1B[<35;40;12M", {}},  // motion with no button held
      {"\x1B[<4;10;5M", {"press left 10,5"}},    // with Shift
      {"\x1B[<16;10;5M", {"press left 10,5"}},   // with Ctrl
      {"\x1B[<0;120;40M", {"press left 120,40"}},
      {"\x1B[<0;1000;1000M", {"press left 1000,1000"}},
      // malformed reports are dropped whole, keys around them kept
      {"a\x1B[<0;10M" "b", {"key 1E61", "key 3062"}},
      {"\x1B[<0;10;5;7M", {}},
      {"\x1B[<;10;5M", {}},
      {"\x1B[<0;0;5M", {}},
      {"\x1B[<0;10;5", {}},  // cut short: dropped at the timeout
      {"\x1B[<0;10;5Mx\x1B", {"press left 10,5", "key 2D78", "key 011B"}},
      {"\x1B[<0;1;1M\x1B[<0;1;1m\x1B[<0;1;1M", {"press left 1,1", "release left 1,1", "press left 1,1"}},
      // the old X10 form: ESC [ M and bits, column, row, each plus 32
      {"\x1B[M !&", {"press left 1,6"}},
      {"\x1B[M#!&", {"release none 1,6"}},
      {"\x1B[M`((", {"wheel up none 8,8"}},
      {"\x1B[Ma((q", {"wheel down none 8,8", "key 1071"}},
      {"\x1B[M\x14((q", {"key 1071"}},  // bits below 32: no report a terminal sends
  };
  // X10 bytes are each 32 above their value: space, ! and & give bits 0, column 1, row 6; # gives
  // bits 3, a release with no button; 14h gives negative bits, so the report is dropped and only
  // the q remains.
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeMouse(c.bytes), c.events) << Printable(c.bytes);
  }
}

}  // namespace
}  // namespace platform
