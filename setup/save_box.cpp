// The Save/Abort box opened when the form is left.
#include "setup/save_box.h"

#include <string>

#include "common/screen_ops.h"

namespace setup {

namespace {

namespace colour = common::colour;

// Redraws the words on row 20 at columns 32 to 49. The selected word is black on light grey and
// the other light grey, while "/" and " Changes" are always light grey.
void DrawWords(platform::TextScreen& screen, bool saveSelected) {
  common::PutText(screen, 32, 20, "Save", saveSelected ? colour::kBlackOnLightGrey : colour::kLightGrey);
  common::PutText(screen, 36, 20, "/", colour::kLightGrey);
  common::PutText(screen, 37, 20, "Abort", saveSelected ? colour::kLightGrey : colour::kBlackOnLightGrey);
  common::PutText(screen, 42, 20, " Changes", colour::kLightGrey);
}

}  // namespace

// Steps: hide the cursor, clear from row 19 down, then draw a 27-cell frame over columns 27 to 53
// on rows 18 to 22. Row 20 gets only its side pieces, at 27 to 31 and 50 to 53, leaving columns 32
// to 49 for DrawWords.
BoxChoice RunSaveAbortBox(platform::TextScreen& screen, platform::Keyboard& keyboard) {
  common::HideCursor(screen);
  // Clears the help window below the frame line. Row 18 is not cleared, so its cells beside the
  // box keep what the form drew.
  common::ClearRows(screen, 19);
  const std::string inside(25, ' ');
  const std::string line(25, '\xCD');
  common::PutText(screen, 27, 18, "\xD5" + line + "\xB8", colour::kLightBlue);
  common::PutText(screen, 27, 19, "\xB3" + inside + "\xB3", colour::kLightBlue);
  common::PutText(screen, 27, 20, "\xB3    ", colour::kLightBlue);
  common::PutText(screen, 50, 20, "   \xB3", colour::kLightBlue);
  common::PutText(screen, 27, 21, "\xB3" + inside + "\xB3", colour::kLightBlue);
  common::PutText(screen, 27, 22, "\xD4" + line + "\xBE", colour::kLightBlue);
  bool saveSelected = true;
  DrawWords(screen, saveSelected);
  for (;;) {
    const std::uint16_t code = keyboard.ReadKey(screen);
    // Only clicks on Save (columns 32 to 35) or Abort (37 to 41) of row 20 choose. Any other mouse
    // event is ignored, and the box keeps waiting.
    if (code == platform::key::kMouse) {
      // A click on a choice takes it.
      const platform::MouseEvent mouse = keyboard.LastMouse();
      if (mouse.ClickIn(32, 35, 20)) return BoxChoice::kSave;
      if (mouse.ClickIn(37, 41, 20)) return BoxChoice::kAbort;
      continue;
    }
    // Right does anything only while Save is selected, and Left only while Abort is, so repeated
    // arrows cause no redraw.
    if (code == platform::key::kRight && saveSelected) {
      saveSelected = false;
      DrawWords(screen, saveSelected);
      continue;
    }
    if (code == platform::key::kLeft && !saveSelected) {
      saveSelected = true;
      DrawWords(screen, saveSelected);
      continue;
    }
    // Keys by what they type, as DOS reads them.
    if (platform::KeyCharacter(code) != 0) {
      switch (platform::KeyCharacter(code)) {
        case platform::KeyCharacter(platform::key::kEnter):
          return saveSelected ? BoxChoice::kSave : BoxChoice::kAbort;
        case 'S':
        case 's':
          return BoxChoice::kSave;
        case 'A':
        case 'a':
          return BoxChoice::kAbort;
        // Esc writes the help window title back over the frame line and clears from row 19 down,
        // so the form finds its help window as it was before the box.
        case platform::KeyCharacter(platform::key::kEsc):
          common::PutText(screen, 27, 18, "[ Help And Example Window ]", colour::kWhite);
          common::ClearRows(screen, 19);
          return BoxChoice::kBackToForm;
        default:
          break;
      }
    }
  }
}

}  // namespace setup
