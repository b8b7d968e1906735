// The BIOS keyboard on a terminal: standard input in raw mode, read when the
// terminal session's wait says a byte is there, decoded into BIOS key codes.
#include "platform/terminal_keyboard.h"

#include <errno.h>
#include <unistd.h>

#include "platform/ctrl_break.h"
#include "platform/key_codes.h"
#include "platform/key_decoder.h"
#include "platform/terminal_session.h"
#include "platform/text_screen.h"

namespace platform {

namespace {

class TerminalKeyboard final : public Keyboard {
 public:
  // The raw modes, claimed from the terminal session: keyboards opened
  // inside one another give back in turn the modes each found.
  explicit TerminalKeyboard(int rawInputKey) : rawInputKey_(rawInputKey) {}
  ~TerminalKeyboard() override { Terminal().Release(rawInputKey_); }
  TerminalKeyboard(const TerminalKeyboard&) = delete;
  TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

  MouseEvent LastMouse() const override { return mouse_; }

 protected:
  std::uint16_t NextKey(TextScreen& screen) override;

 private:
  [[noreturn]] void InputEnded();

  int rawInputKey_ = 0;
  KeyDecoder decoder_;
  MouseEvent mouse_{};
  bool ended_ = false;
};

// Ctrl-Z: the terminal in raw mode sends it as a byte, not as a signal, so
// that the stop can first give the terminal back.
constexpr std::uint8_t kCtrlZ = 0x1A;

std::uint16_t TerminalKeyboard::NextKey(TextScreen& screen) {
  for (;;) {
    if (const auto code = decoder_.Next()) {
      if (KeyCharacter(*code) == kCtrlZ) {
        Terminal().StopProcess();
        continue;
      }
      const TerminalSession::ScreenPlace& place = Terminal().screenPlace();
      // While the window is too small for the screen only its notice shows;
      // keys would act on what cannot be seen (Ctrl-C still breaks).
      if (!place.fits) continue;
      if (*code == key::kMouse) {
        mouse_ = decoder_.mouse();
        mouse_.column -= place.columnOffset;
        mouse_.row -= place.rowOffset;
      }
      return *code;
    }
    if (ended_) InputEnded();
    // A break that came while the program was busy is acted on before the wait.
    BreakCheck();
    // Shown again after every interruption, so a resize (SIGWINCH) is redrawn.
    const InputWait wait =
        Terminal().WaitForInput(decoder_.Waiting() ? EscDelayMs() : -1, [&screen] { screen.BeforeInput(); });
    if (wait == InputWait::kInterrupted) continue;
    if (wait == InputWait::kFailed) {
      ended_ = true;
      continue;
    }
    if (wait == InputWait::kTimedOut) {
      // Nothing followed within the Esc delay: a lone Esc is the Esc key.
      decoder_.Timeout();
      continue;
    }
    // One byte at a time: what follows the key stays in the terminal for
    // the next reader (a keyboard opened later, or line input in cooked mode).
    char byte = 0;
    const ssize_t length = read(STDIN_FILENO, &byte, 1);
    if (length > 0) {
      decoder_.Feed(std::string_view(&byte, 1));
    } else if (length == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      // End of input, or EIO: the terminal went away.
      decoder_.Timeout();
      ended_ = true;
    }
  }
}

void TerminalKeyboard::InputEnded() {
  // No key will ever come: the program takes its own way out, as on Ctrl-C.
  RaiseBreak();
  BreakCheck();
  // No handler ended the run (none is installed yet, or the handler itself
  // waits for a key): end the process as the hangup of its terminal would,
  // rather than wait for nothing.
  Terminal().EndAsHangup();
}

}  // namespace

std::unique_ptr<Keyboard> OpenTerminalKeyboard() {
  const std::optional<int> rawInput = Terminal().ClaimRawInput();
  if (!rawInput) return nullptr;
  return std::make_unique<TerminalKeyboard>(*rawInput);
}

}  // namespace platform
