// UTF-8 text read as code page 437: validation, the screen's glyph table
// read backwards, and the place of the first character that has no form.
#include "platform/utf8_text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace platform {

namespace {

// Bytes that end or break a line of a DOS text file: a character standing
// for one of them cannot be written into a template or a list.
bool BreaksTextLine(std::uint8_t byte) { return byte == 0x00 || byte == 0x0A || byte == 0x0D || byte == 0x1A; }

constexpr char32_t kByteOrderMark = 0xFEFF;

}  // namespace

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool ValidContinuation(unsigned char lead, std::size_t index, unsigned char byte) {
  if (byte < 0x80 || byte > 0xBF) return false;
  if (index != 1) return true;
  switch (lead) {
    case 0xE0: return byte >= 0xA0;
    case 0xED: return byte <= 0x9F;
    case 0xF0: return byte >= 0x90;
    case 0xF4: return byte <= 0x8F;
    default: return true;
  }
}

char32_t DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  char32_t point = bytes.size() == 2 ? (lead & 0x1F) : bytes.size() == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (std::size_t i = 1; i < bytes.size(); ++i) point = point << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  return point;
}

void Utf8ToCp437::Feed(std::string_view bytes, std::string* out) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (!valid_) return;
    if (pending_.empty()) {
      if (byte < 0x80) {
        TakeCharacter(byte, std::string_view(&c, 1), out);
      } else if (Utf8Length(byte) != 0) {
        pending_.push_back(c);
      } else {
        valid_ = false;
      }
      continue;
    }
    const auto lead = static_cast<unsigned char>(pending_[0]);
    if (!ValidContinuation(lead, pending_.size(), byte)) {
      valid_ = false;
      continue;
    }
    pending_.push_back(c);
    if (pending_.size() < Utf8Length(lead)) continue;
    multiByte_ = true;
    const std::string utf8 = std::move(pending_);
    pending_.clear();
    TakeCharacter(DecodeUtf8(utf8), utf8, out);
  }
}

void Utf8ToCp437::TakeCharacter(char32_t point, std::string_view utf8, std::string* out) {
  const bool first = atStart_;
  atStart_ = false;
  // Editors that mark UTF-8 files put U+FEFF first: a mark, not text.
  if (first && point == kByteOrderMark) {
    anyWithForm_ = true;
    return;
  }
  ++column_;
  const std::optional<std::uint8_t> byte =
      point < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(point)) : Cp437ByteOfGlyph(utf8);
  const bool controlCode = byte && point >= 0x80 && BreaksTextLine(*byte);
  if (byte && !controlCode && point >= 0x80) anyWithForm_ = true;
  if ((!byte || controlCode) && !firstWithoutForm_) {
    firstWithoutForm_ = Place{line_, column_, point, std::string(utf8), controlCode};
  }
  if (out != nullptr && byte) out->push_back(static_cast<char>(*byte));
  if (point == '\n') {
    ++line_;
    column_ = 0;
  }
}

Utf8ToCp437::Verdict Utf8ToCp437::verdict() const {
  if (!valid_ || !pending_.empty() || !multiByte_) return Verdict::kCp437;
  if (!firstWithoutForm_) return Verdict::kUtf8;
  return anyWithForm_ ? Verdict::kNoCp437Form : Verdict::kCp437;
}

std::string UnicodeName(char32_t point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(point));
  return text;
}

}  // namespace platform
