#include "platform/terminal_output.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

void FdWriter::Flush() {
  std::size_t done = 0;
  while (!broken_ && done < buffer_.size()) {
    const ssize_t written = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd ready{fd_, POLLOUT, 0};
      poll(&ready, 1, -1);
    } else {
      // EPIPE (the reader went away), a full disk, a closed descriptor: the
      // screen is only a mirror of the run, which goes on without it.
      broken_ = true;
    }
  }
  buffer_.clear();
}

std::string Sgr(std::uint8_t attr) {
  const int foreground = attr & 0x0F;
  // Bit 7 is blink (or a bright background); shown as the dim background.
  const int background = (attr >> 4) & 0x07;
  const int foregroundCode = ((foreground & 0x08) != 0 ? 90 : 30) + AnsiColour(foreground & 0x07);
  char sequence[32];
  if (background == 0) {
    // Black is the background of every line the programs write; the
    // terminal's own background stands for it, and its own foreground for
    // the PC's plain light grey, so plain text stays plain in any theme.
    if (foreground == 7) return "\x1B[0m";
    std::snprintf(sequence, sizeof sequence, "\x1B[0;%dm", foregroundCode);
  } else {
    std::snprintf(sequence, sizeof sequence, "\x1B[0;%d;%dm", foregroundCode, 40 + AnsiColour(background));
  }
  return sequence;
}

}  // namespace platform
