// Custom header templates: `@` variables placed left, centred or right on the
// room their token takes in the line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

/// Width of every header line.
inline constexpr std::size_t kHeaderLineWidth = 78;
/// Most lines a template (and so a header block) may have.
inline constexpr int kMaxTemplateLines = 15;

/// The values of one area, each a text, in the order names are tried.
struct TemplateContext {
  std::string faName;  ///< @FANAME@
  std::string fa;      ///< @FA@
  std::string mavik;   ///< @MAVIK@
  std::string cnt;     ///< @CNT@
  std::string bytc;    ///< @BYTC@
  std::string byt;     ///< @BYT@
  std::string bbs;     ///< @BBS@
  std::string dtl;     ///< @DTL@
  std::string dt;      ///< @DT@
  std::string tmm;     ///< @TMM@
  std::string tm;      ///< @TM@
  std::string lv;      ///< @LV@
  std::string sysop;   ///< @SYSOP@
};

/// The variables in the order their names are tried, each without its `@`s.
inline constexpr std::string_view kVariableNames[] = {"FANAME", "FA",  "MAVIK", "CNT", "BYTC", "BYT",  "BBS",
                                                      "DTL",    "DT",  "TMM",   "TM",  "LV",   "SYSOP"};

/// A variable's token in a template line: `@`, an optional alignment mark,
/// the name and the closing `@`.
struct TemplateToken {
  std::size_t position = 0;  ///< index of the opening `@`
  std::size_t length = 0;    ///< characters from the opening to the closing `@`
  char mark = '\0';          ///< '<', '^', '>' or '\0' for none
  int variable = 0;          ///< index into kVariableNames
};

/// The token that starts at `position` of the line, if a known variable's does.
std::optional<TemplateToken> TokenAt(std::string_view line, std::size_t position);

/// The token as written, e.g. "@>BYTC@".
std::string TokenText(const TemplateToken& token);

/// Expands one template line (as read, with its newline if it had one) into a
/// header line of exactly 78 characters.
std::string EvaluateTemplateLine(std::string_view templateLine, const TemplateContext& context);

/// Digits with a comma before each group of three from the right: 13,471,413.
std::string WithThousandsCommas(std::string_view digits);

/// True when the line holds @MAVIK@ in any of its four spellings.
bool HasTitleVariable(std::string_view line);

}  // namespace common
