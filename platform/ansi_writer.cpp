// The bytes sent to an ANSI terminal: SGR colours of BIOS attributes, cursor
// moves and rows of cells, written to a descriptor in whole pieces.
#include "platform/ansi_writer.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/cp437.h"
#include "platform/text_screen.h"

namespace platform {

TerminalFeatures TerminalFeaturesFor(const char* noColor, const char* term) {
  TerminalFeatures features;
  // no-color.org: set and not empty, whatever the value.
  if (noColor != nullptr && noColor[0] != '\0') features.colour = false;
  // A dumb terminal shows an escape sequence as garbage.
  if (term != nullptr && std::strcmp(term, "dumb") == 0) {
    features.colour = false;
    features.controls = false;
  }
  return features;
}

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
    if (foreground == 7) return std::string(kResetAttributes);
    std::snprintf(sequence, sizeof sequence, "\x1B[0;%dm", foregroundCode);
  } else {
    std::snprintf(sequence, sizeof sequence, "\x1B[0;%d;%dm", foregroundCode, 40 + AnsiColour(background));
  }
  return sequence;
}

std::string CursorTo(int column, int row) {
  char move[24];
  std::snprintf(move, sizeof move, "\x1B[%d;%dH", row, column);
  return move;
}

std::string CursorToColumn(int column) {
  char move[16];
  std::snprintf(move, sizeof move, "\x1B[%dG", column);
  return move;
}

int LastShownColumn(const TextScreen& screen, int row, bool colour) {
  for (int column = kScreenColumns; column >= 1; --column) {
    const Cell& cell = screen.At(column, row);
    if (!IsBlankGlyph(cell.ch)) return column;
    if (colour && (cell.attr & 0x70) != 0) return column;
  }
  return 0;
}

bool WriteRowCells(FdWriter& out, const TextScreen& screen, int row, int lastColumn, bool colour) {
  std::string current(kResetAttributes);
  for (int column = 1; column <= lastColumn; ++column) {
    const Cell& cell = screen.At(column, row);
    if (colour) {
      std::string wanted = Sgr(cell.attr);
      if (wanted != current) {
        out.Write(wanted);
        current = std::move(wanted);
      }
    }
    out.Write(Cp437Glyph(cell.ch));
  }
  return current != kResetAttributes;
}

}  // namespace platform
