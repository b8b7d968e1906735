// The Save/Abort box, opened over the help window when the form is left.
#pragma once

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace setup {

/// What the operator chose in the box.
enum class BoxChoice {
  kSave,
  kAbort,
  kBackToForm,  ///< Esc: the box is closed and the form opens again
};

/// Draws the box with Save selected and reads keys until a choice is made.
BoxChoice RunSaveAbortBox(platform::TextScreen& screen, platform::Keyboard& keyboard);

}  // namespace setup
