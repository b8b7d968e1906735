// The header block at the top of a rewritten file list: 1 to 15 lines of 78
// characters, the last followed by the end mark 0xFF. The generator replaces
// it and the remover takes it off, both by the rule below.
#pragma once

#include <cstddef>
#include <string_view>

namespace common {

/// Lines examined at the top of a list when looking for a header block.
inline constexpr int kMaxHeaderBlockLines = 15;

/// True when the piece is the last line of a header block: 80 characters with
/// its newline and the end mark at index 78.
inline bool IsHeaderEndLine(std::string_view line) {
  constexpr std::size_t kEndLineLength = 80;
  constexpr std::size_t kEndMarkIndex = 78;
  // 0xFF ends a header block; no file entry can start with it.
  return line.size() == kEndLineLength && line.back() == '\n' && line[kEndMarkIndex] == '\xFF';
}

}  // namespace common
