// The File Areas to Exclude setting: the area names from FILES.RA, one mark
// per area, the picker window in which areas are marked, and the one-line
// summary the form shows while the field is not edited.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace setup {

/// Number of file areas the picker lists.
inline constexpr int kAreaCount = 200;

/// The area name table and the exclusion marks.
struct AreaTable {
  std::array<std::string, kAreaCount> names;  ///< areas 1 to 200; empty when unnamed
  std::array<bool, kAreaCount> marks{};       ///< true: the area is excluded

  std::string& Name(int area) { return names[static_cast<std::size_t>(area - 1)]; }
  const std::string& Name(int area) const { return names[static_cast<std::size_t>(area - 1)]; }
  bool& Mark(int area) { return marks[static_cast<std::size_t>(area - 1)]; }
  bool Mark(int area) const { return marks[static_cast<std::size_t>(area - 1)]; }
};

/// The area names from FILES.RA's bytes: "[Unused]" for a record whose name
/// length is 0, names cut to 30 characters, and every name empty when the
/// file does not hold 200 whole records.
void ReadAreaNames(std::string_view filesRa, AreaTable& table);

/// Every mark blank.
void ClearMarks(AreaTable& table);

/// Marks the areas the list text names ("12, 4,,2" marks 2, 4 and 12).
/// Marks are only set, never cleared; numbers outside 1 to 200 mark nothing.
void SetMarksFromList(std::string_view list, AreaTable& table);

/// Loads the names from FILES.RA in the RA directory (all empty when there is
/// none) and sets the marks from the list text.
void LoadAreaTable(std::string_view raDirectory, std::string_view list, AreaTable& table);

/// The list text of the marks: "2,4,12", empty when nothing is marked.
std::string ExclusionListText(const AreaTable& table);

/// The list as the form shows it in 49 columns: whole when it fits, else cut
/// after the last comma or blank among its first 47 characters and followed
/// by "->".
std::string ExclusionSummary(std::string_view list);

/// Draws the summary in row 8 of the form.
void DrawExclusionSummary(platform::TextScreen& screen, std::string_view list);

/// The picker window over the form: marks areas until Esc, then rewrites the
/// list text from the marks and puts the screen under the window back.
void RunAreaPicker(platform::TextScreen& screen, platform::Keyboard& keyboard, AreaTable& table, std::string& list);

}  // namespace setup
