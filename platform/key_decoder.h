// Terminal input bytes to BIOS key codes: a pure parser, so tests feed it
// strings and time.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/mouse_event.h"

namespace platform {

/// A key's sequence in its one form: the bytes after ESC as an xterm sends
/// them without modifiers ("[A", "[3~", "[[A" for the Linux console's F1,
/// "OM" for the keypad's Enter, "s" for Alt-S), and its BIOS code.
struct KeySequence {
  std::string_view form;
  std::uint16_t code = 0;
};

/// Every sequence the decoder turns into a key; any other is swallowed.
std::span<const KeySequence> KnownKeySequences();

/// Turns terminal input bytes into BIOS key codes. A pure parser: the reader
/// feeds it bytes as they come and calls Timeout() when no byte followed an
/// incomplete sequence within the Esc delay, so tests drive it with strings.
/// Unknown sequences are swallowed whole; a UTF-8 character is its CP437
/// character key (dropped when CP437 lacks it); a high byte that starts no
/// UTF-8 character is a meta key (80h plus a letter is Alt with the letter).
class KeyDecoder {
 public:
  /// Takes bytes; every key they complete is queued for Next().
  void Feed(std::string_view bytes);
  /// No more bytes came: a lone Esc is the Esc key; an unfinished sequence is dropped.
  void Timeout();
  /// True while bytes wait for the rest of a sequence.
  bool Waiting() const { return !pending_.empty(); }
  /// The next decoded key, if one is queued; key::kMouse for a mouse report.
  std::optional<std::uint16_t> Next();
  /// The report of the key::kMouse that Next() returned last.
  const MouseEvent& mouse() const { return mouse_; }

 private:
  void Take(unsigned char byte);
  void TakeAfterEsc(unsigned char byte);
  void TakeCsi(unsigned char byte);
  void TakeSs3(unsigned char byte);
  void TakeUtf8(unsigned char byte);
  void LoneHighByte(unsigned char byte);
  void Abandon(unsigned char byte);
  void Finish(std::string_view form);
  void FinishMouse(int buttonBits, int column, int row, bool released);

  // The start of an escape sequence or of a UTF-8 character.
  std::string pending_;
  std::deque<std::uint16_t> keys_;
  // The reports of the key::kMouse codes in keys_, in order.
  std::deque<MouseEvent> mice_;
  MouseEvent mouse_{};
};

/// How long a lone Esc waits for the rest of a sequence: ESCDELAY in
/// milliseconds when set and valid, else 50.
int EscDelayMs();

}  // namespace platform
