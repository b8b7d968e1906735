// The nine-line standard header, in ASCII or extended ASCII rules.
#include "generator/standard_header.h"

#include <algorithm>
#include <string_view>

#include "common/format.h"
#include "common/messages.h"
#include "common/template.h"

namespace generator {

namespace {

constexpr std::size_t kWidth = common::kHeaderLineWidth;
// Where the product title stands on the area title line.
constexpr std::size_t kProductColumn = 63;
// Columns of the bars between file name, size, date, D/L and description.
constexpr std::size_t kColumnBars[] = {12, 20, 30, 34};

// Code page 437 frame characters, written as single bytes.
constexpr char kDoubleRule = '\xCD';  // ═
constexpr char kSingleRule = '\xC4';  // ─
constexpr char kRuleTee = '\xC2';     // ┬
constexpr char kBar = '\xB3';         // │
constexpr char kClosingTee = '\xCF';  // ╧
// 0xFF ends a header block; no file entry can start with it. On a title line
// it keeps the line from being taken for a file entry.
constexpr char kEndMark = '\xFF';

std::string FitWidth(std::string line) {
  line.resize(kWidth, ' ');
  return line;
}

std::string Rule(char ruleChar) { return " " + std::string(kWidth - 1, ruleChar); }

std::string RuleWithBars(char ruleChar, char barChar) {
  std::string line = Rule(ruleChar);
  for (std::size_t column : kColumnBars) line[column] = barChar;
  return line;
}

// A space, the end mark, then the title centred on column 39 (never before
// index 2).
std::string TitleLine(std::string_view title) {
  const std::size_t half = title.size() / 2;
  const std::size_t start = half < 37 ? 39 - half : 2;
  std::string line = " ";
  line += kEndMark;
  line.resize(start, ' ');
  line += title;
  return line;
}

}  // namespace

std::array<std::string, 9> BuildStandardHeader(const StandardHeaderInput& input) {
  const bool ascii = input.headerStyle == 1;
  std::array<std::string, 9> lines;

  lines[0] = Rule(ascii ? '=' : kDoubleRule);
  lines[1] = FitWidth(TitleLine(input.bbsName));

  // An over-long area name is cut so the product title keeps its column.
  std::string areaTitle = TitleLine(input.areaName);
  areaTitle.resize(kProductColumn, ' ');
  lines[2] = FitWidth(areaTitle + common::kProductTitle);

  lines[3] = Rule(ascii ? '-' : kSingleRule);
  lines[4] = FitWidth(common::Format("       Number of Files:       %5d         Last update:   %s  %s",
                                     static_cast<int>(input.areaFiles),
                                     input.shortDateText.c_str(), input.timeText12.c_str()));
  lines[5] = FitWidth(common::Format("       Number of Bytes:   %9lld         Access level:     %5lu",
                                     static_cast<long long>(input.areaBytes),
                                     static_cast<unsigned long>(input.accessLevel)));
  lines[6] = ascii ? Rule('-') : RuleWithBars(kSingleRule, kRuleTee);

  std::string heading = FitWidth("  File Name |  Size |  Date   |D/L| File Description");
  if (!ascii) std::replace(heading.begin(), heading.end(), '|', kBar);
  lines[7] = heading;

  lines[8] = ascii ? Rule('=') : RuleWithBars(kDoubleRule, kClosingTee);
  lines[8] += kEndMark;
  return lines;
}

}  // namespace generator
