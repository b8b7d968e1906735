// A mouse report from the terminal: a button pressed, released or dragged, or
// the wheel turned, at a cell of the screen. It reaches a program beside the
// keys, as the code key::kMouse.
#pragma once

namespace platform {

/// A mouse report at a cell counted from 1 at the screen's top left corner.
struct MouseEvent {
  enum class Kind { kPress, kRelease, kDrag, kWheelUp, kWheelDown };
  enum class Button { kLeft, kMiddle, kRight, kNone };
  Kind kind = Kind::kPress;
  Button button = Button::kNone;
  int column = 0;
  int row = 0;
  bool operator==(const MouseEvent&) const = default;

  /// A press of the left button (a click) on `onRow` from column `first` to `last`.
  bool ClickIn(int first, int last, int onRow) const {
    return kind == Kind::kPress && button == Button::kLeft && row == onRow && column >= first && column <= last;
  }
};

}  // namespace platform
