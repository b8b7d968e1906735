// DOS keyboard input before a full screen opens: a line from standard input,
// echoed onto the screen as DOS echoes what is typed, or one key unechoed.
#include "platform/console_input.h"

#include <errno.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/ctrl_break.h"
#include "platform/key_codes.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_session.h"

namespace platform {

namespace {

// DOS line input holds at most 255 characters; the rest of a longer line is
// read and dropped, so the next question does not get it as its answer.
constexpr std::size_t kMaxLineLength = 255;

// True when the terminal itself shows what is typed, Enter included.
bool TerminalEchoesLines() {
  termios modes{};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &modes) != 0) return false;
  return (modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ICANON) != 0;
}

enum class ReadResult { kByte, kEnd };

// One byte of standard input. The wait is a break check: a signal ends it
// whatever SA_RESTART says, so a Ctrl-C while the user thinks is acted on at
// once.
ReadResult ReadByte(char& byte) {
  for (;;) {
    const InputWait wait = Terminal().WaitForInput(-1);
    if (wait == InputWait::kFailed) return ReadResult::kEnd;
    if (wait == InputWait::kInterrupted) {
      BreakCheck();
      continue;
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got == 1) return ReadResult::kByte;
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (errno == EINTR) BreakCheck();
      continue;
    }
    return ReadResult::kEnd;  // end of input, or input that cannot be read
  }
}

}  // namespace

bool ReadConsoleLine(TextScreen& screen, std::string& line) {
  BreakCheck();
  screen.BeforeInput();
  line.clear();
  bool gotInput = false;
  bool ended = false;
  char byte = 0;
  // Byte by byte, so nothing past this line is taken from standard input.
  while (ReadByte(byte) == ReadResult::kByte) {
    gotInput = true;
    if (byte == '\n') {
      ended = true;
      break;
    }
    if (line.size() < kMaxLineLength) line.push_back(byte);
  }
  while (!line.empty() && line.back() == '\r') line.pop_back();
  if (!gotInput) return false;

  screen.AfterInput(ended && TerminalEchoesLines());
  // DOS echo writes at the cursor in the attribute already on the cell. The
  // screen does not wrap: what would pass column 80 is not shown.
  const int row = screen.cursorRow();
  int column = screen.cursorColumn();
  for (const char ch : line) {
    if (column > kScreenColumns) break;
    screen.WriteCell(column, row, static_cast<std::uint8_t>(ch), screen.At(column, row).attr);
    ++column;
  }
  screen.SetCursor(column, row);
  screen.LineBreak();
  return true;
}

std::uint16_t ReadConsoleKey(TextScreen& screen) {
  // On a terminal, raw mode only while the key is awaited; the modes found
  // come back after it.
  if (const std::unique_ptr<Keyboard> keyboard = OpenTerminalKeyboard()) return keyboard->ReadKey(screen);
  BreakCheck();
  screen.BeforeInput();
  char byte = 0;
  if (ReadByte(byte) != ReadResult::kByte) return 0;
  screen.AfterInput(false);
  return CharacterKey(static_cast<std::uint8_t>(byte));
}

}  // namespace platform
