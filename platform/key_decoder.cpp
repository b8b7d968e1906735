// Terminal input to BIOS key codes. Terminals send one key in many ways; each
// variant is first rewritten into one form (the xterm sequence without
// modifiers), which a single table maps to the key. References:
//   xterm:         https://invisible-island.net/xterm/ctlseqs/ctlseqs.html ("PC-Style Function Keys")
//   VT220, Linux:  console_codes(4) and the kernel's default keymap (ESC [ [ A is F1)
//   rxvt:          urxvt(7) "Key Codes" (ESC [ 7 ~ Home, ESC O a Ctrl-Up, ESC [ 2 $ Shift-Insert)
//   PuTTY:         its manual, "Changing the action of the function keys" (ESC [ 11 ~ F1)
//   screen, tmux:  ESC [ 1 ~ Home and ESC [ 4 ~ End, as the VT220 keypad
//
// Bytes with the high bit set: a valid UTF-8 character is the user typing a
// character, and becomes the CP437 character key when code page 437 has it
// (dropped when it has none). Only a high byte that cannot start valid UTF-8
// here (a lead byte without its continuation bytes, or 80h-C1h, F5h-FFh) is a
// terminal's 8-bit meta key: 80h plus a letter is Alt with that letter; any
// other such byte is dropped.
#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/utf8_text.h"

