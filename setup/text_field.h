// Editing the value of one text field of the form: a cursor inside the value,
// insertion and deletion at it, and the part of a long value that its bar
// shows. Knows nothing of the screen, so the editing keys are tested alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace setup {

/// What a text field accepts and how wide its bar is.
struct TextRules {
  std::size_t maxLength = 0;
  int barWidth = 0;
  bool spaceAllowed = false;
  bool digitsOnly = false;
};

/// A value being edited in place. The cursor stands between characters
/// (0 before the first, size() after the last); the bar shows the value from
/// `firstShown()` on and always holds the cursor.
class TextFieldEdit {
 public:
  /// Starts with the cursor after the value's last character.
  TextFieldEdit(std::string& value, const TextRules& rules);

  /// Acts on an editing key (Left, Right, Home, End, Delete, Backspace or a
  /// character). False when the key is none of them, so the form may use it.
  bool Apply(std::uint16_t code);
  /// Puts the cursor on the character shown in cell `cell` of the bar
  /// (0 first), or after the value when the cell lies beyond it.
  void PlaceCursor(int cell);

  std::size_t cursor() const { return cursor_; }
  std::size_t firstShown() const { return first_; }
  /// The characters the bar shows, at most its width.
  std::string Shown() const;
  /// The cursor's cell in the bar (0 first).
  int CursorCell() const { return static_cast<int>(cursor_ - first_); }

 private:
  void Insert(char ch);
  void Scroll();

  std::string& value_;
  TextRules rules_;
  std::size_t cursor_ = 0;
  std::size_t first_ = 0;
};

}  // namespace setup
