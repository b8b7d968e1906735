// The ASCII and ANSI summary bulletins of the file areas.
#include "generator/bulletins.h"

#include <algorithm>

#include "common/format.h"
#include "common/messages.h"

namespace generator {

namespace {

constexpr char kBoxRule = '\xC4';  // ─ in code page 437
// The product part of the title line shows " Mavikline v2.1  ".
constexpr std::size_t kProductPartWidth = 17;
// The BBS part is centred on this column.
constexpr std::size_t kTitleCentre = 40;
// " - File Area Summary" follows the BBS name.
constexpr std::size_t kSummaryTextWidth = 20;

// A blank then 77 rule characters: the full 78 columns of a header line.
std::string Rule(char ruleChar) { return " " + std::string(77, ruleChar); }

// Visible column where the BBS part starts: centred, but never over the
// product part.
std::size_t BbsPartColumn(std::size_t bbsPartWidth) {
  const std::size_t half = bbsPartWidth / 2;
  // Comparing half with the centre first keeps the unsigned subtraction from wrapping. For "The
  // Big BBS" the part is 31 wide, half 15, start 40 - 15 = 25; for a 90-character name half is 55,
  // centred becomes 0 and the start is 17, right after the product part.
  const std::size_t centred = half < kTitleCentre ? kTitleCentre - half : 0;
  return std::max(kProductPartWidth, centred);
}

// Only style 1 gives ASCII dashes; any other value gives the box rule. The ANSI form never calls
// this.
char AsciiRuleChar(int bulletinStyle) { return bulletinStyle == 1 ? '-' : kBoxRule; }

}  // namespace

std::string BulletinHeading(BulletinKind kind, std::string_view bbsName, int bulletinStyle) {
  const std::size_t bbsPartWidth = bbsName.size() + kSummaryTextWidth;
  const std::size_t column = BbsPartColumn(bbsPartWidth);
  // The product part already takes 17 visible columns, so padding fills only the rest up to the
  // BBS part, while the underline is indented by the whole column.
  const std::string padding(column - kProductPartWidth, ' ');
  const std::string indent(column, ' ');

  if (kind == BulletinKind::kAnsi) {
    // Escape sequences take no columns, so the ANSI title lands on the same visible columns as the
    // ASCII one.
    std::string text =
        common::Format("\x1B[0;30;40m\x0C\n\x1B[1;32m Mavikline v%s  \x1B[37m", common::kVersion);
    text += padding;
    text += bbsName;
    text += " \x1B[31m- \x1B[37mFile Area Summary";
    text += "\n\x1B[32m";
    text += indent + "\x1B[31m" + std::string(bbsPartWidth, kBoxRule) + "\n\n";
    text += "\x1B[32m     File Area                                        Bytes         Files\n";
    text += "\x1B[0;32m" + Rule(kBoxRule) + "\x1B[1;36m\n";
    return text;
  }

  const char ruleChar = AsciiRuleChar(bulletinStyle);
  std::string text = common::Format("\x0C\n Mavikline v%s  ", common::kVersion);
  text += padding;
  text += bbsName;
  text += " - File Area Summary\n";
  text += indent + std::string(bbsPartWidth, ruleChar) + "\n\n";
  text += "     File Area                                        Bytes         Files\n";
  text += Rule(ruleChar) + "\n";
  return text;
}

std::string BulletinAreaLine(BulletinKind kind, std::string_view areaName, std::int64_t areaBytes,
                             std::int32_t areaFiles) {
  // Copied because %s needs a NUL-terminated string, which a string_view need not be.
  const std::string name(areaName);
  if (kind == BulletinKind::kAnsi) {
    // Five blanks, the name in at least 45 columns, bytes right-aligned in 9, files in 14: bytes
    // end at index 58, files at 72; a wider figure shifts what follows right.
    return common::Format("     \x1B[1;36m%-45s\x1B[37m%9lld\x1B[33m%14d\n", name.c_str(),
                          static_cast<long long>(areaBytes), static_cast<int>(areaFiles));
  }
  return common::Format("     %-45s%9lld%14d\n", name.c_str(), static_cast<long long>(areaBytes),
                        static_cast<int>(areaFiles));
}

std::string BulletinTotals(BulletinKind kind, int bulletinStyle, std::int64_t totalBytes,
                           std::int32_t totalFiles) {
  if (kind == BulletinKind::kAnsi) {
    return "\x1B[0;32m" + Rule(kBoxRule) + "\x1B[1;32m\n" +
           common::Format("     Total:                                       \x1B[37m%9lld         "
                          "\x1B[33m%5d\x1B[0;37m\n",
                          static_cast<long long>(totalBytes), static_cast<int>(totalFiles));
  }
  return Rule(AsciiRuleChar(bulletinStyle)) + "\n" +
         common::Format("     Total:                                       %9lld         %5d\n",
                        static_cast<long long>(totalBytes), static_cast<int>(totalFiles));
}

}  // namespace generator
