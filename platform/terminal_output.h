// What the terminal backends share: buffered writes to a descriptor and the
// SGR sequences of BIOS attributes. Internal to platform/.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// Collects output and writes it to a descriptor in whole pieces.
class FdWriter {
 public:
  explicit FdWriter(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) {
    if (!broken_) buffer_.append(bytes);
  }
  void Flush();
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string buffer_;
  bool broken_ = false;
};

/// Cells that look blank whatever their foreground: NUL, space and the PC's
/// no-break space.
inline bool IsBlankGlyph(std::uint8_t ch) { return ch == 0x00 || ch == ' ' || ch == 0xFF; }

/// BIOS colour bits are blue 1, green 2, red 4; ANSI's are red 1, green 2, blue 4.
constexpr int AnsiColour(int bios) { return ((bios & 1) << 2) | (bios & 2) | ((bios & 4) >> 2); }

/// The SGR sequence that sets a BIOS attribute, from the terminal's reset state.
std::string Sgr(std::uint8_t attr);

}  // namespace platform