namespace platform {

namespace {

constexpr char kEscByte = '\x1B';
// No known sequence is longer (a mouse report with a four-digit column and
// row is the longest); a longer one is unknown and only its end is awaited.
constexpr std::size_t kMaxSequenceBytes = 24;

// Each row: a form (the bytes after ESC) and its key; the comment says which
// terminals send it.
constexpr std::array<KeySequence, 80> kSequences = {{
    {"[A", key::kUp},           // xterm, VT220, Linux; also ESC O A and ESC [ 1 ; 5 A
    {"[B", key::kDown},         // xterm, VT220, Linux; also ESC O B and modified forms
    {"[C", key::kRight},        // xterm, VT220, Linux; also ESC O C and modified forms
    {"[D", key::kLeft},         // xterm, VT220, Linux; also ESC O D and modified forms
    {"[H", key::kHome},         // xterm; also ESC O H
    {"[F", key::kEnd},          // xterm; also ESC O F
    {"[1~", key::kHome},        // VT220 keypad: Linux console, screen, tmux
    {"[2~", key::kInsert},      // VT220 keypad: every terminal
    {"[3~", key::kDelete},      // VT220 keypad: every terminal
    {"[4~", key::kEnd},         // VT220 keypad: Linux console, screen, tmux
    {"[5~", key::kPageUp},      // VT220 keypad: every terminal
    {"[6~", key::kPageDown},    // VT220 keypad: every terminal
    {"[7~", key::kHome},        // rxvt
    {"[8~", key::kEnd},         // rxvt
    {"[P", key::kF1},           // xterm, as ESC O P
    {"[Q", key::kF2},           // xterm, as ESC O Q
    {"[R", key::kF3},           // xterm, as ESC O R
    {"[S", key::kF4},           // xterm, as ESC O S
    {"[Z", key::kShiftTab},     // xterm, rxvt, tmux
    {"[11~", key::kF1},         // rxvt, PuTTY
    {"[12~", key::kF2},         // rxvt, PuTTY
    {"[13~", key::kF3},         // rxvt, PuTTY
    {"[14~", key::kF4},         // rxvt, PuTTY
    {"[15~", key::kF5},         // xterm, rxvt, PuTTY
    {"[17~", key::kF6},         // every terminal
    {"[18~", key::kF7},         // every terminal
    {"[19~", key::kF8},         // every terminal
    {"[20~", key::kF9},         // every terminal
    {"[21~", key::kF10},        // every terminal
    {"[23~", key::kF11},        // every terminal
    {"[24~", key::kF12},        // every terminal
    {"[[A", key::kF1},          // Linux console
    {"[[B", key::kF2},          // Linux console
    {"[[C", key::kF3},          // Linux console
    {"[[D", key::kF4},          // Linux console
    {"[[E", key::kF5},          // Linux console
    {"OM", key::kEnter},        // keypad Enter in application mode
    {"Oj", key::kPadStar},      // keypad * in application mode
    {"Ok", key::kPadPlus},      // keypad + in application mode
    {"Ol", key::kPadComma},     // keypad , of a VT220
    {"Om", key::kPadMinus},     // keypad - in application mode
    {"On", key::kPadPeriod},    // keypad . in application mode
    {"Oo", key::kPadSlash},     // keypad / in application mode
    {"Op", key::kPad0},         // keypad 0 in application mode
    {"Oq", key::kPad1},         // keypad 1 in application mode
    {"Or", key::kPad2},         // keypad 2 in application mode
    {"Os", key::kPad3},         // keypad 3 in application mode
    {"Ot", key::kPad4},         // keypad 4 in application mode
    {"Ou", key::kPad5},         // keypad 5 in application mode
    {"Ov", key::kPad6},         // keypad 6 in application mode
    {"Ow", key::kPad7},         // keypad 7 in application mode
    {"Ox", key::kPad8},         // keypad 8 in application mode
    {"Oy", key::kPad9},         // keypad 9 in application mode
    {"OX", key::kPadEquals},    // keypad = of a VT220
    {"a", key::kAltA},          // Alt-A: ESC a, or its meta byte
    {"b", key::kAltB},          // Alt-B: ESC b, or its meta byte
    {"c", key::kAltC},          // Alt-C: ESC c, or its meta byte
    {"d", key::kAltD},          // Alt-D: ESC d, or its meta byte
    {"e", key::kAltE},          // Alt-E: ESC e, or its meta byte
    {"f", key::kAltF},          // Alt-F: ESC f, or its meta byte
    {"g", key::kAltG},          // Alt-G: ESC g, or its meta byte
    {"h", key::kAltH},          // Alt-H: ESC h, or its meta byte
    {"i", key::kAltI},          // Alt-I: ESC i, or its meta byte
    {"j", key::kAltJ},          // Alt-J: ESC j, or its meta byte
    {"k", key::kAltK},          // Alt-K: ESC k, or its meta byte
    {"l", key::kAltL},          // Alt-L: ESC l, or its meta byte
    {"m", key::kAltM},          // Alt-M: ESC m, or its meta byte
    {"n", key::kAltN},          // Alt-N: ESC n, or its meta byte
    {"o", key::kAltO},          // Alt-O: ESC o, or its meta byte
    {"p", key::kAltP},          // Alt-P: ESC p, or its meta byte
    {"q", key::kAltQ},          // Alt-Q: ESC q, or its meta byte
    {"r", key::kAltR},          // Alt-R: ESC r, or its meta byte
    {"s", key::kAltS},          // Alt-S: ESC s, or its meta byte
    {"t", key::kAltT},          // Alt-T: ESC t, or its meta byte
    {"u", key::kAltU},          // Alt-U: ESC u, or its meta byte
    {"v", key::kAltV},          // Alt-V: ESC v, or its meta byte
    {"w", key::kAltW},          // Alt-W: ESC w, or its meta byte
    {"x", key::kAltX},          // Alt-X: ESC x, or its meta byte
    {"y", key::kAltY},          // Alt-Y: ESC y, or its meta byte
    {"z", key::kAltZ},          // Alt-Z: ESC z, or its meta byte
}};

constexpr bool FormsAreUnique() {
  for (std::size_t i = 0; i < kSequences.size(); ++i) {
    if (kSequences[i].form.empty() || kSequences[i].code == 0) return false;
    for (std::size_t j = i + 1; j < kSequences.size(); ++j) {
      if (kSequences[i].form == kSequences[j].form) return false;
    }
  }
  return true;
}
static_assert(FormsAreUnique(), "a form listed twice, or a form without a key");

std::optional<std::uint16_t> Lookup(std::string_view form) {
  for (const KeySequence& sequence : kSequences) {
    if (sequence.form == form) return sequence.code;
  }
  return std::nullopt;
}

bool IsLetter(unsigned char byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }

// CSI parameter bytes (digits, ';', ':' and the private markers < = > ?).
bool IsParameterByte(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediateByte(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// The one form of a complete CSI sequence: its first parameter and its final
// byte, modifiers dropped. `body` is what follows ESC [. Empty when the
// sequence is nothing a key sends (private markers, intermediates).
std::string CsiForm(std::string_view body) {
  const auto finalByte = static_cast<unsigned char>(body.back());
  std::string_view parameters = body.substr(0, body.size() - 1);
  for (const char ch : parameters) {
    if (ch != ';' && (ch < '0' || ch > '9')) return {};
  }
  const std::string_view first = parameters.substr(0, parameters.find(';'));
  // rxvt ends Shift, Ctrl and Ctrl-Shift forms with $, ^ and @ instead of ~.
  if (finalByte == '~' || finalByte == '$' || finalByte == '^' || finalByte == '@') {
    if (first.empty()) return {};
    std::string form(1, '[');
    form.append(first).push_back('~');
    return form;
  }
  // ESC [ 1 ; 5 A: the key is the final byte; a first parameter other than
  // 1 is no key's.
  if (!first.empty() && first != "1") return {};
  // rxvt's Shift-arrows: ESC [ a to ESC [ d.
  if (finalByte >= 'a' && finalByte <= 'd') return {'[', static_cast<char>(finalByte - 'a' + 'A')};
  return {'[', static_cast<char>(finalByte)};
}

// The one form of a complete SS3 sequence by its final byte: cursor and function
// keys become their CSI form, rxvt's Ctrl-arrows (ESC O a) the plain arrow,
// the keypad keeps its own.
std::string Ss3Form(char finalByte) {
  if (std::string_view("ABCDHFPQRS").find(finalByte) != std::string_view::npos) return {'[', finalByte};
  if (finalByte >= 'a' && finalByte <= 'd') return {'[', static_cast<char>(finalByte - 'a' + 'A')};
  return {'O', finalByte};
}


}  // namespace

std::span<const KeySequence> KnownKeySequences() { return kSequences; }

void KeyDecoder::Feed(std::string_view bytes) {
  for (const char byte : bytes) Take(static_cast<unsigned char>(byte));
}

void KeyDecoder::Take(unsigned char byte) {
  if (pending_.empty()) {
    if (byte == kEscByte || Utf8Length(byte) != 0) {
      pending_.push_back(static_cast<char>(byte));
    } else if (byte >= 0x80) {
      LoneHighByte(byte);
    } else if (byte == '\n') {
      // A terminal in cooked mode (between two keyboards, say) turns the
      // Enter key's CR into LF.
      keys_.push_back(key::kEnter);
    } else if (byte != 0x00) {
      // NUL (Ctrl-Space) has no BIOS key of its own and is dropped.
      keys_.push_back(CharacterKey(byte));
    }
    return;
  }
  const auto first = static_cast<unsigned char>(pending_[0]);
  if (first != kEscByte) {
    TakeUtf8(byte);
  } else if (pending_.size() == 1) {
    TakeAfterEsc(byte);
  } else if (pending_[1] == '[') {
    TakeCsi(byte);
  } else {
    TakeSs3(byte);
  }
}

void KeyDecoder::TakeAfterEsc(unsigned char byte) {
  if (byte == '[' || byte == 'O') {
    pending_.push_back(static_cast<char>(byte));
    return;
  }
  if (byte == kEscByte) {
    // The first Esc was a key of its own; the second may start a sequence.
    keys_.push_back(key::kEsc);
    return;
  }
  pending_.clear();
  if (IsLetter(byte)) {
    Finish(std::string(1, AsciiLower(static_cast<char>(byte))));
    return;
  }
  // Alt with anything else: the Esc key, then the byte as typed.
  keys_.push_back(key::kEsc);
  Take(byte);
}

void KeyDecoder::TakeCsi(unsigned char byte) {
  // A mouse report in the old X10 form: ESC [ M and three bytes, each 32
  // more than the button bits, the column and the row. Terminals that know
  // no SGR reports send it, and its raw bytes must not be typed as keys.
  if (pending_.size() >= 3 && pending_[2] == 'M') {
    pending_.push_back(static_cast<char>(byte));
    if (pending_.size() < 6) return;
    const auto value = [this](std::size_t index) { return static_cast<unsigned char>(pending_[index]) - 32; };
    const int bits = value(3);
    FinishMouse(bits, value(4), value(5), (bits & 0x43) == 3);
    pending_.clear();
    return;
  }
  if (pending_.size() == 2 && byte == 'M') {
    pending_.push_back('M');
    return;
  }
  // An SGR mouse report (xterm mode 1006): ESC [ < bits ; column ; row, then
  // M for a press, drag or wheel turn, m for a release.
  if (pending_.size() >= 3 && pending_[2] == '<' && (byte == 'M' || byte == 'm')) {
    int numbers[3] = {0, 0, 0};
    std::size_t count = 0;
    bool valid = pending_.size() > 3 && pending_.size() < kMaxSequenceBytes;
    bool digits = false;
    for (std::size_t i = 3; i < pending_.size() && valid; ++i) {
      const char ch = pending_[i];
      if (ch >= '0' && ch <= '9' && count < 3) {
        numbers[count] = std::min(numbers[count] * 10 + (ch - '0'), 10000);
        digits = true;
      } else if (ch == ';' && digits && count < 2) {
        ++count;
        digits = false;
      } else {
        valid = false;
      }
    }
    pending_.clear();
    if (valid && digits && count == 2) FinishMouse(numbers[0], numbers[1], numbers[2], byte == 'm');
    return;
  }
  // The Linux console's F1-F5: ESC [ [ and one letter.
  if (pending_.size() >= 3 && pending_[2] == '[') {
    if (byte >= 0x20 && byte <= 0x7E) {
      const std::string form = "[[" + std::string(1, static_cast<char>(byte));
      pending_.clear();
      Finish(form);
    } else {
      Abandon(byte);
    }
    return;
  }
  if (pending_.size() == 2 && byte == '[') {
    pending_.push_back('[');
    return;
  }
  const bool rxvtShift = byte == '$' && pending_.size() > 2 &&
                         std::all_of(pending_.begin() + 2, pending_.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  if (IsFinalByte(byte) || rxvtShift) {
    const bool tooLong = pending_.size() >= kMaxSequenceBytes;
    pending_.push_back(static_cast<char>(byte));
    const std::string form = tooLong ? std::string() : CsiForm(std::string_view(pending_).substr(2));
    pending_.clear();
    Finish(form);
    return;
  }
  if (IsParameterByte(byte) || IsIntermediateByte(byte)) {
    // Past the longest known sequence only the end is awaited.
    if (pending_.size() < kMaxSequenceBytes) pending_.push_back(static_cast<char>(byte));
    return;
  }
  Abandon(byte);
}

void KeyDecoder::TakeSs3(unsigned char byte) {
  // Old xterms put modifiers between ESC O and the key: ESC O 5 A.
  if ((byte >= '0' && byte <= '9') || byte == ';') {
    if (pending_.size() < kMaxSequenceBytes) pending_.push_back(static_cast<char>(byte));
    return;
  }
  if (IsFinalByte(byte)) {
    pending_.clear();
    Finish(Ss3Form(static_cast<char>(byte)));
    return;
  }
  if (pending_.size() == 2) {
    // ESC O and no sequence after it: the user pressed Alt-O.
    pending_.clear();
    Finish("o");
    Take(byte);
    return;
  }
  Abandon(byte);
}

void KeyDecoder::TakeUtf8(unsigned char byte) {
  const auto lead = static_cast<unsigned char>(pending_[0]);
  if (byte < 0x80 || byte > 0xBF) {
    // No continuation: a lead byte alone is a meta key, a character cut
    // short is dropped; the byte starts afresh.
    const bool lone = pending_.size() == 1;
    pending_.clear();
    if (lone) LoneHighByte(lead);
    Take(byte);
    return;
  }
  if (!ValidContinuation(lead, pending_.size(), byte)) {
    // Malformed UTF-8 (overlong, a surrogate, past U+10FFFF): no character.
    pending_.clear();
    return;
  }
  pending_.push_back(static_cast<char>(byte));
  if (pending_.size() < Utf8Length(lead)) return;
  const std::string character = std::move(pending_);
  pending_.clear();
  if (const auto cp437 = Cp437ByteOf(character)) keys_.push_back(CharacterKey(*cp437));
}

void KeyDecoder::LoneHighByte(unsigned char byte) {
  const auto letter = static_cast<unsigned char>(byte & 0x7F);
  if (IsLetter(letter)) Finish(std::string(1, AsciiLower(static_cast<char>(letter))));
}

void KeyDecoder::Abandon(unsigned char byte) {
  // A byte that cannot stand inside the sequence: the broken sequence is
  // dropped whole and the byte read as what it is.
  pending_.clear();
  Take(byte);
}

void KeyDecoder::Finish(std::string_view form) {
  if (const auto code = Lookup(form)) keys_.push_back(*code);
}

void KeyDecoder::FinishMouse(int buttonBits, int column, int row, bool released) {
  // Bits 0-1 the button (3: none), 32 motion, 64 the wheel; 4, 8 and 16 the
  // Shift, Meta and Ctrl keys held, which change nothing here.
  using Kind = MouseEvent::Kind;
  using Button = MouseEvent::Button;
  // A byte below 32 in an X10 report is not one a terminal sends.
  if (buttonBits < 0 || column < 1 || row < 1) return;
  const int button = buttonBits & 3;
  MouseEvent event;
  event.column = column;
  event.row = row;
  if ((buttonBits & 64) != 0) {
    // Wheel up and down; tilting it sideways (2 and 3) means nothing here.
    if (button > 1 || released) return;
    event.kind = button == 0 ? Kind::kWheelUp : Kind::kWheelDown;
  } else {
    constexpr Button kButtons[] = {Button::kLeft, Button::kMiddle, Button::kRight, Button::kNone};
    event.button = kButtons[button];
    if (released) {
      event.kind = Kind::kRelease;
    } else if (button == 3) {
      return;  // motion with no button held
    } else {
      event.kind = (buttonBits & 32) != 0 ? Kind::kDrag : Kind::kPress;
    }
  }
  keys_.push_back(key::kMouse);
  mice_.push_back(event);
}

void KeyDecoder::Timeout() {
  if (pending_.empty()) return;
  const auto first = static_cast<unsigned char>(pending_[0]);
  std::string pending;
  pending.swap(pending_);
  if (first != kEscByte) {
    if (pending.size() == 1) LoneHighByte(first);
  } else if (pending == "\x1B") {
    keys_.push_back(key::kEsc);
  } else if (pending == "\x1BO") {
    Finish("o");
  }
  // Any other unfinished sequence is dropped.
}

std::optional<std::uint16_t> KeyDecoder::Next() {
  if (keys_.empty()) return std::nullopt;
  const std::uint16_t code = keys_.front();
  keys_.pop_front();
  if (code == key::kMouse) {
    mouse_ = mice_.front();
    mice_.pop_front();
  }
  return code;
}

int EscDelayMs() {
  constexpr int kDefaultMs = 50;
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultMs;
  int value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return kDefaultMs;
    value = value * 10 + (*p - '0');
    if (value > 10000) return kDefaultMs;
  }
  return value >= 1 ? value : kDefaultMs;
}

}  // namespace platform
