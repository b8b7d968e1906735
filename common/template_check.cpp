// Where each variable's value can go: the token's place, its alignment and the
// widest value give the columns the value may cover, as the evaluation places
// it; whatever the template holds there, text or another token, may be lost,
// and so is the end of a value that runs past the line's 78 columns.
#include "common/template_check.h"

#include <algorithm>
#include <array>
#include <optional>

#include "common/format.h"
#include "common/template.h"

namespace common {

namespace {

// The widest value of each variable, in the order of kVariableNames. Counts
// and byte totals are those of a very large installation, far beyond what a
// BBS of CD-ROM areas holds, so a template with room for them never loses a
// digit.
constexpr std::array<int, 13> kWidestValues = {
    30,  // 0 FANAME: the area name field of FILES.RA holds 30 characters
    3,   // 1 FA: areas are numbered 1 to 200
    14,  // 2 MAVIK: "Mavikline v2.1"
    6,   // 3 CNT: up to 999999 files in one area
    17,  // 4 BYTC: up to 9,999,999,999,999 bytes (almost 10 TB) in one area
    13,  // 5 BYT: the same without commas
    30,  // 6 BBS: MAVIK.CFG takes at most 30 characters
    18,  // 7 DTL: "September 30, 2026", the longest month name and a two-digit day
    8,   // 8 DT: "12-31-26"
    5,   // 9 TMM: "23:59"
    8,   // 10 TM: "11:59 PM"
    5,   // 11 LV: the access level of FILES.RA is 16-bit, up to 65535
    35,  // 12 SYSOP: MAVIK.CFG takes at most 35 characters
};
static_assert(kWidestValues.size() == std::size(kVariableNames));

// Columns (0-based, inclusive) a value may cover.
struct Span {
  std::size_t first = 0;
  std::size_t last = 0;
};

bool Overlap(Span a, Span b) { return a.first <= b.last && b.first <= a.last; }

// The evaluation's placement (see EvaluateTemplateLine) with the widest
// value. A `^` or `>` value that does not fit before its token is put after
// one blank at the start of the line, so everything before it goes.
Span ValueSpan(const TemplateToken& token) {
  const std::size_t p = token.position;
  const std::size_t length = token.length;
  const auto width = static_cast<std::size_t>(WidestValue(token.variable));
  if (token.mark == '>') {
    if (p + length > width) return {p + length - width, p + length - 1};
    return {0, width};
  }
  if (token.mark == '^') {
    if (p + length / 2 > width / 2) {
      const std::size_t start = p + (length + 1) / 2 - width / 2;
      return {start, start + width - 1};
    }
    return {0, width};
  }
  return {p, p + width - 1};
}

struct PlacedToken {
  TemplateToken token;
  Span own;               // the token's own characters
  Span value;             // what its widest value can cover, within the header line
  std::size_t reach = 0;  // where its widest value ends, also past the line's end
};

std::vector<PlacedToken> TokensOf(std::string_view line) {
  std::vector<PlacedToken> tokens;
  std::size_t p = 0;
  while (p < line.size() && p < kHeaderLineWidth) {
    const std::optional<TemplateToken> token = TokenAt(line, p);
    if (!token) {
      ++p;
      continue;
    }
    Span value = ValueSpan(*token);
    const std::size_t reach = value.last;
    value.last = std::min(value.last, kHeaderLineWidth - 1);  // the rest is cut off
    tokens.push_back({*token, {p, p + token->length - 1}, value, reach});
    p += token->length;
  }
  return tokens;
}

bool InSomeToken(const std::vector<PlacedToken>& tokens, std::size_t index) {
  return std::any_of(tokens.begin(), tokens.end(), [index](const PlacedToken& t) {
    return index >= t.own.first && index <= t.own.last;
  });
}

// What one value can cover, in the order it stands in the line: the words of
// the template's text (named whole, even when only part of one is covered),
// other tokens, and the values other tokens after it can cover.
std::vector<std::string> CoveredBy(std::string_view line, const std::vector<PlacedToken>& tokens,
                                   const PlacedToken& self) {
  std::vector<std::pair<std::size_t, std::string>> covered;
  const std::size_t end = std::min(line.size(), kHeaderLineWidth);
  for (std::size_t i = self.value.first; i <= self.value.last && i < end; ++i) {
    if (line[i] == ' ' || InSomeToken(tokens, i)) continue;
    std::size_t first = i;
    while (first > 0 && line[first - 1] != ' ' && !InSomeToken(tokens, first - 1)) --first;
    std::size_t last = i;
    while (last + 1 < end && line[last + 1] != ' ' && !InSomeToken(tokens, last + 1)) ++last;
    covered.emplace_back(first, "'" + std::string(line.substr(first, last - first + 1)) + "'");
    i = last;
  }
  for (const PlacedToken& other : tokens) {
    if (&other == &self) continue;
    if (Overlap(self.value, other.own)) {
      covered.emplace_back(other.own.first, TokenText(other.token));
    } else if (other.own.first > self.own.first && Overlap(self.value, other.value)) {
      covered.emplace_back(other.own.first, Format("the value of %s (columns %zu-%zu)", TokenText(other.token).c_str(),
                                                   other.value.first + 1, other.value.last + 1));
    }
  }
  std::stable_sort(covered.begin(), covered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> names;
  for (auto& item : covered) names.push_back(std::move(item.second));
  return names;
}

// "a", "a and b", "a, b and c".
std::string JoinedWithAnd(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

}  // namespace

int WidestValue(int variable) { return kWidestValues[static_cast<std::size_t>(variable)]; }

std::vector<TemplateWarning> CheckTemplateLine(std::string_view line, int lineNumber) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  const std::vector<PlacedToken> tokens = TokensOf(line);
  std::vector<TemplateWarning> warnings;
  for (const PlacedToken& token : tokens) {
    std::vector<std::string> losses;
    if (const std::vector<std::string> covered = CoveredBy(line, tokens, token); !covered.empty()) {
      losses.push_back("overwrite " + JoinedWithAnd(covered));
    }
    // A header line keeps 78 columns: the end of a value that runs past them is lost.
    if (token.reach >= kHeaderLineWidth) losses.push_back(Format("be cut off after column %zu", kHeaderLineWidth));
    if (losses.empty()) continue;
    warnings.push_back({lineNumber, static_cast<int>(token.own.first) + 1,
                        Format("%s can cover columns %zu-%zu and %s", TokenText(token.token).c_str(),
                               token.value.first + 1, std::max(token.value.last, token.reach) + 1,
                               JoinedWithAnd(losses).c_str())});
  }
  return warnings;
}

std::vector<TemplateWarning> CheckTemplateLines(const std::vector<std::string>& lines) {
  std::vector<TemplateWarning> warnings;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<TemplateWarning> found = CheckTemplateLine(lines[i], static_cast<int>(i) + 1);
    warnings.insert(warnings.end(), found.begin(), found.end());
  }
  return warnings;
}

std::string WarningText(const TemplateWarning& warning) {
  return Format("line %d: %s", warning.line, warning.message.c_str());
}

}  // namespace common
