// The configuration form: every setting of MAVIK.CFG inside a double-line
// frame, one field active at a time, and under the frame a help window that
// explains the active field and shows examples of the two styles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "setup/config_file.h"
#include "setup/excluded_areas.h"

namespace setup {

/// Number of fields on the form.
inline constexpr int kFieldCount = 15;

/// Row and columns of the form and its help window.
namespace layout {
inline constexpr int kValueColumn = 29;
inline constexpr int kMarkerColumn = 2;
inline constexpr int kFrameBottomRow = 18;
inline constexpr int kHelpFirstRow = 19;
inline constexpr int kHelpTextRow = 20;
inline constexpr int kHelpTextColumn = 3;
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
  /// Acts on keys until Esc.
  void Run();
  /// Shows lines in the help window in light red; the next field change
  /// replaces them with that field's help.
  void ShowProblem(const std::vector<std::string>& lines);

  /// The number of the active field, 1 to 15.
  int activeField() const { return active_; }

 private:
  void DrawFrame();
  void DrawHelp(int field);
  void DrawInactive(int field);
  void DrawActive(int field);
  void Activate(int field, int left);
  void AppendCharacter(std::uint8_t ch);
  void Backspace();
  void ChangeChoice(int step);
  void EditExcludedAreas();
  std::string& ValueOf(int field);

  platform::TextScreen& screen_;
  platform::Keyboard& keyboard_;
  Settings& settings_;
  AreaTable& areas_;
  std::string& loadedRaDirectory_;
  int active_ = 1;
};

}  // namespace setup
