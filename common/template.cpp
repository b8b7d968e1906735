// Custom header templates: finding their `@` variables and filling each one
// into the room its token takes.
#include "common/template.h"

#include <array>
#include <cctype>

#include "common/text_line.h"

namespace common {

namespace {

// The value of each variable, in the order of kVariableNames.
constexpr std::array<std::string TemplateContext::*, 13> kValues = {{
    &TemplateContext::faName,  // 0 FANAME
    &TemplateContext::fa,      // 1 FA
    &TemplateContext::mavik,   // 2 MAVIK
    &TemplateContext::cnt,     // 3 CNT
    &TemplateContext::bytc,    // 4 BYTC
    &TemplateContext::byt,     // 5 BYT
    &TemplateContext::bbs,     // 6 BBS
    &TemplateContext::dtl,     // 7 DTL
    &TemplateContext::dt,      // 8 DT
    &TemplateContext::tmm,     // 9 TMM
    &TemplateContext::tm,      // 10 TM
    &TemplateContext::lv,      // 11 LV
    &TemplateContext::sysop,   // 12 SYSOP
}};
static_assert(kValues.size() == std::size(kVariableNames));

constexpr std::array<std::string_view, 4> kTitleSpellings = {"@MAVIK@", "@<MAVIK@", "@^MAVIK@",
                                                             "@>MAVIK@"};

bool IsAlignmentMark(char c) { return c == '<' || c == '^' || c == '>'; }

// O is cut to `length` characters or padded with spaces up to it.
void CutOrPad(std::string& out, std::size_t length) { out.resize(length, ' '); }

}  // namespace

std::optional<TemplateToken> TokenAt(std::string_view line, std::size_t position) {
  if (position >= line.size() || line[position] != '@') return std::nullopt;
  const char mark = (position + 1 < line.size() && IsAlignmentMark(line[position + 1])) ? line[position + 1] : '\0';
  const std::size_t nameStart = position + (mark != '\0' ? 2 : 1);
  const std::string_view rest = nameStart <= line.size() ? line.substr(nameStart) : std::string_view();
  // Each name is matched together with its closing `@`, so "FA" never takes
  // the start of "FANAME".
  for (std::size_t i = 0; i < std::size(kVariableNames); ++i) {
    const std::string_view name = kVariableNames[i];
    if (rest.size() > name.size() && rest.starts_with(name) && rest[name.size()] == '@') {
      return TemplateToken{position, nameStart - position + name.size() + 1, mark, static_cast<int>(i)};
    }
  }
  return std::nullopt;
}

std::string TokenText(const TemplateToken& token) {
  std::string text = "@";
  if (token.mark != '\0') text.push_back(token.mark);
  text += kVariableNames[static_cast<std::size_t>(token.variable)];
  text.push_back('@');
  return text;
}

std::string EvaluateTemplateLine(std::string_view templateLine, const TemplateContext& context) {
  // Token characters are blanked in a copy, so that a value shorter than its
  // token leaves spaces where the rest of the token stood.
  std::string line(templateLine);
  std::string out;
  out.reserve(line.size() + kHeaderLineWidth);
  std::size_t p = 0;

  while (p < line.size()) {
    if (line[p] != '@') {
      out.push_back(line[p]);
      ++p;
      continue;
    }

    const char mark = (p + 1 < line.size() && IsAlignmentMark(line[p + 1])) ? line[p + 1] : '\0';
    std::size_t tokenLength = 0;
    std::string value = "@";  // an `@` that starts no known variable stands for itself
    if (const std::optional<TemplateToken> token = TokenAt(line, p)) {
      tokenLength = token->length;
      value = context.*kValues[static_cast<std::size_t>(token->variable)];
    }
    const std::size_t halfToken = tokenLength / 2;
    const std::size_t halfValue = value.size() / 2;

    if (mark == '^') {
      if (p + halfToken > halfValue) {
        const std::size_t start = p + (tokenLength + 1) / 2 - halfValue;
        CutOrPad(out, start);
        out += value;
        line.replace(p, tokenLength, tokenLength, ' ');
      } else {
        out = " " + value;
      }
    } else if (mark == '>') {
      if (p + tokenLength > value.size()) {
        CutOrPad(out, p + tokenLength - value.size());
        out += value;
      } else {
        out = " " + value;
      }
    } else {
      line.replace(p, tokenLength, tokenLength, ' ');
      out += value;
    }

    // Continue where the value ends, so template text under a long value is
    // skipped; a value that ends before p leaves one blank and moves on.
    if (out.size() > p) {
      p = out.size();
    } else {
      CutOrPad(out, p + 1);
      ++p;
    }
  }

  if (!out.empty() && out.back() == '\n') out.pop_back();
  CutOrPad(out, kHeaderLineWidth);
  // The template's own text and every value stay on this one header line.
  MakeOneTextLine(out);
  return out;
}

std::string WithThousandsCommas(std::string_view digits) {
  std::size_t digitsLeft = 0;
  for (char c : digits) {
    if (std::isdigit(static_cast<unsigned char>(c))) ++digitsLeft;
  }
  std::string result;
  result.reserve(digits.size() + digits.size() / 3);
  for (char c : digits) {
    result.push_back(c);
    if (std::isdigit(static_cast<unsigned char>(c))) {
      --digitsLeft;
      // Every group of three, not only up to the billions: byte counts are
      // 64-bit and may have more than ten digits.
      if (digitsLeft > 0 && digitsLeft % 3 == 0) result.push_back(',');
    }
  }
  return result;
}

bool HasTitleVariable(std::string_view line) {
  for (std::string_view spelling : kTitleSpellings) {
    if (line.find(spelling) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace common
