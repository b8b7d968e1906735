// libFuzzer target for the key decoder: `make fuzz` runs it, `make test`
// replays its corpus (tests/fuzz/corpus/key_decoder).
// The first byte of the input drives how the rest is cut into reads (and
// where the Esc delay passes between them), as a terminal's bytes arrive.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/key_decoder.h"

namespace {

// Every code the decoder may give: a character key, a known sequence's key or
// a mouse report.
bool IsKeyTheDecoderGives(std::uint16_t code) {
  if (code == platform::key::kMouse) return true;
  for (int byte = 0; byte < 256; ++byte) {
    if (platform::CharacterKey(static_cast<std::uint8_t>(byte)) == code) return true;
  }
  for (const platform::KeySequence& sequence : platform::KnownKeySequences()) {
    if (sequence.code == code) return true;
  }
  return false;
}

void CheckKeys(platform::KeyDecoder& decoder) {
  while (const auto code = decoder.Next()) {
    if (!IsKeyTheDecoderGives(*code)) std::abort();
    // A report names a cell of the screen, counted from 1.
    if (*code == platform::key::kMouse && (decoder.mouse().column < 1 || decoder.mouse().row < 1)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  unsigned cuts = data[0];
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  platform::KeyDecoder decoder;
  while (!input.empty()) {
    // Pieces of 1 to 8 bytes; now and then the Esc delay passes after one.
    const std::size_t length = std::min<std::size_t>(input.size(), 1 + (cuts & 7));
    decoder.Feed(input.substr(0, length));
    input.remove_prefix(length);
    if ((cuts & 8) != 0) decoder.Timeout();
    cuts = (cuts >> 4) | (static_cast<unsigned>(length * 37u + cuts * 5u) << 4 & 0xF0u);
    CheckKeys(decoder);
  }
  decoder.Timeout();
  // After the delay every byte is used: nothing waits for more.
  if (decoder.Waiting()) std::abort();
  CheckKeys(decoder);
  return 0;
}
