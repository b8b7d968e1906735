// The nine-line standard header, in ASCII or extended ASCII rules.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace generator {

struct StandardHeaderInput {
  int headerStyle = 1;  ///< 1 ASCII; any other value EXT ASCII
  std::string bbsName;
  std::string areaName;
  std::int32_t areaFiles = 0;
  std::int64_t areaBytes = 0;
  std::uint32_t accessLevel = 0;
  std::string shortDateText;  ///< MM-DD-YY
  std::string timeText12;     ///< HH:MM AM
};

/// The nine lines, each exactly 78 characters without a line end; the ninth
/// carries the end mark 0xFF as a 79th.
std::array<std::string, 9> BuildStandardHeader(const StandardHeaderInput& input);

}  // namespace generator
