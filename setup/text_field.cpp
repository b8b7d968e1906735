// Editing the value of a text field: the cursor, insertion, deletion and the
// window of a long value that the field's bar shows.
#include "setup/text_field.h"

#include <algorithm>

#include "platform/key_codes.h"

namespace setup {

TextFieldEdit::TextFieldEdit(std::string& value, const TextRules& rules)
    : value_(value), rules_(rules), cursor_(value.size()) {
  Scroll();
}

bool TextFieldEdit::Apply(std::uint16_t code) {
  switch (code) {
    case platform::key::kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case platform::key::kRight:
      if (cursor_ < value_.size()) ++cursor_;
      break;
    case platform::key::kHome:
      cursor_ = 0;
      break;
    case platform::key::kEnd:
      cursor_ = value_.size();
      break;
    case platform::key::kDelete:
      if (cursor_ < value_.size()) value_.erase(cursor_, 1);
      break;
    default: {
      // Keys with a scan code and no character are not for the value.
      const auto ch = static_cast<char>(code & 0xFF);
      switch (ch) {
        case '\0':
        case '\r':
        case '\x1B':
        case '\t':
          return false;
        case '\b':
          if (cursor_ > 0) value_.erase(--cursor_, 1);
          break;
        default:
          Insert(ch);
          break;
      }
    }
  }
  Scroll();
  return true;
}

void TextFieldEdit::Insert(char ch) {
  if (value_.size() >= rules_.maxLength) return;
  if (ch == ' ' && !rules_.spaceAllowed) return;
  if (rules_.digitsOnly && (ch < '0' || ch > '9')) return;
  value_.insert(cursor_, 1, ch);
  ++cursor_;
}

void TextFieldEdit::PlaceCursor(int cell) {
  cursor_ = std::min(first_ + static_cast<std::size_t>(std::max(cell, 0)), value_.size());
  Scroll();
}

void TextFieldEdit::Scroll() {
  // The cursor may stand after the last character, so a bar of n cells
  // shows n - 1 characters before it.
  const auto room = static_cast<std::size_t>(std::max(rules_.barWidth - 1, 0));
  if (cursor_ < first_) first_ = cursor_;
  if (cursor_ - first_ > room) first_ = cursor_ - room;
  // No blank end while characters before the window could fill it.
  first_ = std::min(first_, value_.size() > room ? value_.size() - room : 0);
}

std::string TextFieldEdit::Shown() const {
  return value_.substr(first_, static_cast<std::size_t>(rules_.barWidth));
}

}  // namespace setup
