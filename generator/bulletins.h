// The ASCII and ANSI file area summary bulletins.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace generator {

enum class BulletinKind { kAnsi, kAscii };

/// Title, underline, column heading and rule; newlines as `\n`.
std::string BulletinHeading(BulletinKind kind, std::string_view bbsName, int bulletinStyle);
/// One area's line.
std::string BulletinAreaLine(BulletinKind kind, std::string_view areaName, std::int64_t areaBytes,
                             std::int32_t areaFiles);
/// Closing rule and total line.
std::string BulletinTotals(BulletinKind kind, int bulletinStyle, std::int64_t totalBytes,
                           std::int32_t totalFiles);

}  // namespace generator
