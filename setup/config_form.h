// The configuration form: every setting of MAVIK.CFG inside a double-line
// frame, one field active at a time, and under the frame a help window that
// explains the active field and shows examples of the two styles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "setup/config_file.h"
#include "setup/excluded_areas.h"
#include "setup/text_field.h"

namespace setup {

/// Number of fields on the form.
inline constexpr int kFieldCount = 15;

/// Rows and columns of the form and its help window.
namespace layout {
inline constexpr int kTitleRow = 1;
inline constexpr int kValueColumn = 29;
inline constexpr int kChoiceWordsColumn = 30;
inline constexpr int kMarkerColumn = 2;
inline constexpr int kFrameBottomRow = 18;
/// The way out written into the frame's bottom line; a click on it is Esc.
inline constexpr int kEscHintColumn = 3;
inline constexpr const char* kEscHint = "Esc to Exit/Save/Abort";
inline constexpr int kEscHintWidth = 22;
inline constexpr int kHelpFirstRow = 19;
inline constexpr int kHelpTextRow = 20;
inline constexpr int kHelpTextColumn = 3;
/// The style examples: their note on the help window's first row, their lines
/// from column 2, the bulletin's separator on its own row.
inline constexpr int kExampleNoteColumn = 6;
inline constexpr int kExampleColumn = 2;
inline constexpr int kExampleSeparatorRow = 22;
}  // namespace layout

/// The form on the screen, editing the settings in place.
class ConfigForm {
 public:
  /// `loadedRaDirectory`: the RA directory whose FILES.RA the area table holds.
  ConfigForm(platform::TextScreen& screen, platform::Keyboard& keyboard, Settings& settings, AreaTable& areas,
             std::string& loadedRaDirectory);

  /// Draws the whole form and makes field 1 active. `again`: the bars and
  /// markers of the form drawn before are erased first.
  void Open(bool again);
  /// Acts on keys and mouse clicks until Esc, F10 or a click on the Esc hint.
  void Run();
  /// Shows lines in the help window in light red; the next field change
  /// replaces them with that field's help.
  void ShowProblem(const std::vector<std::string>& lines);

  /// The number of the active field, 1 to 15.
  int activeField() const { return active_; }

 private:
  void DrawFrame();
  void DrawHelp(int field);
  void DrawBulletinSeparator();
  void DrawInactive(int field);
  void DrawActive(int field);
  void DrawEdit();
  void PlaceCursor();
  void Activate(int field, int left);
  void Next();
  void Previous();
  /// Acts on one key; false when it leaves the form.
  bool Act(std::uint16_t code);
  /// Acts on a mouse report; false when it leaves the form.
  bool Click(const platform::MouseEvent& mouse);
  /// Selects choice `choice` (0 first) of the active choice field; false when nothing changed.
  bool Select(int choice);
  void ChangeChoice(int step);
  void EditExcludedAreas();
  std::string& ValueOf(int field);

  platform::TextScreen& screen_;
  platform::Keyboard& keyboard_;
  Settings& settings_;
  AreaTable& areas_;
  std::string& loadedRaDirectory_;
  int active_ = 1;
  /// The active text field's value being edited; empty on other fields.
  std::optional<TextFieldEdit> edit_;
};

}  // namespace setup
