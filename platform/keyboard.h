// The PC keyboard: 16-bit BIOS key codes (scan code high, character low),
// decoded from what a terminal sends.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class TextScreen;

/// BIOS key codes the programs act on.
namespace key {
inline constexpr std::uint16_t kEnter = 0x1C0D;
inline constexpr std::uint16_t kEsc = 0x011B;
inline constexpr std::uint16_t kBackspace = 0x0E08;
inline constexpr std::uint16_t kTab = 0x0F09;
inline constexpr std::uint16_t kShiftTab = 0x0F00;
inline constexpr std::uint16_t kUp = 0x4800;
inline constexpr std::uint16_t kDown = 0x5000;
inline constexpr std::uint16_t kLeft = 0x4B00;
inline constexpr std::uint16_t kRight = 0x4D00;
inline constexpr std::uint16_t kHome = 0x4700;
inline constexpr std::uint16_t kEnd = 0x4F00;
inline constexpr std::uint16_t kPageUp = 0x4900;
inline constexpr std::uint16_t kPageDown = 0x5100;
inline constexpr std::uint16_t kInsert = 0x5200;
inline constexpr std::uint16_t kDelete = 0x5300;
inline constexpr std::uint16_t kF1 = 0x3B00;
inline constexpr std::uint16_t kF2 = 0x3C00;
inline constexpr std::uint16_t kF10 = 0x4400;
inline constexpr std::uint16_t kAltS = 0x1F00;
inline constexpr std::uint16_t kAltT = 0x1400;
/// Not a key: a mouse report came, read with Keyboard::LastMouse(). Scan
/// code FFh belongs to no key, so a program that takes no mouse ignores it.
inline constexpr std::uint16_t kMouse = 0xFF00;
}  // namespace key

/// A mouse report: a press, release or drag of a button, or a wheel turn, at
/// a cell counted from 1 at the screen's top left corner.
struct MouseEvent {
  enum class Kind { kPress, kRelease, kDrag, kWheelUp, kWheelDown };
  enum class Button { kLeft, kMiddle, kRight, kNone };
  Kind kind = Kind::kPress;
  Button button = Button::kNone;
  int column = 0;
  int row = 0;
  bool operator==(const MouseEvent&) const = default;

  /// A press of the left button (a click) on `row` from column `first` to `last`.
  bool ClickIn(int first, int last, int onRow) const {
    return kind == Kind::kPress && button == Button::kLeft && row == onRow && column >= first && column <= last;
  }
};

/// The BIOS code of a plain character key as typed ('a' gives 1E61h, 'A'
/// 1E41h, '1' 0231h, ' ' 3920h); characters without a key of their own get
/// scan code 0.
std::uint16_t CharacterKey(std::uint8_t ch);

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

/// The keyboard as the BIOS keyboard service gives it.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  /// Waits for the next key and returns its BIOS code. Before waiting the
  /// screen is shown as it stands (TextScreen::BeforeInput); a resize while
  /// waiting shows it again. The wait is a break check, and uses no CPU.
  virtual std::uint16_t ReadKey(TextScreen& screen) = 0;
  /// The mouse report of the last key::kMouse ReadKey returned.
  virtual MouseEvent LastMouse() const { return {}; }
};

/// The terminal on standard input in raw mode for the keyboard's lifetime
/// (signals still come from Ctrl-C; Ctrl-Z and Ctrl-\ are keys); the modes
/// found are put back on every way out. Null when standard input is not a
/// terminal. When the terminal goes away, ReadKey raises a break; if no
/// handler ends the run, the process ends as on a hangup. Bytes are taken
/// from the terminal only as far as the key returned needs them, so what is
/// typed ahead waits for the next reader.
std::unique_ptr<Keyboard> OpenTerminalKeyboard();

/// Thrown by ScriptedKeyboard when a test's keys ran out.
struct KeyScriptEnded {};

/// A keyboard that types a fixed list of keys; for tests.
class ScriptedKeyboard final : public Keyboard {
 public:
  ScriptedKeyboard(std::initializer_list<std::uint16_t> keys) : keys_(keys) {}
  void Add(std::uint16_t code) { keys_.push_back(code); }
  /// Adds a mouse report, read as key::kMouse.
  void Add(const MouseEvent& mouse) {
    keys_.push_back(key::kMouse);
    mice_.push_back(mouse);
  }
  /// Types each byte of `text` as its character key.
  void Type(std::string_view text);
  std::uint16_t ReadKey(TextScreen& screen) override;
  MouseEvent LastMouse() const override { return mouse_; }
  std::size_t left() const { return keys_.size(); }

 private:
  std::deque<std::uint16_t> keys_;
  std::deque<MouseEvent> mice_;
  MouseEvent mouse_{};
};

/// Mouse reports a scripted keyboard adds: a press of a button, a wheel turn.
inline MouseEvent Press(int column, int row, MouseEvent::Button button = MouseEvent::Button::kLeft) {
  return {.kind = MouseEvent::Kind::kPress, .button = button, .column = column, .row = row};
}
inline MouseEvent Wheel(int column, int row, bool down) {
  return {.kind = down ? MouseEvent::Kind::kWheelDown : MouseEvent::Kind::kWheelUp, .column = column, .row = row};
}

}  // namespace platform
